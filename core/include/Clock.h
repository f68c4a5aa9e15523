#pragma once

class World;

/// One tick of the window's clock: World::update() `speed` times (a fractional
/// speed rounds up: 2.5 makes three updates), then the frame the view shows
/// before the next tick (applyFrameToWorld: the tracking camera, whose view
/// size bounds the next step, and the grid floor). The window, the headless
/// runner and the future paths all advance a world through it, so a world
/// moves alike in each of them. Returns the number of updates it made.
int clockTick(World& world, double speed);
