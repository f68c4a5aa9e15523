#pragma once

#include "Body.h"
#include "LinkedList.h"
#include "ListNode.h"

#include <vector>

/// Bodies of one pass gathered into flat arrays for the pair kernels, with the
/// nodes they came from so results can be written back.
struct FlatBodies {
    int count = 0;
    int padded = 0;
    std::vector<ListNode*> node;
    std::vector<double> px, py, vx, vy, lx, ly, mass, radius, alive, ax, ay, rows;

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
