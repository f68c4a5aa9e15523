#pragma once

#include <cstddef>

// How much memory the timeline may keep, where the other settings are
// (Settings.h), as "budgetMegabytes" in the group "timeline". There is no
// dialog for it: a user who wants more or less writes it there.

constexpr long long kTimelineMegabytes = 256;
constexpr long long kLeastTimelineMegabytes = 16;
constexpr long long kMostTimelineMegabytes = 65536;

/// The stored budget in bytes; missing or malformed gives 256 MB, a number out
/// of range the nearest of 16 MB and 64 GB.
std::size_t readTimelineBudget();
