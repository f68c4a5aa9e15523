#include "OrbitLayer.h"

#include "BitmapFont.h"
#include "ClientArrays.h"
#include "World.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kPi = 3.14159265358979323846;
// Chords of the conic bow at most this far from it, in pixels.
constexpr double kConicSagitta = 0.25;
constexpr int kFewestChords = 24;
constexpr int kMostChords = 8192;
// The finest drawing, for comparisons: a sixteenth of the bow, four times the chords.
constexpr double kFinerSagitta = 16.0;
constexpr double kFinerChords = 4.0;
// An arc of a hyperbola or parabola: a chord per this many pixels of the view's reach.
constexpr double kHyperbolaChordPixels = 4.0;
constexpr float kConicAlpha = 0.8f;
// The two shades: the body's colour, light and lighter.
constexpr float kWedgeAlpha[2] = {0.30f, 0.15f};
// Rim points closer than this many pixels to the last one kept are passed over.
constexpr double kRimPixels = 1.0;
constexpr double kCrossPixels = 4.0;
constexpr double kApsisPixels = 3.0;

std::uint64_t mix(std::uint64_t h, const void* data, std::size_t size)
{
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

template <typename T>
std::uint64_t mix(std::uint64_t h, const T& value)
{
    return mix(h, &value, sizeof value);
}

/// The selected body and its orbit, when it has one.
struct Selected {
    const Body* body = nullptr;
    BodyOrbit orbit;
};

Selected selected(const World& world)
{
    Selected s;
    if (world.bodies == nullptr)
        return s;
    s.body = world.getBody(world.selectedId);
    if (s.body != nullptr)
        s.orbit = bodyOrbit(world, *s.body);
    return s;
}

bool finite(const OrbitElements& o)
{
    return std::isfinite(o.eccentricity) && std::isfinite(o.periapsis) && std::isfinite(o.periapsisDirection.x)
        && std::isfinite(o.periapsisDirection.y) && std::isfinite(o.angularMomentum);
}

/// The distance from `focus` to the farthest corner of the view.
double farthestCorner(const Vector& focus, const VisibleRect& v)
{
    const double dx = std::max(std::fabs(v.left - focus.x), std::fabs(v.right - focus.x));
    const double dy = std::max(std::fabs(v.bottom - focus.y), std::fabs(v.top - focus.y));
    return std::hypot(dx, dy);
}

void drawXY(GLenum mode, const std::vector<float>& xy)
{
    if (xy.empty())
        return;
    const ClientArrays arrays;
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, xy.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(xy.size() / 2));
}

} // namespace

std::uint64_t OrbitLayer::fingerprint(const World& world) const
{
    std::uint64_t h = 14695981039346656037ull;
    h = mix(h, orbitShown);
    h = mix(h, sweptAreasShown);
    if (sweptAreasShown)
        h = mix(h, orbitWatch.sweptAreas().changes());
    if (!orbitShown && !sweptAreasShown)
        return h;
    const Selected s = selected(world);
    if (s.orbit.primary == nullptr)
        return h;
    // What the conic and the wedges are drawn from: the two bodies' places and
    // colours are in the scene's own fingerprint, the orbit's numbers are not.
    const OrbitElements& o = s.orbit.elements;
    for (double v : {o.mu, o.eccentricity, o.periapsis, o.periapsisDirection.x, o.periapsisDirection.y,
             o.angularMomentum, s.orbit.primary->position.x, s.orbit.primary->position.y})
        h = mix(h, v);
    return mix(h, s.orbit.primary->id);
}

void OrbitLayer::draw(const World& world, const VisibleRect& visible, int pixelHeight, const BitmapFont& font,
    bool finest)
{
    conic.clear();
    if ((!orbitShown && !sweptAreasShown) || pixelHeight <= 0)
        return;
    const double pixelSize = (static_cast<double>(visible.top) - visible.bottom) / pixelHeight;
    if (!(pixelSize > 0) || !std::isfinite(pixelSize))
        return;
    if (sweptAreasShown)
        drawWedges(world, pixelSize);
    if (orbitShown)
        drawOrbit(world, visible, pixelSize, font, finest);
}

void OrbitLayer::drawWedges(const World& world, double pixelSize)
{
    const SweptAreas& areas = orbitWatch.sweptAreas();
    const Body* body = world.getBody(orbitWatch.bodyId());
    const Body* primary = world.getBody(orbitWatch.primaryId());
    if (areas.wedges().empty() || body == nullptr || primary == nullptr)
        return;
    // The wedges move with the primary: they are where the body was relative to it.
    const double cx = primary->position.x, cy = primary->position.y;
    const double least = kRimPixels * pixelSize;
    for (const SweptAreas::Wedge& wedge : areas.wedges()) {
        if (wedge.rim.size() < 2)
            continue;
        fan.clear();
        fan.push_back(static_cast<float>(cx));
        fan.push_back(static_cast<float>(cy));
        Vector kept = wedge.rim.front();
        fan.push_back(static_cast<float>(cx + kept.x));
        fan.push_back(static_cast<float>(cy + kept.y));
        for (std::size_t i = 1; i < wedge.rim.size(); ++i) {
            const Vector& p = wedge.rim[i];
            if (i + 1 < wedge.rim.size() && std::hypot(p.x - kept.x, p.y - kept.y) < least)
                continue;
            kept = p;
            fan.push_back(static_cast<float>(cx + p.x));
            fan.push_back(static_cast<float>(cy + p.y));
        }
        glColor4f(body->colorR, body->colorG, body->colorB, kWedgeAlpha[wedge.number % 2]);
        drawXY(GL_TRIANGLE_FAN, fan);
    }
}

void OrbitLayer::buildConic(const Vector& focus, const OrbitElements& o, const VisibleRect& visible, double pixelSize,
    bool finest)
{
    const Vector d = o.periapsisDirection;
    const double sense = o.angularMomentum < 0 ? -1.0 : 1.0;
    // Across the orbit, a quarter turn from periapsis in the sense of motion.
    const Vector across(-sense * d.y, sense * d.x, 0.0);
    auto put = [&](double along, double side) {
        conic.push_back(static_cast<float>(focus.x + along * d.x + side * across.x));
        conic.push_back(static_cast<float>(focus.y + along * d.y + side * across.y));
    };
    const double reach = farthestCorner(focus, visible);
    const double p = o.angularMomentum * o.angularMomentum / o.mu;
    if (!(p > 0)) {
        // A fall straight in or out: the segment from the primary to where it turns.
        const double far = o.bound ? std::min(o.apoapsis, reach) : reach;
        put(0, 0);
        put(-far, 0);
        return;
    }
    if (o.bound) {
        // Even steps of the eccentric anomaly: the ellipse as the affine image
        // of its circle of radius a, whose chords bow by a(1 − cos(π/n)).
        const double a = o.semiMajorAxis;
        const double b = a * std::sqrt(std::max(0.0, 1.0 - o.eccentricity * o.eccentricity));
        const double radiusPixels = a / pixelSize;
        const double sagitta = finest ? kConicSagitta / kFinerSagitta : kConicSagitta;
        const int n = std::clamp(static_cast<int>(std::ceil(kPi * std::sqrt(radiusPixels / (2 * sagitta)))),
            kFewestChords, kMostChords);
        for (int i = 0; i <= n; ++i) {
            const double angle = 2 * kPi * i / n;
            put(a * (std::cos(angle) - o.eccentricity), b * std::sin(angle));
        }
        return;
    }
    // An arc of a parabola or hyperbola, out to where it leaves the view's
    // reach: even steps of tan(ν/2), which draw a parabola exactly.
    if (reach <= o.periapsis)
        return;
    const double far = std::clamp((p / reach - 1.0) / o.eccentricity, -1.0, 1.0);
    const double edge = std::tan(0.5 * std::acos(far));
    const double chordPixels = finest ? kHyperbolaChordPixels / kFinerChords : kHyperbolaChordPixels;
    const int n = std::clamp(static_cast<int>(std::ceil(reach / pixelSize / chordPixels)), kFewestChords, kMostChords);
    for (int i = 0; i <= n; ++i) {
        const double t = edge * (2.0 * i / n - 1.0);
        const double c = (1 - t * t) / (1 + t * t), s = 2 * t / (1 + t * t);
        const double r = p / (1 + o.eccentricity * c);
        put(r * c, r * s);
    }
}

void OrbitLayer::drawOrbit(const World& world, const VisibleRect& visible, double pixelSize, const BitmapFont& font,
    bool finest)
{
    const Selected s = selected(world);
    if (s.orbit.primary == nullptr || !finite(s.orbit.elements))
        return;
    const OrbitElements& o = s.orbit.elements;
    const Vector focus = s.orbit.primary->position;
    buildConic(focus, o, visible, pixelSize, finest);
    const float r = s.body->colorR, g = s.body->colorG, b = s.body->colorB;
    glLineWidth(1);
    glColor4f(r, g, b, kConicAlpha);
    drawXY(GL_LINE_STRIP, conic);

    // The foci as small crosses: the primary's, and the empty one of an
    // ellipse or hyperbola (a parabola's lies at infinity).
    std::vector<float> crosses;
    const float arm = static_cast<float>(kCrossPixels * pixelSize);
    auto cross = [&](double x, double y) {
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        crosses.insert(crosses.end(), {fx - arm, fy, fx + arm, fy, fx, fy - arm, fx, fy + arm});
    };
    cross(focus.x, focus.y);
    const double a = o.semiMajorAxis;
    if (std::isfinite(a) && o.eccentricity > 0) {
        const double offset = -2.0 * a * o.eccentricity;
        cross(focus.x + offset * o.periapsisDirection.x, focus.y + offset * o.periapsisDirection.y);
    }
    glColor4f(r, g, b, 1.0f);
    drawXY(GL_LINES, crosses);

    // Small squares at the apsides, with their letters beside them.
    std::vector<float> apsides;
    const float half = static_cast<float>(kApsisPixels * pixelSize);
    struct Apsis {
        double distance;
        const char* letter;
    };
    const Apsis both[2] = {{o.periapsis, "P"}, {-o.apoapsis, "A"}};
    for (const Apsis& apsis : both) {
        if (!std::isfinite(apsis.distance) || (apsis.letter[0] == 'P' && o.periapsis == 0.0))
            continue;
        const float x = static_cast<float>(focus.x + apsis.distance * o.periapsisDirection.x);
        const float y = static_cast<float>(focus.y + apsis.distance * o.periapsisDirection.y);
        apsides.insert(apsides.end(), {x - half, y - half, x + half, y - half, x + half, y + half,
                                          x - half, y - half, x + half, y + half, x - half, y + half});
        glColor4f(0, 0, 0, 1);
        // Below and to the left: a body's own label runs up and to the right
        // from its centre, and a body often sits at an apsis.
        glRasterPos2f(x - 4 * half, y - 5 * half);
        font.draw(BitmapFont::decodeName(apsis.letter));
    }
    glColor4f(r, g, b, 1.0f);
    drawXY(GL_TRIANGLES, apsides);
    glColor4f(0, 0, 0, 1);
}
