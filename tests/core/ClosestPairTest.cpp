// The closest pair that the status bar names when the clock crawls.

#include "ClosestPair.h"

#include "World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Placed {
    const char* name;
    double x, y;
    bool alive = true;
};

} // namespace

TEST(ClosestPair, NamesTheNearestCentres)
{
    const double nan = std::nan("");
    const double inf = INFINITY;
    // A null a marks a row where no pair may be found; its distance is then not checked.
    const struct {
        const char* label;
        std::vector<Placed> bodies;
        const char* a;
        const char* b;
        double distance;
    } cases[] = {
        {"no bodies", {}, nullptr, nullptr, 0},
        {"one body", {{"A", 0, 0}}, nullptr, nullptr, 0},
        {"the close two of three", {{"A", 0, 0}, {"B", 10, 0}, {"C", 10, 1e-5}}, "B", "C", 1e-5},
        {"a dead body is passed over", {{"A", 0, 0}, {"B", 0, 1e-9, false}, {"C", 3, 4}}, "A", "C", 5},
        {"NaN is passed over", {{"A", nan, 0}, {"B", 1, 0}, {"C", 2, 0}}, "B", "C", 1},
        {"ties to list order", {{"A", 0, 0}, {"B", 1, 0}, {"C", 2, 0}}, "A", "B", 1},
        {"infinitely far still a pair", {{"A", -inf, 0}, {"B", inf, 0}}, "A", "B", inf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        World world;
        for (const Placed& p : c.bodies) {
            // Bodies are created in table order, which the tie case relies on: A to B and B to C
            // are both 1 apart, and the earlier pair A, B must win.
            Body* body = world.createBody(p.name);
            body->position = Vector(p.x, p.y, 0);
            body->alive = p.alive;
        }
        const ClosestPair pair = closestPair(world);
        if (c.a == nullptr) {
            EXPECT_EQ(pair.a, nullptr);
            EXPECT_EQ(pair.b, nullptr);
            continue;
        }
        // Stops the test here if no pair was found, since the next lines read the names through
        // the pointers.
        ASSERT_NE(pair.a, nullptr);
        EXPECT_EQ(std::string(pair.a->name), c.a);
        EXPECT_EQ(std::string(pair.b->name), c.b);
        // Tolerates a few units of rounding, and two equal infinities also pass, as the infinitely
        // far row needs.
        EXPECT_DOUBLE_EQ(pair.distance, c.distance);
    }
}
