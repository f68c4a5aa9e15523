#pragma once

#include "Body.h"
#include "LinkedList.h"

/// Deep copies of a body list for the adaptive step, made from the bodies of
/// copies it threw away: giving a world's worth of memory back to the system at
/// every update and faulting it in again cost more than the pair loops of a few
/// hundred bodies. The pool is per thread, so worlds stepped on different
/// threads share nothing.

/// A deep copy of a body list, in order.
LinkedList* copyBodies(const LinkedList* list);

/// Deletes a body list that a step set aside; its bodies serve the next copies
/// of `kept`, the list the world goes on with.
void discardBodies(LinkedList* list, const LinkedList* kept);
