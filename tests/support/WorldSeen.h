#pragma once
// What a world shows of itself, as bits: the tests that put worlds back or
// bring back moments compare these.

#include "HistorySegment.h"
#include "World.h"
#include "WorldState.h"
#include "WorldText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

/// Every trace segment of the world, as bits.
inline std::vector<TracePiece> tracePieces(const World& world)
{
    std::vector<TracePiece> pieces;
    for (ListNode* node = world.traces->getHead(); node != nullptr; node = node->next) {
        const HistorySegment& s = *segmentOf(node);
        TracePiece piece;
        std::memset(&piece, 0, sizeof piece);
        piece.start[0] = s.start.x;
        piece.start[1] = s.start.y;
        piece.end[0] = s.end.x;
        piece.end[1] = s.end.y;
        piece.colorR = s.colorR;
        piece.colorG = s.colorG;
        piece.colorB = s.colorB;
        pieces.push_back(piece);
    }
    return pieces;
}

inline bool samePieces(const std::vector<TracePiece>& a, const std::vector<TracePiece>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(TracePiece)) == 0);
}

/// The world's file text, its trace lines and what it does next (the settings
/// the file leaves out).
struct Seen {
    std::string text;
    std::vector<TracePiece> traces;
    double elapsedTime;
    double energyAfterUpdate;
    int nextId;

    explicit Seen(const World& world)
        : text(worldText(world)), traces(tracePieces(world)), elapsedTime(world.elapsedTime),
          energyAfterUpdate(world.energyAfterUpdate), nextId(world.nextId)
    {
    }
};

inline void expectSeen(const World& world, const Seen& seen)
{
    EXPECT_EQ(worldText(world), seen.text);
    EXPECT_TRUE(samePieces(tracePieces(world), seen.traces));
    EXPECT_EQ(std::memcmp(&world.elapsedTime, &seen.elapsedTime, sizeof(double)), 0);
    EXPECT_EQ(std::memcmp(&world.energyAfterUpdate, &seen.energyAfterUpdate, sizeof(double)), 0);
    EXPECT_EQ(world.nextId, seen.nextId);
}
