// The world's passes when gravityTheta is above 0: gravity and the energy from
// the Barnes–Hut tree, the step's time scale from a search of near pairs, the
// contact pass through the boxes of the bodies' paths, and one kick-drift-kick
// leapfrog step per update.

#include "World.h"

#include "Contact.h"
#include "ContactSearch.h"
#include "EncounterSearch.h"
#include "GravityTree.h"
#include "TreePieces.h"

#include <cmath>
#include <cstring>
#include <vector>

// What the tree passes keep between calls: the last forces, with the
// positions, masses and settings they were taken at, so the kick at the start
// of an update reuses those of the end of the last one (the same bits as a
// fresh walk would give); and the workspaces, so a pass allocates nothing.
struct WorldTreeWork {
    GravityTree tree;
    EncounterSearch encounters;
    ContactSearch contacts;
    std::vector<Body*> order; // the bodies gathered, in list order
    std::vector<double> x, y, vx, vy, mass, ax, ay, potential;
    std::vector<SweptBox> boxes;
    std::vector<int> found, firstCandidate, candidates;

    // The last walk: at these inputs it gave ax, ay and potential.
    std::vector<double> walkedX, walkedY, walkedMass;
    double walkedG = 0.0;
    double walkedTheta = 0.0;
    bool walked = false;

    // Gathers the bodies of `bodies` (only the alive ones, or all).
    void gather(const LinkedList* bodies, bool aliveOnly);
    // Forces and potentials at the gathered positions, walked afresh unless
    // the last walk had the same inputs.
    void walk(double g, double theta);
};

void WorldTreeWork::gather(const LinkedList* bodies, bool aliveOnly)
{
    order.clear();
    x.clear();
    y.clear();
    vx.clear();
    vy.clear();
    mass.clear();
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        Body* b = bodyOf(node);
        if (aliveOnly && !b->alive)
            continue;
        order.push_back(b);
        x.push_back(b->position.x);
        y.push_back(b->position.y);
        vx.push_back(b->velocity.x);
        vy.push_back(b->velocity.y);
        mass.push_back(b->mass);
    }
}

namespace {

// The angle the tree takes: a larger one than World allows could let a cell
// pull its own bodies as a whole.
double treeThetaOf(double theta)
{
    return std::fmin(theta, World::kLargestGravityTheta);
}

bool sameBits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

} // namespace

void WorldTreeWork::walk(double g, double theta)
{
    if (walked && sameBits(x, walkedX) && sameBits(y, walkedY) && sameBits(mass, walkedMass)
        && std::memcmp(&g, &walkedG, sizeof g) == 0 && std::memcmp(&theta, &walkedTheta, sizeof theta) == 0)
        return;
    const int n = static_cast<int>(x.size());
    tree.build(n, x.data(), y.data(), mass.data(), theta);
    ax.resize(n);
    ay.resize(n);
    potential.resize(n);
    forEachTreePiece(n, tree.groupCount(), [this, g](int first, int last) {
        tree.walkGroups(first, last, g, ax.data(), ay.data(), potential.data());
    });
    walkedX = x;
    walkedY = y;
    walkedMass = mass;
    walkedG = g;
    walkedTheta = theta;
    walked = true;
}

WorldTreeWork& World::treeWork() const
{
    if (!treeWorkspace)
        treeWorkspace = std::make_shared<WorldTreeWork>();
    return *treeWorkspace;
}

void World::gravityTree()
{
    WorldTreeWork& work = treeWork();
    work.gather(bodies, true);
    work.walk(gravityConstant, treeThetaOf(gravityTheta));
    for (std::size_t k = 0; k < work.order.size(); ++k) {
        Body* b = work.order[k];
        b->applyWorldForce(Vector(b->mass * work.ax[k], b->mass * work.ay[k], 0.0));
    }
}

double World::energyOfTree() const
{
    WorldTreeWork& work = treeWork();
    work.gather(bodies, false);
    work.walk(gravityConstant, treeThetaOf(gravityTheta));
    // Each pair's energy is in the potential of both its bodies.
    double kinetic = 0.0;
    double potential = 0.0;
    for (std::size_t k = 0; k < work.order.size(); ++k) {
        const Body* b = work.order[k];
        kinetic += (b->mass * b->velocity) * b->velocity;
        potential += b->mass * work.potential[k];
    }
    return kinetic * 0.5 + potential * 0.5;
}

double World::leastTimeScaleOfGathered(double h) const
{
    WorldTreeWork& work = treeWork();
    const int n = static_cast<int>(work.x.size());
    work.encounters.build(n, work.x.data(), work.y.data(), work.vx.data(), work.vy.data(), work.mass.data(),
        gravityConstant);
    return leastOfTreePieces(n, work.encounters.groupCount(), h,
        [&work](int first, int last, double from) { return work.encounters.least(first, last, from); });
}

// The contact pass of the object loops — each pair in list order, the earlier
// body absorbing, a grown body going on with the bodies after the one it
// absorbed — testing only the pairs whose path boxes meet. A merge changes
// the survivor's box, so the bodies after it are looked up again.
bool World::collideSwept(bool resolve)
{
    WorldTreeWork& work = treeWork();
    work.gather(bodies, true);
    const int n = static_cast<int>(work.order.size());
    work.boxes.resize(n);
    for (int k = 0; k < n; ++k)
        work.boxes[k] = sweptBox(*work.order[k]);
    return resolveContacts(resolve);
}

// The contact pass over the gathered bodies and their boxes.
bool World::resolveContacts(bool resolve)
{
    WorldTreeWork& work = treeWork();
    const int n = static_cast<int>(work.order.size());
    work.contacts.build(work.boxes);
    work.contacts.allCandidates(work.firstCandidate, work.candidates);
    bool contact = false;
    for (int i = 0; i < n; ++i) {
        Body* a = work.order[i];
        if (!a->alive)
            continue;
        work.found.assign(work.candidates.begin() + work.firstCandidate[i],
            work.candidates.begin() + work.firstCandidate[i + 1]);
        for (std::size_t c = 0; c < work.found.size(); ++c) {
            const int j = work.found[c];
            Body* b = work.order[j];
            if (!b->alive || !inContact(a, b))
                continue;
            contact = true;
            if (!resolve)
                return true;
            mergeBodies(a, b);
            work.contacts.candidates(sweptBox(*a), j, work.found);
            c = static_cast<std::size_t>(-1);
        }
    }
    deleteBodies();
    return contact;
}

namespace {

// The acceleration of a body that the tree's field (ax, ay) pulls: as
// Body::getAcceleration() gives it from the force, none for a mass of 0 or NaN.
Vector accelerationIn(const Body& b, double ax, double ay)
{
    if (b.mass == 0.0 || std::isnan(b.mass))
        return Vector();
    return Vector(ax, ay, 0.0) + divideUnlessZero(b.force, b.mass);
}

} // namespace

// One update with the tree: the step the pair loop's rule chooses, from near
// pairs, then a kick-drift-kick leapfrog (Verlet) step — half a kick with the
// forces at the start, a whole drift, the contacts on the way, half a kick
// with the forces at the end, which are also the next update's start.
void World::updateTree()
{
    updateBodies();
    WorldTreeWork& work = treeWork();
    work.gather(bodies, true);
    timeStep = leastTimeScaleOfGathered(viewSize / 10) * 0.1;

    ++timeStepCount;
    const double dt = timeStep;
    const double half = dt * 0.5;
    const double g = gravityConstant;
    const double theta = treeThetaOf(gravityTheta);
    work.walk(g, theta);
    const int n = static_cast<int>(work.order.size());
    work.boxes.resize(n);
    for (int k = 0; k < n; ++k) {
        Body* b = work.order[k];
        b->velocity = b->velocity + accelerationIn(*b, work.ax[k], work.ay[k]) * half;
        b->position = b->position + b->velocity * dt;
        work.x[k] = b->position.x;
        work.y[k] = b->position.y;
        work.boxes[k] = sweptBox(*b);
    }
    const int before = bodies->getElements();
    resolveContacts(true);
    if (bodies->getElements() != before)
        work.gather(bodies, true);

    work.walk(g, theta);
    double kinetic = 0.0;
    double potential = 0.0;
    for (std::size_t k = 0; k < work.order.size(); ++k) {
        Body* b = work.order[k];
        b->acceleration = accelerationIn(*b, work.ax[k], work.ay[k]);
        b->velocity = b->velocity + b->acceleration * half;
        kinetic += (b->mass * b->velocity) * b->velocity;
        potential += b->mass * work.potential[k];
    }
    energyAfterUpdate = kinetic * 0.5 + potential * 0.5;
    advancedTime = dt;

    recordTraces();
    elapsedTime += advancedTime;
}
