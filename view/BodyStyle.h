#pragma once

#include <cstddef>
#include <string>

class Body;

/// How a body shows: its parts in drawing order and what each looks like. The
/// frame's batches, the body-by-body drawing and the pick all draw from this
/// one description, so they cannot drift apart.
namespace BodyStyle {

/// A body's parts in the order they are painted.
enum Part { Disc, Outline, Dot, Velocity, Acceleration, CrossHair, Label, PartCount };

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

/// Whether `body` draws `part` in a frame where `selectedId` is selected and
/// `labels` says which names show.
bool draws(const Body& body, Part part, int selectedId, Labels labels = Labels::All);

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
