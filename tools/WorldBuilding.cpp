/*
 * Turns plans, angles and random numbers into the bodies and settings of a world. Positions and
 * velocities are worked out about the origin in the plane z = 0, and bodies are then added one by
 * one from their plans. Shifting to the centre of mass comes last, as it moves only the bodies
 * already in the list.
 */
#include "WorldBuilding.h"

#include "World.h"

#include <cmath>

namespace building {

Vector polar(double r, double angle)
{
    return Vector(r * std::cos(angle), r * std::sin(angle), 0.0);
}

Vector circularVelocity(double gm, double r, double angle)
{
    // On a circle the pull gm / r² equals v² / r, which gives this speed; r must be above zero.
    // With gm = 4, r = 1 and angle 0 the result is (0, 2), at right angles to the radius.
    const double speed = std::sqrt(gm / r);
    return Vector(-speed * std::sin(angle), speed * std::cos(angle), 0.0);
}

Body* addBody(World& world, const BodyPlan& plan)
{
    Body* body = world.createBody(plan.name.c_str());
    body->position = plan.position;
    body->velocity = plan.velocity;
    body->mass = plan.mass;
    body->radius = plan.radius;
    body->colorR = plan.colour.r;
    body->colorG = plan.colour.g;
    body->colorB = plan.colour.b;
    body->drawTrace = plan.trace;
    body->drawVector = plan.vector;
    return body;
}

void centreOnMass(World& world)
{
    Vector position;
    Vector momentum;
    double mass = 0.0;
    // The sums must be complete before any body moves, hence two passes. Masses 3 and 1 at x = 0
    // and 4 have their centre at 1 and end at -1 and 3. The total mass must not be zero.
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        const Body* b = bodyOf(node);
        position += b->position * b->mass;
        momentum += b->velocity * b->mass;
        mass += b->mass;
    }
    position = position * (1.0 / mass);
    const Vector velocity = momentum * (1.0 / mass);
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        bodyOf(node)->position -= position;
        bodyOf(node)->velocity -= velocity;
    }
}

void setView(World& world, double g, double speed, double size, double x, double y, double grid)
{
    world.gravityConstant = g;
    world.simSpeed = speed;
    world.viewSize = size;
    world.viewX = x;
    world.viewY = y;
    world.gridWidth = grid;
    world.trackMode = World::kTrackFixedPoint;
}

Vector inDisc(Random& random, double r)
{
    // Area grows with the square of the distance, so the root spreads points evenly; without it
    // they would crowd the middle.
    return polar(r * std::sqrt(random.uniform()), 2.0 * kPi * random.uniform());
}

Colour brightColour(Random& random)
{
    // Hue lies in [0, 6), so the sector is 0 to 5 and the default case is sector 5. A hue of 2.5
    // gives sector 2 and f = 0.5, hence {0.15, 0.95, 0.55}.
    const double hue = 6.0 * random.uniform();
    const int sector = static_cast<int>(hue);
    const float f = static_cast<float>(hue - sector);
    // Rounded to two decimals: the file then shows short numbers.
    auto round2 = [](float x) { return std::round(x * 100.0f) / 100.0f; };
    const float up = round2(0.15f + 0.8f * f);
    const float down = round2(0.95f - 0.8f * f);
    switch (sector) {
    case 0: return {0.95f, up, 0.15f};
    case 1: return {down, 0.95f, 0.15f};
    case 2: return {0.15f, 0.95f, up};
    case 3: return {0.15f, down, 0.95f};
    case 4: return {up, 0.15f, 0.95f};
    default: return {0.95f, 0.15f, down};
    }
}

std::string markName(int n)
{
    static const char marks[] = ".,'`:;";
    const int k = sizeof marks - 1;
    std::string name;
    // Counts without a zero digit, which is why 1 is taken off before each division. With six
    // marks, 6 gives ";", 7 gives ".." and 8 gives ".,"; 0 gives an empty name.
    for (; n > 0; n = (n - 1) / k)
        name.insert(name.begin(), marks[(n - 1) % k]);
    return name;
}

} // namespace building
