#pragma once
// The world the history's tests edit: a star, a moon, and two pebbles that
// merge within the first 30 ticks of the clock.

#include "BodyBuilder.h"
#include "World.h"
#include "WorldText.h"

#include <string>

/// The world file text of the star, the moon and the pebbles (Sun, Moon,
/// Rock, Stone), in a view 10 high.
inline std::string sunMoonAndPebblesText()
{
    World world;
    world.viewSize = 10;
    Body* sun = addBody(world, Vector(), Vector(), 100.0, 1.0);
    world.setName(sun, "Sun");
    sun->colorG = 0.3f;
    Body* moon = addBody(world, Vector(5, 0, 0), Vector(0, 4.4, 0), 1.0, 0.3);
    world.setName(moon, "Moon");
    Body* rock = addBody(world, Vector(-6, 3, 0), Vector(0.5, 1, 0), 0.01, 0.2);
    world.setName(rock, "Rock");
    Body* stone = addBody(world, Vector(-6, 4, 0), Vector(0.5, -1, 0), 0.01, 0.2);
    world.setName(stone, "Stone");
    return worldText(world);
}
