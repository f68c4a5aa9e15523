/*
 * Finds the five Lagrange points of the rotating frame's pair and draws them as labelled crosses.
 * follow() stores the points in world coordinates and draw() maps them into the view, so follow()
 * has to run again whenever the bodies have moved.
 */
#include "LagrangeMarks.h"

#include "BitmapFont.h"
#include "ClientArrays.h"
#include "LagrangePoints.h"
#include "World.h"

#include <GL/gl.h>

#include <vector>

namespace {

constexpr double kArmPixels = 5.0;

} // namespace

void LagrangeMarks::follow(const World& world, const FrameBodies& bodies, const FrameMotion& motion)
{
    // Cleared first, so every early return leaves the marks hidden, though the old points stay in
    // place.
    known = false;
    if (bodies.frame != Frame::Rotating)
        return;
    const Body* body = world.getBody(bodies.bodyId);
    const Body* primary = world.getBody(bodies.primaryId);
    if (body == nullptr || primary == nullptr)
        return;
    // Only the sense of rotation is passed on, and an omega of zero counts as positive.
    const auto points = lagrangePoints(primary->position, primary->mass, body->position, body->mass,
                                       motion.omega < 0.0 ? -1.0 : 1.0);
    if (!points)
        return;
    where = *points;
    known = true;
}

void LagrangeMarks::draw(double pixelSize, const PlaneMap& toPlane, const BitmapFont& font) const
{
    if (!known)
        return;
    // Pixels turned into world units keep the crosses the same size at any zoom: at 0.2 units a
    // pixel the arm is 1 unit.
    const float arm = static_cast<float>(kArmPixels * pixelSize);
    std::vector<float> crosses;
    std::array<Vector, 5> drawn;
    for (int i = 0; i < 5; ++i)
        drawn[i] = toPlane.apply(where[i]);
    for (const Vector& p : drawn) {
        const float x = static_cast<float>(p.x), y = static_cast<float>(p.y);
        // Diagonal arms: a body standing at a point still shows its own dot.
        crosses.insert(crosses.end(), {x - arm, y - arm, x + arm, y + arm, x - arm, y + arm, x + arm, y - arm});
    }
    glLineWidth(1);
    glColor4f(0.45f, 0.45f, 0.45f, 1.0f);
    {
        const ClientArrays arrays;
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, crosses.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(crosses.size() / 2));
    }
    const char* names[5] = {"L1", "L2", "L3", "L4", "L5"};
    // glRasterPos2f latches the current colour with the position, so the names take the grey set
    // above.
    for (int i = 0; i < 5; ++i) {
        // Below and to the right of the cross, clear of a body's own label.
        glRasterPos2f(static_cast<float>(drawn[i].x) + arm, static_cast<float>(drawn[i].y) - 3 * arm);
        font.draw(BitmapFont::decodeName(names[i]));
    }
    glColor4f(0, 0, 0, 1);
}
