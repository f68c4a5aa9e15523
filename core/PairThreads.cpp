#include "PairThreads.h"

#include "PairTeam.h"

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace {

std::mutex teamMutex;
int chosenThreads = 0;
int fewestShared = kFewestSharedBodiesDefault;
// Made when a pass first needs it, so a program that keeps to one thread
// starts none.
std::shared_ptr<ThreadTeam> team;

int resolved(int threads)
{
    return threads == 0 ? processorCount() : std::clamp(threads, 1, kMostPairThreads);
}

} // namespace

int processorCount()
{
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return CPU_COUNT(&set);
    return std::max(1u, std::thread::hardware_concurrency());
}

int pairThreadsFromText(const char* text)
{
    if (text == nullptr)
        return 0;
    char* end = nullptr;
    errno = 0;
    const long threads = std::strtol(text, &end, 10);
    while (end != text && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // strtol also takes a sign, which a count of threads has no use for.
    const bool digitsFirst = std::isdigit(static_cast<unsigned char>(text[std::strspn(text, " \t")]));
    if (end == text || *end != '\0' || errno != 0 || !digitsFirst || threads < 1 || threads > kMostPairThreads)
        return 0;
    return static_cast<int>(threads);
}

void setPairThreads(int threads)
{
    std::shared_ptr<ThreadTeam> old;
    std::lock_guard<std::mutex> lock(teamMutex);
    if (resolved(threads) == resolved(chosenThreads)) {
        chosenThreads = threads;
        return;
    }
    chosenThreads = threads;
    // The old team's helpers leave once no pass holds it any more.
    old.swap(team);
}

int pairThreads()
{
    std::lock_guard<std::mutex> lock(teamMutex);
    return resolved(chosenThreads);
}

void setFewestSharedBodies(int bodies)
{
    std::lock_guard<std::mutex> lock(teamMutex);
    fewestShared = std::max(0, bodies);
}

int fewestSharedBodies()
{
    std::lock_guard<std::mutex> lock(teamMutex);
    return fewestShared;
}

std::shared_ptr<ThreadTeam> pairTeamFor(int bodies)
{
    std::lock_guard<std::mutex> lock(teamMutex);
    const int threads = resolved(chosenThreads);
    if (threads <= 1 || bodies < fewestShared)
        return nullptr;
    if (team == nullptr)
        team = std::make_shared<ThreadTeam>(threads);
    return team;
}
