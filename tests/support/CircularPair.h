#pragma once
// Two bodies on circular orbits about their centre of mass: what a frame
// turning with them, or centred on one, must hold still.

#include "BodyBuilder.h"
#include "World.h"

#include <cmath>

/// A heavy (mass 1) and a light (mass 0.5) body on circular orbits about their
/// centre of mass at the origin, one unit apart, with G = 1; the light one is
/// selected and both trace. The heavy one is a quarter red, which tells its
/// trace pieces from the light one's. Returns the heavy one (the light one
/// follows it in the list).
inline Body* addCircularPair(World& world)
{
    world.viewSize = 2.0; // steps of a hundredth of a turn or so
    const double m1 = 1.0, m2 = 0.5, v = std::sqrt((m1 + m2) / 1.0);
    Body* heavy = addBody(world, Vector(-m2 / (m1 + m2), 0, 0), Vector(0, -v * m2 / (m1 + m2), 0), m1, 0.05);
    Body* light = addBody(world, Vector(m1 / (m1 + m2), 0, 0), Vector(0, v * m1 / (m1 + m2), 0), m2, 0.05);
    heavy->drawTrace = true;
    heavy->colorR = 0.25f;
    light->drawTrace = true;
    world.selectedId = light->id;
    return heavy;
}
