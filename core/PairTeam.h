#pragma once

#include "ThreadTeam.h"

#include <memory>

/// The team that shares out the pair passes of a world of `bodies` bodies, or
/// null when the pass should run on the calling thread alone (one thread is
/// chosen, or the world is too small to gain). The pass holds on to it while it
/// runs, so that choosing another count meanwhile cannot pull it away.
std::shared_ptr<ThreadTeam> pairTeamFor(int bodies);
