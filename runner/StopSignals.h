#pragma once

#include <csignal>

/// The number of the first SIGINT or SIGTERM received, or 0.
extern volatile std::sig_atomic_t stopSignal;

/// From now on SIGINT and SIGTERM set stopSignal instead of ending the
/// process; a second one ends it as usual.
void catchStopSignals();
