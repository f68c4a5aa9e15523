#pragma once

/// Exit codes of orbitelle-run, as --help lists them.
constexpr int kExitDone = 0;
constexpr int kExitUnreadableWorld = 1;
constexpr int kExitBadCommandLine = 2;
constexpr int kExitUnwritableOutput = 3;
constexpr int kExitTimeStands = 4;
/// 128 + the signal's number, as shells report a program a signal ended.
constexpr int kExitInterrupted = 130;
constexpr int kExitTerminated = 143;
