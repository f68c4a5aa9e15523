#pragma once

// Whether the view shows future paths and how many updates ahead, remembered
// between runs where the other settings are (Settings.h); not in world files.

struct FuturePathsChoice {
    bool shown = false;
    long long steps = 300;
};

/// The stored choice; missing, malformed or out-of-range values give the
/// default (off, 300) or the nearest bound of 0 to 100000.
FuturePathsChoice readFuturePathsChoice();
void writeFuturePathsChoice(const FuturePathsChoice& choice);
