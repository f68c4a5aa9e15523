#pragma once

#include <vector>

/// The world rectangle a view shows, as the projection stores it (floats).
struct VisibleRect {
    float left = 0, right = 0, bottom = 0, top = 0;
};

/// `viewSize` is the visible height; the width follows the w / h aspect of the
/// widget, and the rectangle is centred on (viewX, viewY). h must be positive.
VisibleRect visibleRectFor(double viewSize, double viewX, double viewY, int w, int h);

/// True when glOrtho can use the rectangle: finite edges of non-zero extent.
bool isProjectable(const VisibleRect& rect);

/// More lines than this in one direction means absurd view values; the frame
/// then goes without a grid rather than drawing them.
constexpr int kMaxGridLines = 4096;

/// Positions of the grid lines across [lo, hi] for spacing g. The first line
/// sits at the multiple of g nearest zero from lo (truncation toward zero) and
/// the count follows the extent alone, so the line nearest hi can be missing;
/// the picture has always looked that way. Empty when g is not positive and
/// finite or the count would exceed kMaxGridLines.
std::vector<float> gridLinePositions(float lo, float hi, double g);

/// The device pixel column (or row, from the bottom) that a grid line at
/// `position` lights, in a view showing `lo`..`hi` over `pixels` pixels: the
/// one its exact place falls in, reckoned in double from the projection's
/// float edges (on a pixel edge, the pixel below it). -1 when that is outside.
int gridLinePixel(float position, float lo, float hi, int pixels);

/// The view centre after a left drag of (dx, dy) widget pixels in a widget of
/// width x height: a drag across the whole width or height moves the centre
/// by one viewSize (the fractions in float, the rest in double, as the view
/// has always computed them). A widget without area leaves the centre.
struct ViewCentre {
    double x = 0, y = 0;
};
ViewCentre pannedCentre(double viewX, double viewY, double viewSize, float dx, float dy, int width, int height);

/// viewSize after a Shift drag of (dx, dy) widget pixels: scaled by
/// 1 + dy / height + dx / width, so right or down zooms out. A drag that would
/// leave the size zero, negative, infinite or NaN leaves it as it was.
double zoomedViewSize(double viewSize, float dx, float dy, int width, int height);

/// The point of the plane under widget pixel (px, py), y downwards, of a
/// widget of width x height showing `visible`; in float throughout. The
/// origin for a widget without area.
struct PlanePoint {
    float x = 0, y = 0;
};
PlanePoint pointUnderPixel(const VisibleRect& visible, float px, float py, int width, int height);

/// The point of the plane under widget point (px, py), y downwards, of a
/// widget of width x height showing viewSize high about (viewX, viewY); in
/// double, as the camera stores it. width and height must be positive.
struct ViewPoint {
    double x = 0, y = 0;
};
ViewPoint worldPointUnderPixel(double viewX, double viewY, double viewSize, double px, double py, int width,
                               int height);

/// How many of the unit circle's 360 one-degree steps a disc of `radiusPixels`
/// (device pixels) strides over between drawn vertices: the largest divisor k
/// of 360 for which the chord across k steps bows no more than kCircleSagitta
/// pixels away from the true circle, so fewer vertices draw the same picture.
/// 1, the full circle, for radii that need it and for values that are not
/// finite; 360 (a single point) for a radius too small to show a chord.
int circleStep(double radiusPixels);

/// The most a drawn circle's chord may stray from the true circle, in pixels.
constexpr double kCircleSagitta = 0.1;

/// The triangles (three corner indices each, counter-clockwise as the corners
/// are) that fill a convex polygon of `corners` corners, 0 to corners - 1 in
/// order: every other corner cut off as a small triangle, then the same on
/// the polygon of the corners left, until three remain. The same pixels as a
/// fan from one corner (GL fills each pixel of a triangulation once), but each
/// pixel block of a small disc meets a few triangles, not all of them, which is
/// what software OpenGL pays for. Empty for fewer than three corners.
std::vector<unsigned> convexPolygonTriangles(int corners);
