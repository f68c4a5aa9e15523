#pragma once

/// How many threads share the pair passes of World (gravity, the time scale of
/// the step and the contact tests) for the whole program. Every count gives the
/// same bits: each body's sums are added in the same order whichever thread
/// computes their terms.

/// Threads in all, the calling one included; 0 chooses one per processor (the
/// default) and 1 keeps every pass on the calling thread. Counts above
/// kMostPairThreads are taken as kMostPairThreads. Call it while no world updates.
void setPairThreads(int threads);
/// The threads the passes share, as chosen (0 resolved to the processors).
int pairThreads();
/// The processors this program may run on.
int processorCount();

constexpr int kMostPairThreads = 256;

/// The count a setting such as an environment variable asks for: a whole
/// number from 1 to kMostPairThreads, spaces around it allowed; 0 (one per
/// processor) for a null text and for anything else.
int pairThreadsFromText(const char* text);

/// Worlds of fewer bodies stay on the calling thread: below it the threads cost
/// more than they give. Tests lower it to share out small worlds; below the
/// default, the passes also cut worlds into pieces as small as they can be.
constexpr int kFewestSharedBodiesDefault = 300;
void setFewestSharedBodies(int bodies);
int fewestSharedBodies();
