#pragma once

class World;

/// The world's energy as the panel shows it: World::getEnergy(), kept for the
/// bodies' positions, velocities and masses, G and the opening angle it was
/// measured for, so that a refresh that changed none of them (a selection, a
/// keystroke) does not sum 100,000 bodies' gravity again.
double shownEnergy(const World& world);

/// Takes World::energyAfterUpdate as the energy of the bodies as the last
/// update left them: the refresh of a running clock then shows it without a
/// pass of its own over the pairs. Call right after updates, before anything
/// else changes the bodies.
void energyOfLastUpdateKnown(const World& world);
