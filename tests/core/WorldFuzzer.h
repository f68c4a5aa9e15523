// Random worlds full of the values that break naive arithmetic, shared by the
// fuzz test and the test that steps them through every pair path.
#pragma once

#include "World.h"

#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <random>
#include <string>

constexpr unsigned kFuzzSeed = 20240611;
constexpr int kFuzzWorlds = 600;
constexpr int kFuzzUpdatesPerWorld = 3;
constexpr int kMaxBodies = 50;

class WorldFuzzer {
public:
    explicit WorldFuzzer(unsigned seed) : random(seed) {}

    // Mostly ordinary values of about `scale`, otherwise one of the values
    // that break naive arithmetic.
    double value(double scale)
    {
        static const double inf = std::numeric_limits<double>::infinity();
        static const double special[] = {
            0.0, -0.0, 1e-300, -1e-300, 1e-7, 1e300, -1e300, inf, -inf,
            std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::denorm_min(),
        };
        if (!chance(specialRate))
            return std::uniform_real_distribution<double>(-scale, scale)(random);
        return special[pick(std::size(special))];
    }

    double positive(double scale)
    {
        const double v = value(scale);
        return chance(negativeRate) ? v : std::abs(v);
    }

    float color() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); }

    bool chance(double p) { return std::bernoulli_distribution(p)(random); }

    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); }

    // Short names that often repeat, and long ones with white space and
    // multi-byte characters that must be cut cleanly.
    std::string name()
    {
        static const char* pieces[] = {"A", "B", " ", "\t", "\n", "_", "Sol", "\xc3\xa9", "\xe2\x98\x85", "x"};
        const std::size_t length = chance(0.2) ? 100 + pick(300) : pick(4);
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += pieces[pick(std::size(pieces))];
        return text;
    }

    int bodyCount()
    {
        if (chance(0.1))
            return static_cast<int>(pick(2));
        // Mostly small worlds so the whole run stays quick under the sanitizers.
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(random);
        return 2 + static_cast<int>(u * u * (kMaxBodies - 1));
    }

    void populate(World& world)
    {
        // Clean worlds exercise the step refinement; the others the arithmetic
        // of the extreme values.
        static const double rates[] = {0.0, 0.0, 0.0, 0.01, 0.05, 0.2};
        specialRate = rates[pick(std::size(rates))];
        // A negative mass can make the chosen step negative, which the energy
        // check never refines; keep many worlds free of them.
        negativeRate = chance(0.5) ? 0.0 : 0.2;
        // Wide views over resting bodies far apart choose steps far longer than
        // their fall takes; tight clusters bring close encounters and merges.
        static const double spreads[] = {1, 50, 1000, 1e6};
        static const double views[] = {100, 1e4, 1e6, 1e300};
        const double spread = spreads[pick(std::size(spreads))];
        const double speed = chance(0.5) ? 0.0 : 5.0;
        const double pointChance = chance(0.5) ? 0.0 : 0.5;
        world.viewSize = positive(views[pick(std::size(views))]);
        world.gravityConstant = positive(5);
        if (chance(0.3))
            world.maxTraceSegments = static_cast<int>(pick(7)) - 1;
        const int count = bodyCount();
        for (int i = 0; i < count; ++i) {
            Body* body = world.createBody();
            body->position = Vector(value(spread), value(spread), 0);
            body->lastPosition = body->position;
            body->velocity = Vector(value(speed), value(speed), 0);
            body->mass = positive(10);
            body->radius = chance(pointChance) ? 0.0 : positive(2);
            body->colorR = color();
            body->colorG = color();
            body->colorB = color();
            body->drawTrace = chance(0.7);
            if (chance(0.5))
                world.setName(body, name().c_str());
        }
    }

    // Between updates the user renames, deletes and creates bodies.
    void editBetweenUpdates(World& world)
    {
        if (world.bodies->getHead() != nullptr && chance(0.3)) {
            Body* body = bodyOf(world.bodies->getTail());
            world.setName(body, name().c_str());
        }
        if (world.bodies->getHead() != nullptr && chance(0.2)) {
            bodyOf(world.bodies->getHead())->alive = false;
            world.deleteBodies();
        }
        if (chance(0.2))
            world.createBody()->position = Vector(value(10), value(10), 0);
    }

private:
    std::mt19937 random;
    double specialRate = 0.0;
    double negativeRate = 0.0;
};

