#pragma once

class World;

// The camera rules: how the World's view settings follow its bodies. The view's
// frame, the camera commands and the headless runner share them, and the time
// step follows viewSize, so a world runs alike in the window and without it.

/// Centres the view on the centre of mass and sizes it to the whole world.
void frameCenterOfMass(World& world);
/// Centres the view on the selected body and sizes it to the whole world, so
/// the other bodies stay in sight. False, with nothing changed, when no body
/// is selected.
bool frameSelectedBody(World& world);

/// True when the tracking mode moves the camera at every frame: the centre of
/// mass, or the selected body while one is selected. The user's zoom and pan
/// would be undone at once then.
bool cameraFollows(const World& world);

/// The factor of one zoom step: Zoom In divides viewSize by it, Zoom Out
/// multiplies, one notch of the mouse wheel does either.
constexpr double kZoomStep = 1.1;

/// Scales viewSize by `factor` about the world point (x, y): the point keeps
/// its place in the view, so the one under the pointer stays under it. A
/// factor or result that is not positive and finite changes nothing.
void zoomAbout(World& world, double factor, double x, double y);

/// What the view's animation step does to the camera: with kTrackCenterOfMass
/// it frames the centre of mass, with kTrackSelectedObject the selected body
/// (when one is selected); with any other mode nothing changes. Whatever runs
/// a world the way the window does calls this between updates.
void trackCamera(World& world);

/// The grid spacing a frame uses: never finer than a hundredth of the visible
/// height, so no zoom-out makes more than 101 horizontal lines.
double flooredGridWidth(double gridWidth, double viewSize);

/// What one frame of the view writes into the World: the camera of the
/// tracking mode, then the grid width raised to the floor the grid is drawn with.
void applyFrameToWorld(World& world);
