/*
 * Keeps one energy together with a hash of the inputs it belongs to. shownEnergy() measures again
 * only when the hash differs, and energyOfLastUpdateKnown() fills the same store with the value
 * the update already has. Checking costs one pass over the bodies.
 */
#include "ShownEnergy.h"

#include "World.h"

#include <cstdint>
#include <cstring>

namespace {

/// FNV-1a over whole words: a changed value changes the hash.
struct WordHash {
    void add(double v)
    {
        // The bits are hashed, not the number, so 0.0 and -0.0 count as different.
        std::uint64_t w;
        std::memcpy(&w, &v, sizeof w);
        value = (value ^ w) * 1099511628211ull;
    }
    std::uint64_t value = 14695981039346656037ull;
};

std::uint64_t hashOfEnergyInputs(const World& world)
{
    WordHash h;
    h.add(world.gravityConstant);
    h.add(world.gravityTheta);
    h.add(static_cast<double>(world.bodies->getElements()));
    for (const ListNode* node = world.bodies->getHead(); node; node = node->next) {
        const Body* b = bodyOf(node);
        for (double v : {b->position.x, b->position.y, b->position.z, b->velocity.x, b->velocity.y, b->velocity.z,
                         b->mass})
            h.add(v);
    }
    return h.value;
}

// The window's thread alone measures; one world's value is kept at a time.
struct Measured {
    std::uint64_t inputs = 0;
    // Needed beside the hash, because 0 in inputs could also be a real hash.
    bool known = false;
    double energy = 0;
};

Measured& measured()
{
    static Measured m;
    return m;
}

} // namespace

double shownEnergy(const World& world)
{
    Measured& m = measured();
    const std::uint64_t inputs = hashOfEnergyInputs(world);
    if (!m.known || inputs != m.inputs) {
        m.energy = world.getEnergy();
        m.inputs = inputs;
        m.known = true;
    }
    return m.energy;
}

void energyOfLastUpdateKnown(const World& world)
{
    Measured& m = measured();
    m.energy = world.energyAfterUpdate;
    // Hashed from the bodies as they are now, which is why they must not have changed since the
    // update.
    m.inputs = hashOfEnergyInputs(world);
    m.known = true;
}
