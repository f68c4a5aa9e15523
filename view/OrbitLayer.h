#pragma once

#include "OrbitElements.h"
#include "OrbitWatch.h"
#include "SceneMath.h"

#include <cstdint>
#include <vector>

class BitmapFont;
class World;

/// The selected body's orbit as the scene view shows it, under the bodies:
/// its osculating conic (OrbitElements.h) as a thin line in the body's colour,
/// the primary's focus and the empty one marked with small crosses, and "P"
/// and "A" at periapsis and apoapsis; and the wedges that the line from the
/// primary sweeps during a run (OrbitWatch), in two light shades of the same
/// colour, each a twelfth of the period. Both are drawn in world coordinates
/// under the modelview the frame has set, and neither takes part in picking.
class OrbitLayer {
public:
    void setOrbitShown(bool shown) { orbitShown = shown; }
    bool isOrbitShown() const { return orbitShown; }
    void setSweptAreasShown(bool shown) { sweptAreasShown = shown; }
    bool areSweptAreasShown() const { return sweptAreasShown; }

    /// Follows the world at every tick of the view (and may be called after
    /// every tick of the clock): the watch behind the wedges and the turns.
    void follow(const World& world, bool clockRunning) { orbitWatch.follow(world, clockRunning); }
    /// Forgets the wedges and turns and watches `world` afresh (the world has
    /// moved along the timeline, away from the run they were measured in).
    void restartWatch(const World& world, bool clockRunning)
    {
        orbitWatch.clear();
        orbitWatch.follow(world, clockRunning);
    }
    const OrbitWatch& watch() const { return orbitWatch; }

    /// Changes whenever what draw() shows changes.
    std::uint64_t fingerprint(const World& world) const;

    /// Draws what is shown into a frame of `visible` world units over
    /// `pixelHeight` device pixels; the frame's projection is current. The
    /// conic takes as few chords as keep it within a quarter pixel of the
    /// curve, or with `finest` four times as many (for comparisons). The
    /// apsides are lettered in `font`.
    void draw(const World& world, const VisibleRect& visible, int pixelHeight, const BitmapFont& font,
        bool finest = false);

    /// Points of the conic the last draw() drew, in world units (x, y pairs),
    /// one strip; empty when it drew none. Tests look at them.
    const std::vector<float>& conicVertices() const { return conic; }

private:
    void drawWedges(const World& world, double pixelSize);
    void drawOrbit(const World& world, const VisibleRect& visible, double pixelSize, const BitmapFont& font,
        bool finest);
    void buildConic(const Vector& focus, const OrbitElements& orbit, const VisibleRect& visible, double pixelSize,
        bool finest);

    bool orbitShown = false;
    bool sweptAreasShown = false;
    OrbitWatch orbitWatch;
    std::vector<float> conic;
    std::vector<float> fan;
};
