#include "ShownEnergy.h"

#include "World.h"

#include <cstdint>
#include <cstring>

namespace {

/// FNV-1a over whole words: a changed value changes the hash.
struct WordHash {
    void add(double v)
    {
        std::uint64_t w;
        std::memcpy(&w, &v, sizeof w);
        value = (value ^ w) * 1099511628211ull;
    }
    std::uint64_t value = 14695981039346656037ull;
};

} // namespace

double shownEnergy(const World& world)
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
    // The window's thread alone measures; one world's value is kept at a time.
    static std::uint64_t measuredFor = 0;
    static bool measured = false;
    static double energy = 0;
    if (!measured || h.value != measuredFor) {
        energy = world.getEnergy();
        measuredFor = h.value;
        measured = true;
    }
    return energy;
}
