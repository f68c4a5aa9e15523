/*
 * Manages a per-thread workspace that only grows: prepare makes room before bodies are filled in,
 * and finish then fixes how many entries count.
 */
#include "FlatBodies.h"

#include "PairKernels.h"

#include <limits>

void FlatBodies::prepare(int most)
{
    const std::size_t size = static_cast<std::size_t>(paddedCount(most));
    if (px.size() < size) {
        node.resize(size);
        for (FlatArray* array : {&px, &py, &vx, &vy, &lx, &ly, &mass, &radius, &alive, &ax, &ay})
            array->resize(size);
        rows.resize(4 * size);
    }
    count = 0;
    padded = 0;
}

void FlatBodies::finish(int filled)
{
    count = filled;
    padded = paddedCount(filled);
    // Comparisons such as less-than are false for NaN, so padding entries cannot pass a distance
    // test.
    for (int k = filled; k < padded; ++k) {
        px[k] = std::numeric_limits<double>::quiet_NaN();
        py[k] = std::numeric_limits<double>::quiet_NaN();
    }
}

FlatBodies& flatBodies()
{
    thread_local FlatBodies flat;
    return flat;
}
