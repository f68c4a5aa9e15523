#pragma once

#include "FlatBodies.h"
#include "PairKernels.h"
#include "ThreadTeam.h"

/// The pair passes over gathered bodies shared out among the threads of a team,
/// each with the bits of its one-thread kernel: the work is cut into pieces,
/// each thread takes the next piece (ThreadTeam::share), so whichever threads
/// take part, each piece is done once.

/// Rows in a piece of the contact and time-scale passes, and in a step of a
/// gravity part: a multiple of every kernel's width.
constexpr int kSharedRows = 32;

/// kernels.gravity over the team. The pair triangle is cut by columns into
/// parts; each part adds its columns' forces in arrays of its own, rows in
/// order, and takes each row's sum from the part before once that part has
/// passed the row, so that every body gets the forces of the rows above it in
/// row order, and its own row's after them in column order, as in the
/// one-thread pass. The threads wait only where a part catches up with the one
/// before.
void shareGravity(ThreadTeam& team, const PairKernels& kernels, FlatBodies& flat, double g);

/// kernels.stepBounds over the team: the least of the blocks' least values,
/// which is the least of all pairs whichever block found it.
void shareStepBounds(ThreadTeam& team, const PairKernels& kernels, FlatBodies& flat, double g,
    double* leastTimeRatio, double* leastFallTime);

/// flat.firstHit[i] := kernels.firstContact(i, i + 1, ...) for every body
/// (-1 for the dead and for those that touch nothing), over the team.
void shareFirstContacts(ThreadTeam& team, const PairKernels& kernels, FlatBodies& flat);
