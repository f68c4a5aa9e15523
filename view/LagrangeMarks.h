#pragma once

#include "Vector.h"
#include "ViewFrame.h"

#include <array>
#include <cstdint>

class BitmapFont;
class World;

/// The five Lagrange points of the rotating frame's pair (LagrangePoints.h),
/// marked as small grey crosses labelled "L1".."L5", under the bodies and left
/// out of picking.
class LagrangeMarks {
public:
    /// Finds the points of `bodies`' pair in `world` now; none unless the
    /// frame rotates.
    void follow(const World& world, const FrameBodies& bodies, const FrameMotion& motion);
    /// Draws the crosses where `toPlane` puts them (as it puts the bodies),
    /// `pixelSize` being one pixel in world units.
    void draw(double pixelSize, const PlaneMap& toPlane, const BitmapFont& font) const;
    bool shown() const { return known; }
    /// L1..L5 in world coordinates, as last found.
    const std::array<Vector, 5>& points() const { return where; }

private:
    bool known = false;
    std::array<Vector, 5> where{};
};
