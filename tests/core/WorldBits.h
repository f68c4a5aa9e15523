/*
 * Compares two worlds field by field and names the first place where they part, so that a failing
 * test says where to look. firstDifference goes from the world's scalars to the bodies in list
 * order and then to the trace segments, and returns at the first mismatch. The sameBits overloads
 * do the comparing, the one for vectors by way of the one for doubles. A field counts only if it
 * is listed here, so a new field of Body must be added to take part.
 */
#pragma once
// Worlds compared bit for bit, for the tests that hold two ways of computing
// an update to the same result.

#include "World.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>

// NaN matches NaN: which operand's NaN an instruction passes on, and so its
// sign, is no result of the program's.
inline bool sameBits(double a, double b)
{
    // Comparing bytes tells 0.0 from -0.0, which == would take as equal.
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool sameBits(float a, float b)
{
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

inline bool sameBits(const Vector& a, const Vector& b)
{
    return sameBits(a.x, b.x) && sameBits(a.y, b.y) && sameBits(a.z, b.z);
}

// The first field in which the worlds differ, or "" when they agree bit for bit.
inline std::string firstDifference(const World& expected, const World& actual)
{
    if (!sameBits(expected.elapsedTime, actual.elapsedTime))
        return "elapsedTime";
    if (!sameBits(expected.timeStep, actual.timeStep))
        return "timeStep";
    if (!sameBits(expected.energyAfterUpdate, actual.energyAfterUpdate))
        return "energyAfterUpdate";
    if (expected.bodies->getElements() != actual.bodies->getElements())
        return "number of bodies";
    // The counts were found equal above, so a is not null while e is not. Bodies are paired by
    // their place in the list, so the same bodies in another order count as a difference.
    const ListNode* e = expected.bodies->getHead();
    const ListNode* a = actual.bodies->getHead();
    for (int k = 0; e != nullptr; ++k, e = e->next, a = a->next) {
        const Body& x = *bodyOf(e);
        const Body& y = *bodyOf(a);
        const std::string at = " of body " + std::to_string(k);
        // A mismatch is reported by its index in this table: 0 is position, 5 worldForce, 6 to 9
        // the rkVelocity fields, 14 startPosition. Reordering the rows changes what the messages
        // mean.
        const std::pair<const Vector*, const Vector*> vectors[] = {
            {&x.position, &y.position}, {&x.velocity, &y.velocity}, {&x.lastPosition, &y.lastPosition},
            {&x.acceleration, &y.acceleration}, {&x.force, &y.force}, {&x.worldForce, &y.worldForce},
            {&x.rkVelocity1, &y.rkVelocity1}, {&x.rkVelocity2, &y.rkVelocity2},
            {&x.rkVelocity3, &y.rkVelocity3}, {&x.rkVelocity4, &y.rkVelocity4},
            {&x.rkAcceleration1, &y.rkAcceleration1}, {&x.rkAcceleration2, &y.rkAcceleration2},
            {&x.rkAcceleration3, &y.rkAcceleration3}, {&x.rkAcceleration4, &y.rkAcceleration4},
            {&x.startPosition, &y.startPosition}, {&x.startVelocity, &y.startVelocity},
            {&x.eulerPosition, &y.eulerPosition}, {&x.eulerVelocity, &y.eulerVelocity},
            {&x.eulerAcceleration, &y.eulerAcceleration},
        };
        for (std::size_t v = 0; v < std::size(vectors); ++v) {
            if (!sameBits(*vectors[v].first, *vectors[v].second))
                return "vector " + std::to_string(v) + at;
        }
        if (!sameBits(x.radius, y.radius) || !sameBits(x.mass, y.mass))
            return "radius or mass" + at;
        if (!sameBits(x.colorR, y.colorR) || !sameBits(x.colorG, y.colorG) || !sameBits(x.colorB, y.colorB))
            return "colour" + at;
        if (std::strcmp(x.name, y.name) != 0 || x.id != y.id || x.alive != y.alive)
            return "name, id or alive flag" + at;
    }
    // This check must come before the walk below, which steps through both lists but tests only e
    // for the end.
    if (expected.traces->getElements() != actual.traces->getElements())
        return "number of trace segments";
    e = expected.traces->getHead();
    a = actual.traces->getHead();
    for (int k = 0; e != nullptr; ++k, e = e->next, a = a->next) {
        const HistorySegment& x = *segmentOf(e);
        const HistorySegment& y = *segmentOf(a);
        if (!sameBits(x.start, y.start) || !sameBits(x.end, y.end) || !sameBits(x.colorR, y.colorR)
            || !sameBits(x.colorG, y.colorG) || !sameBits(x.colorB, y.colorB))
            return "trace segment " + std::to_string(k);
    }
    return "";
}
