#pragma once

#include <cstdint>

class World;

/// A hash of everything a frame of the scene view shows: the view settings,
/// the selection, every body's drawn fields and the ends of the trace list
/// (traces only grow at the tail, lose their head to the bound, or go
/// altogether). Equal fingerprints mean the frame on screen is still right,
/// so the view need not draw it again.
std::uint64_t sceneFingerprint(const World& world);
