#pragma once

class World;

/// What the view's animation step does to the camera: with kTrackCenterOfMass
/// it centres on the centre of mass, with kTrackSelectedObject on the selected
/// body (when one is selected), and sizes the view to the whole world; with any
/// other mode nothing changes. The time step follows viewSize, so whatever runs
/// a world the way the window does calls this between updates.
void trackCamera(World& world);

/// What one frame of the view writes into the World: the camera of the
/// tracking mode, then the grid width raised to the floor the grid is drawn with.
void applyFrameToWorld(World& world);
