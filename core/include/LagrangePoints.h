#pragma once

#include <array>
#include <optional>

#include "Vector.h"

/// Where L1, L2 and L3 lie on the line through a pair, in the pair's
/// rotating frame: the centre of mass at 0, the heavier body at −μ and the
/// lighter at 1 − μ, their distance 1, μ = m_light / (m_heavy + m_light).
/// L1 lies between the two, L2 beyond the lighter, L3 beyond the heavier.
struct CollinearPoints {
    double l1 = 0.0;
    double l2 = 0.0;
    double l3 = 0.0;
};

/// The three collinear points for a mass ratio μ in (0, 0.5], each the root
/// of its quintic solved to rounding.
CollinearPoints collinearPoints(double mu);

/// The five Lagrange points L1–L5 of two bodies, in the coordinates the
/// bodies are given in. `turn` is the sense in which the pair goes round
/// (positive: counter-clockwise), so that L4 leads the lighter body and L5
/// trails it. None when a mass is not positive, the bodies coincide or a
/// value is not finite.
std::optional<std::array<Vector, 5>> lagrangePoints(const Vector& a, double massA,
                                                    const Vector& b, double massB,
                                                    double turn);
