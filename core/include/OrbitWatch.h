#pragma once

#include "SweptAreas.h"

class World;

/// Watches the selected body go round its primary during runs: the wedges it
/// sweeps (SweptAreas) and its completed turns, for Kepler's second and third
/// laws. Both start again at the start of a run, at a change of the selection
/// or of its primary, and when the world's time goes back (an undone run).
/// Call follow() as often as liked: a moment already seen adds nothing. Costs
/// one pass over the bodies (the primary), none over the pairs.
class OrbitWatch {
public:
    /// Looks at `world` as it is now; `running` tells whether the clock runs.
    void follow(const World& world, bool running);
    void clear();

    const SweptAreas& sweptAreas() const { return areas; }
    /// The body and primary watched; 0 when none.
    int bodyId() const { return watchedBody; }
    int primaryId() const { return watchedPrimary; }
    /// Turns completed about the primary since the watch started.
    long long completedTurns() const { return turns; }
    /// Their mean length in time; NaN before the first.
    double meanPeriod() const;

private:
    void restart(const World& world, int body, int primary, bool running);
    void addTurnAngle(double time, double angle);

    int watchedBody = 0;
    int watchedPrimary = 0;
    bool wasRunning = false;
    bool sampled = false;
    double lastTime = 0.0;
    Vector lastOffset;
    double startTime = 0.0;
    // Angle turned since the start (signed), and the time of the last whole turn.
    double angle = 0.0;
    long long turns = 0;
    double lastTurnTime = 0.0;
    SweptAreas areas;
};
