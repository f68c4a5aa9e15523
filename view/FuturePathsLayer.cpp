/*
 * Keeps the future paths in step with the world in two halves. follow() compares the world's
 * fingerprint, frame and step count with the last request and asks the worker again only when one
 * differs. draw() takes the worker's newest publication, flattens it into one float array with a
 * strip per path, and paints dashes first, then rings. Both halves share the following flag: while
 * it is false, draw() paints nothing and fingerprint() is 0.
 */
#include "FuturePathsLayer.h"

#include "ClientArrays.h"
#include "World.h"

#include <algorithm>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

// Half transparent as the discs are; paths of an older world fainter still.
constexpr float kPathAlpha = 0.5f;
constexpr float kOldPathAlpha = 0.2f;
// Dashes of 6 pixels with gaps of 6, unlike the grid's dots.
constexpr GLint kDashFactor = 2;
constexpr GLushort kDashPattern = 0x0707;
// The frame's dotted pattern, which its other stippled lines expect.
constexpr GLushort kDotPattern = 0xAAAA;
constexpr double kRingPixels = 4.0;

} // namespace

FuturePathsLayer::FuturePathsLayer(std::function<void()> onReady) : worker(std::move(onReady)) {}

void FuturePathsLayer::setShown(bool shown)
{
    // Only noted here: the next follow() starts or cancels the work.
    isShown = shown;
}

void FuturePathsLayer::setSteps(long long steps)
{
    stepCount = std::clamp(steps, 0LL, kMaxSteps);
}

void FuturePathsLayer::follow(const World& world, bool clockRunning, std::uint64_t worldFingerprint)
{
    if (isShown && !clockRunning && world.bodies) {
        if (following && worldFingerprint == requestedFingerprint && world.frame == requestedFrame
            && stepCount == requestedSteps)
            return;
        following = true;
        requestedFingerprint = worldFingerprint;
        requestedFrame = world.frame;
        requestedSteps = stepCount;
        worker.request(world, stepCount);
    } else if (following) {
        following = false;
        worker.cancel();
    }
}

std::uint64_t FuturePathsLayer::fingerprint() const
{
    if (!following)
        return 0;
    const FuturePathsWorker::Published latest = worker.latest();
    // The low bit tells current from outdated paths, and the added 1 keeps 0 for not following:
    // publication 3 gives 8 when current and 7 when outdated.
    return (latest.publication << 1 | (latest.current ? 1 : 0)) + 1;
}

void FuturePathsLayer::buildVertices(const FuturePaths& paths)
{
    vertices.clear();
    strips.clear();
    for (const FuturePath& path : paths.paths) {
        // Counts vertices, not floats, as glDrawArrays expects: with 10 floats stored, the next
        // strip starts at 5.
        const int first = static_cast<int>(vertices.size() / 2);
        for (const PathPoint& p : path.points) {
            vertices.push_back(static_cast<float>(p.x));
            vertices.push_back(static_cast<float>(p.y));
        }
        strips.push_back({first, static_cast<int>(path.points.size()), path.colorR, path.colorG, path.colorB,
            path.merged});
    }
}

void FuturePathsLayer::draw(unsigned int circleList, double pixelSize, const FrameBodies& frame)
{
    if (!following)
        return;
    const FuturePathsWorker::Published latest = worker.latest();
    // Paths of another frame would be drawn in the wrong place: none until
    // this frame's arrive.
    if (!latest.paths || latest.paths->frame != frame)
        return;
    // The vertices are kept between frames; builtPublication starts with all bits set so that the
    // first publication is built too.
    if (latest.publication != builtPublication) {
        buildVertices(*latest.paths);
        builtPublication = latest.publication;
    }
    if (vertices.empty())
        return;
    const float alpha = latest.current ? kPathAlpha : kOldPathAlpha;

    {
        // Its destructor undoes the enabled array and the pointer set below, so neither is reset
        // by hand.
        const ClientArrays arrays;
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_FLOAT, 0, vertices.data());
        glLineWidth(1);
        glLineStipple(kDashFactor, kDashPattern);
        glEnable(GL_LINE_STIPPLE);
        for (const Strip& strip : strips) {
            if (strip.count < 2)
                continue;
            glColor4f(strip.r, strip.g, strip.b, alpha);
            glDrawArrays(GL_LINE_STRIP, strip.first, strip.count);
        }
        glDisable(GL_LINE_STIPPLE);
        glLineStipple(1, kDotPattern);
    }

    const float ring = static_cast<float>(kRingPixels * pixelSize);
    for (const Strip& strip : strips) {
        if (!strip.ring || strip.count == 0)
            continue;
        // The path's last point, two floats to a vertex: first 5 and count 3 make vertex 7, whose
        // x is float 14.
        const float* end = vertices.data() + 2 * static_cast<std::size_t>(strip.first + strip.count - 1);
        glColor4f(strip.r, strip.g, strip.b, alpha);
        glPushMatrix();
        glTranslatef(end[0], end[1], 0.0f);
        glScalef(ring, ring, 1.0f);
        glBegin(GL_LINE_STRIP);
        glCallList(circleList);
        glEnd();
        glPopMatrix();
    }
}
