#pragma once
// What the benchmark's process has used so far: processor time of all its
// threads, and its peak resident memory.
#include <sys/resource.h>

#include <ctime>

inline double processorSeconds()
{
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

inline long peakResidentKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
