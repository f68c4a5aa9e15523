#pragma once

#include "ListNode.h"
#include "ListStorable.h"
#include "Vector.h"

#include <cstdint>

/// One straight coloured piece of a body's trace line.
class HistorySegment : public ListStorable {
public:
    HistorySegment() = default;
    ~HistorySegment() override = default;

    Vector start;
    Vector end;
    // Whoever records a segment sets its colour; zero only keeps it defined.
    float colorR = 0.0f;
    float colorG = 0.0f;
    float colorB = 0.0f;
    /// The update that recorded it, as World::moments numbers it (0: none);
    /// a moving frame of the view looks up where it stood then. Not kept in files.
    std::uint32_t moment = 0;
};

/// The segment a node of a trace list holds.
inline HistorySegment* segmentOf(const ListNode* node)
{
    return static_cast<HistorySegment*>(node->getData());
}
