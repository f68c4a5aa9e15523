#pragma once

#include "Body.h"
#include "LinkedList.h"
#include "ListNode.h"

#include <cstddef>
#include <new>
#include <vector>

/// Allocates on whole cache lines, so that threads writing different lines of
/// an array never share one.
template <typename T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::align_val_t kLine {64};
    CacheLineAllocator() = default;
    template <typename U>
    CacheLineAllocator(const CacheLineAllocator<U>&) {}
    T* allocate(std::size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), kLine)); }
    void deallocate(T* p, std::size_t) { ::operator delete(p, kLine); }
    template <typename U>
    bool operator==(const CacheLineAllocator<U>&) const { return true; }
    template <typename U>
    bool operator!=(const CacheLineAllocator<U>&) const { return false; }
};

using FlatArray = std::vector<double, CacheLineAllocator<double>>;

/// Bodies of one pass gathered into flat arrays for the pair kernels, with the
/// nodes they came from so results can be written back.
struct FlatBodies {
    int count = 0;
    int padded = 0;
    std::vector<ListNode*> node;
    FlatArray px, py, vx, vy, lx, ly, mass, radius, alive, ax, ay, rows;
    /// What the blocks of a pass shared out among threads found, and each row's
    /// first contact.
    std::vector<double> blockResults;
    std::vector<int> firstHit;

    /// Makes room for up to `most` bodies; count starts at 0.
    void prepare(int most);
    /// Fixes count (and padded) after the bodies were filled in, and puts the
    /// positions past the last body at NaN.
    void finish(int filled);

    enum class Which { AllBodies, LivingBodies };
    /// Gathers `bodies` in list order (dead ones too, or only the living):
    /// node[k] is set, then `fill(k, body)` writes the rest of entry k and
    /// returns false when the flat pass cannot serve this world. That ends the
    /// gather at once with false; otherwise the count is fixed, as by finish().
    template <typename Fill>
    bool gather(const LinkedList* bodies, Which which, Fill fill)
    {
        prepare(bodies->getElements());
        int n = 0;
        for (ListNode* at = bodies->getHead(); at != nullptr; at = at->next) {
            const Body* b = bodyOf(at);
            if (which == Which::LivingBodies && !b->alive)
                continue;
            node[n] = at;
            if (!fill(n, *b))
                return false;
            ++n;
        }
        finish(n);
        return true;
    }
    Body* body(int k) const { return static_cast<Body*>(node[k]->getData()); }
};

/// The workspace of this thread, kept between passes so a step allocates nothing.
FlatBodies& flatBodies();

/// True for +0 and -0: the third component of every vector of a planar world.
inline bool isPlanarZero(double z)
{
    return z == 0.0;
}
