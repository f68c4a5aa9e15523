#pragma once

#include <cstddef>
#include <string>

class Body;

/// How a body shows: its parts in drawing order and what each looks like. The
/// frame's batches, the body-by-body drawing and the pick all draw from this
/// one description, so they cannot drift apart.
namespace BodyStyle {

/// A body's parts in the order they are painted. A Point stands for the
/// disc, outline and dot of a body too small to show them (drawsAsPoint).
enum Part { Disc, Outline, Dot, Point, Velocity, Acceleration, CrossHair, Label, PartCount };

struct Look {
    /// Alpha of the body's colour; labels are black.
    float alpha;
    /// Line width, or point size for the dot, in pixels.
    float width;
    bool stipple;
    bool smooth;
    bool bodyColour;
};

const Look& look(Part part);

/// The longest label, in characters: a merged body's name holds the names of
/// all it swallowed and would run across the view.
constexpr std::size_t kLongestLabel = 32;
/// What the label of a body named `name` shows: the name's characters
/// (BitmapFont::decodeName), a longer one cut to its first kLongestLabel - 1
/// and "…". The name itself stays whole.
std::u32string labelText(const char* name);

/// Which bodies show their names: all (a thousand labels are a black smear),
/// the selected one only, or none. In the order of the View dock's choice.
enum class Labels { All, Selected, None };

/// Whether `body` draws `part` in a frame where `selectedId` is selected,
/// `labels` says which names show and `asPoint` whether the body is a Point.
bool draws(const Body& body, Part part, int selectedId, Labels labels = Labels::All, bool asPoint = false);

/// Up to this many bodies every body shows every part; a world of more shows
/// them in less detail, so that a frame of 100,000 stays quick and readable:
/// bodies smaller than a pixel are points, and labels only show where no
/// other label shows already (LabelRoom).
constexpr int kFewBodies = 1000;
/// Below this radius in pixels a body of a world of many is drawn as a point.
constexpr double kPointRadiusPixels = 0.5;

/// Whether `body`, whose disc is `radiusPixels` in radius on screen, is drawn
/// as a Point in a world of `bodyCount` bodies. The selected body never is.
bool drawsAsPoint(const Body& body, double radiusPixels, int bodyCount, int selectedId);

/// A rectangle of device pixels, x0..x1 by y0..y1, rows counted from the bottom.
struct PixelBox {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
/// Whether any part of `body`, centred on pixel (x, y) with a disc of
/// `radiusPixels`, may paint in `area`, its label too when `labelled` (cut
/// at `pixelRatio`): a generous bound, for a pick to skip the bodies far from
/// the pointer.
bool mayReach(const Body& body, double x, double y, double radiusPixels, bool labelled, const PixelBox& area,
              int selectedId, double pixelRatio = 1.0);

/// Sets the part's width, stippling and smoothing; end() puts back the frame's
/// usual state (width 1, stippling off, smoothing on). Needs a current context.
void begin(Part part);
void end(Part part);

/// The part's colour for `body`, r, g, b, a.
void colour(const Body& body, Part part, float rgba[4]);

/// The stride through the unit circle's vertices for a disc of `radius` world
/// units in a view showing bottom..top over `pixelHeight` device pixels
/// (circleStep of its radius in pixels).
int discStep(double radius, float bottom, float top, int pixelHeight);
/// Vertices a disc drawn with stride `step` uses: every step-th of the unit
/// circle's 361, the last equal to the first.
int circleVertexCount(int step);

} // namespace BodyStyle
