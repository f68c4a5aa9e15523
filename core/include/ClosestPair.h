#pragma once

class Body;
class World;

/// Two alive bodies and the distance between their centres.
struct ClosestPair {
    const Body* a = nullptr; ///< the one nearer the head of the list
    const Body* b = nullptr;
    double distance = 0.0;
};

/// The two alive bodies whose centres are nearest each other; ties to the pair
/// met first in list order, NaN positions passed over. Both null with fewer
/// than two such bodies. Walks all pairs: for a message, not for every update.
ClosestPair closestPair(const World& world);
