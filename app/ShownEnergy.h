#pragma once

class World;

/// The world's energy as the panel shows it: World::getEnergy(), kept for the
/// bodies' positions, velocities and masses, G and the opening angle it was
/// measured for, so that a refresh that changed none of them (a selection, a
/// keystroke) does not sum 100,000 bodies' gravity again.
double shownEnergy(const World& world);
