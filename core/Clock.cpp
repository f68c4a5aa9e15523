#include "Clock.h"

#include "Camera.h"
#include "World.h"

void clockTick(World& world, double speed)
{
    for (int i = 0; speed > i; ++i)
        world.update();
    applyFrameToWorld(world);
}
