#pragma once

class World;

/// What decides a world's next updates besides its state (WorldState): the
/// camera, whose view size bounds the time step and which the tracking mode
/// moves after every tick, the selection that mode may follow, and the speed,
/// which says how many updates a tick makes before its frame. A run is
/// repeated bit for bit from a state only with these as they were.
struct ClockInputs {
    double viewX = 0.0;
    double viewY = 0.0;
    double viewSize = 0.0;
    double gridWidth = 0.0;
    int trackMode = 0;
    int selectedId = 0;
    double simSpeed = 0.0;

    static ClockInputs of(const World& world);
    void applyTo(World& world) const;

    /// True when every field holds the same bits.
    bool sameAs(const ClockInputs& other) const;
    /// True when both show the user's same choices: tracking, selection and
    /// speed, and, while the camera stays where the user put it, the camera and
    /// the grid the view draws. A tracking camera is left out: the view moves
    /// it on its own whenever it draws.
    bool sameChoices(const ClockInputs& other) const;
};
