// A world with an opening angle above 0: its contact pass merges exactly as
// the pair loop does, its step is the one the pair loop chooses, its forces and
// energy follow the tree, and its leapfrog keeps an orbit and repeats itself.
#include "BodyBuilder.h"
#include "World.h"
#include "WorldState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kTheta = 0.5;

// Two worlds built alike, the second with the tree.
struct Pair {
    World exact;
    World tree;
    explicit Pair(const std::function<void(World&)>& build)
    {
        build(exact);
        build(tree);
        tree.gravityTheta = kTheta;
    }
};

std::string firstDifference(const World& a, const World& b)
{
    if (a.bodies->getElements() != b.bodies->getElements())
        return "number of bodies " + std::to_string(a.bodies->getElements()) + " and "
            + std::to_string(b.bodies->getElements());
    const ListNode* p = a.bodies->getHead();
    const ListNode* q = b.bodies->getHead();
    for (int k = 0; p != nullptr; ++k, p = p->next, q = q->next) {
        if (!sameBody(*bodyOf(p), *bodyOf(q)))
            return "body " + std::to_string(k) + " (" + bodyOf(p)->name + ")";
    }
    return "";
}

// Every body starts its update where it is, then moves by `path`.
void moveBy(Body* b, const Vector& path)
{
    b->lastPosition = b->position;
    b->position = b->position + path;
}

struct ContactWorld {
    std::string name;
    std::function<void(World&)> build;
};

std::vector<ContactWorld> contactWorlds()
{
    std::vector<ContactWorld> all;
    // Discs wider than their spacing: chains of merges, survivors that grow
    // into bodies further on, and ones that grow onto bodies before them.
    all.push_back({"crowd of overlapping discs", [](World& w) {
        std::mt19937_64 random(51);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int k = 0; k < 600; ++k)
            addBody(w, Vector(60.0 * unit(random), 60.0 * unit(random), 0), Vector(), 0.5 + unit(random),
                0.3 + 1.5 * unit(random) * unit(random));
    }});
    // Fast bodies whose paths cross slow ones between their ends.
    all.push_back({"paths crossing", [](World& w) {
        std::mt19937_64 random(52);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int k = 0; k < 500; ++k) {
            Body* b = addBody(w, Vector(100.0 * unit(random), 100.0 * unit(random), 0), Vector(), 1.0, 0.2);
            const bool fast = k % 10 == 0;
            moveBy(b, Vector((fast ? 60.0 : 0.5) * (unit(random) - 0.5), (fast ? 60.0 : 0.5) * (unit(random) - 0.5), 0));
        }
    }});
    // Pairs just touching, just apart (the next double), points that never
    // collide with each other, and bodies of no size moving through larger ones.
    all.push_back({"grazing pairs and points", [](World& w) {
        for (int k = 0; k < 200; ++k) {
            const double x = 10.0 * (k % 20);
            const double y = 10.0 * (k / 20);
            addBody(w, Vector(x, y, 0), Vector(), 1.0, 1.0);
            const double apart = k % 2 == 0 ? 2.0 : std::nextafter(2.0, 3.0);
            addBody(w, Vector(x + apart, y, 0), Vector(), 1.0, 1.0);
            addBody(w, Vector(x + 5.0, y + 5.0, 0), Vector(), 1.0, 0.0);
            addBody(w, Vector(x + 5.0, y + 5.0, 0), Vector(), 1.0, 0.0);
            moveBy(addBody(w, Vector(x - 3.0, y + 0.5, 0), Vector(), 1.0, 0.0), Vector(6.0, 0.0, 0));
        }
    }});
    // Values the pass meets in hostile files: a radius without end, a place
    // that is no number, a negative radius, and bodies far from the rest.
    all.push_back({"values that are not finite", [](World& w) {
        std::mt19937_64 random(53);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int k = 0; k < 300; ++k)
            addBody(w, Vector(50.0 * unit(random), 50.0 * unit(random), 0), Vector(), 1.0, 0.3);
        addBody(w, Vector(1e300, -1e300, 0), Vector(), 1.0, 1.0);
        addBody(w, Vector(std::numeric_limits<double>::quiet_NaN(), 3.0, 0), Vector(), 1.0, 1.0);
        addBody(w, Vector(25.0, 25.0, 0), Vector(), 1.0, -2.0);
        addBody(w, Vector(40.0, 10.0, 0), Vector(), 1.0, std::numeric_limits<double>::infinity());
        addBody(w, Vector(10.0, 40.0, 0), Vector(), 1.0, 0.4);
    }});
    return all;
}

TEST(TreeWorldTest, TheContactPassMergesAsThePairLoopDoes)
{
    for (const ContactWorld& c : contactWorlds()) {
        SCOPED_TRACE(c.name);
        Pair worlds(c.build);
        const int before = worlds.exact.bodies->getElements();
        EXPECT_EQ(worlds.tree.collideBodies(false), worlds.exact.collideBodies(false));
        const bool exactFound = worlds.exact.collideBodies(true);
        EXPECT_EQ(worlds.tree.collideBodies(true), exactFound);
        EXPECT_EQ(firstDifference(worlds.exact, worlds.tree), "");
        EXPECT_LT(worlds.exact.bodies->getElements(), before) << "the world must have contacts";
    }
}

TEST(TreeWorldTest, TheStepIsTheOneThePairLoopChooses)
{
    for (double viewSize : {20.0, 1e6}) {
        Pair worlds([&](World& w) {
            std::mt19937_64 random(54);
            std::uniform_real_distribution<double> unit(0.0, 1.0);
            w.viewSize = viewSize;
            for (int k = 0; k < 800; ++k) {
                const double r = 50.0 * std::sqrt(unit(random)) + 5.0;
                const double a = 6.283185307179586 * unit(random);
                addBody(w, Vector(r * std::cos(a), r * std::sin(a), 0),
                    Vector(-std::sin(a) * (1.0 + 0.1 * unit(random)), std::cos(a), 0), 0.01 + unit(random), 0.01);
            }
        });
        worlds.exact.update();
        worlds.tree.update();
        EXPECT_EQ(worlds.tree.timeStep, worlds.exact.timeStep) << "view size " << viewSize;
    }
}

TEST(TreeWorldTest, ForcesAndEnergyFollowTheTree)
{
    Pair worlds([](World& w) {
        std::mt19937_64 random(55);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        for (int k = 0; k < 2000; ++k)
            addBody(w, Vector(100.0 * unit(random), 100.0 * unit(random), 0),
                Vector(unit(random) - 0.5, unit(random) - 0.5, 0), 0.5 + unit(random), 0.01);
    });
    for (World* w : {&worlds.exact, &worlds.tree}) {
        w->worldForceZeroBodies();
        w->gravityBodies();
    }
    double sum2 = 0.0;
    for (ListNode *e = worlds.exact.bodies->getHead(), *t = worlds.tree.bodies->getHead(); e != nullptr;
         e = e->next, t = t->next) {
        const Vector miss = bodyOf(t)->worldForce - bodyOf(e)->worldForce;
        sum2 += miss.magnitudeSquared() / bodyOf(e)->worldForce.magnitudeSquared();
    }
    EXPECT_LT(std::sqrt(sum2 / 2000), 1e-3);
    EXPECT_NEAR(worlds.tree.getEnergy() / worlds.exact.getEnergy(), 1.0, 1e-5);
}

// A light body on a circle about a heavy one, about 63 updates a turn: a
// kick-drift-kick leapfrog keeps the radius and the energy within a bound
// over 48 turns (a first-order step would stray by a hundred times more), and
// each update advances by its whole step.
TEST(TreeWorldTest, TheLeapfrogKeepsACircularOrbit)
{
    World w;
    w.gravityTheta = kTheta;
    w.viewSize = 40.0;
    addBody(w, Vector(), Vector(), 1000.0, 1.0);
    addBody(w, Vector(10.0, 0, 0), Vector(0, 10.0, 0), 1e-3, 0.1);
    const double e0 = w.getEnergy();
    double elapsed = 0.0;
    double worstEnergy = 0.0;
    double worstRadius = 0.0;
    for (int k = 0; k < 3000; ++k) {
        w.update();
        elapsed += w.timeStep;
        const Vector apart = bodyOf(w.bodies->getHead()->next)->position - bodyOf(w.bodies->getHead())->position;
        worstRadius = std::fmax(worstRadius, std::fabs(apart.magnitude() - 10.0));
        worstEnergy = std::fmax(worstEnergy, std::fabs(w.energyAfterUpdate / e0 - 1.0));
    }
    EXPECT_LT(worstRadius, 0.1);
    EXPECT_LT(worstEnergy, 3e-5);
    EXPECT_NEAR(w.energyAfterUpdate / w.getEnergy(), 1.0, 1e-12);
    EXPECT_EQ(w.elapsedTime, elapsed);
}

// The forces kept from the end of one update start the next: running on from
// a state put back must repeat the run bit for bit.
TEST(TreeWorldTest, AnUpdateRepeatsFromAStatePutBack)
{
    World w;
    w.gravityTheta = kTheta;
    std::mt19937_64 random(56);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 500; ++k)
        addBody(w, Vector(40.0 * unit(random), 40.0 * unit(random), 0), Vector(unit(random), unit(random), 0), 1.0,
            0.05);
    WorldRecorder recorder(w);
    w.update();
    const auto start = recorder.capture();
    w.update();
    w.update();
    const auto first = recorder.capture();
    recorder.putBack(start);
    w.update();
    w.update();
    EXPECT_TRUE(recorder.capture()->sameAs(*first));
}

} // namespace
