#include "StopSignals.h"

volatile std::sig_atomic_t stopSignal = 0;

namespace {

void noteStop(int signal)
{
    stopSignal = signal;
}

} // namespace

void catchStopSignals()
{
    struct sigaction action = {};
    action.sa_handler = noteStop;
    sigemptyset(&action.sa_mask);
    // The handler goes after the first signal: a second Ctrl+C ends the
    // process at once, for a user who will not wait for the files.
    action.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
