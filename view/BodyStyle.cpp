/*
 * Holds one table of looks, indexed by part, and the rules deciding which parts of a body are
 * drawn and how. A caller asks draws() for each part, fetches its colour, then brackets the GL
 * calls with begin() and end(). drawsAsPoint() supplies the asPoint flag that makes draws() swap
 * disc, outline and dot for a single point. Nothing here keeps state between calls except GL's
 * own.
 */
#include "BodyStyle.h"

#include "BitmapFont.h"
#include "Body.h"
#include "SceneMath.h"

#include <GL/gl.h>

#include <algorithm>

namespace BodyStyle {

namespace {

//                         alpha width stipple smooth bodyColour
constexpr Look kLooks[PartCount] = {
    /* Disc */         {0.5f, 1, false, true, true},
    /* Outline */      {1.0f, 3, false, true, true},
    /* Dot */          {1.0f, 5, false, true, true},
    /* Point */        {1.0f, 1, false, true, true},
    /* Velocity */     {1.0f, 3, false, true, true},
    /* Acceleration */ {1.0f, 3, true, true, true},
    /* CrossHair */    {1.0f, 1, false, false, true},
    /* Label */        {1.0f, 1, false, true, false},
};

} // namespace

const Look& look(Part part)
{
    return kLooks[part];
}

std::u32string labelText(const char* name)
{
    std::u32string text = BitmapFont::decodeName(name);
    // The ellipsis takes the last allowed place, so a cut label is exactly kLongestLabel
    // characters long.
    if (text.size() > kLongestLabel) {
        text.resize(kLongestLabel - 1);
        text += U'\u2026';
    }
    return text;
}

bool draws(const Body& body, Part part, int selectedId, Labels labels, bool asPoint)
{
    switch (part) {
    case Disc:
    case Outline:
        return body.radius > 0 && !asPoint;
    case Dot:
        return !asPoint;
    case Point:
        return asPoint;
    case Velocity:
    case Acceleration:
        return body.drawVector;
    case CrossHair:
        return body.id == selectedId;
    case Label:
        return body.name[0] != '\0'
            && (labels == Labels::All || (labels == Labels::Selected && body.id == selectedId));
    default:
        return true;
    }
}

bool drawsAsPoint(const Body& body, double radiusPixels, int bodyCount, int selectedId)
{
    // The negated comparison makes a NaN radius count as a point too.
    return bodyCount > kFewBodies && body.id != selectedId && !(radiusPixels >= kPointRadiusPixels);
}

bool mayReach(const Body& body, double x, double y, double radiusPixels, bool labelled, const PixelBox& area,
              int selectedId, double pixelRatio)
{
    // The cross-hair spans the view, and vectors reach as far as they are long.
    if (body.id == selectedId || body.drawVector)
        return true;
    const auto meets = [&area](double x0, double y0, double x1, double y1) {
        return x0 <= area.x1 && x1 >= area.x0 && y0 <= area.y1 && y1 >= area.y0;
    };
    // Half the widest line and the dot, with their antialiased fringes.
    const double reach = std::max(0.0, radiusPixels) + 4;
    // NaN positions fail every test: such a body is kept, as it may be anywhere.
    if (!(x == x && y == y) || meets(x - reach, y - reach, x + reach, y + reach))
        return true;
    // Wider and taller than the longest label of the label font.
    const double r = std::max(1.0, pixelRatio);
    // The label runs right and up from its anchor, so the box is lopsided: at pixelRatio 2 it
    // starts 4 pixels left and 16 below, and ends 48 above.
    return labelled && meets(x - 2 * r, y - 8 * r, x + 16.0 * kLongestLabel * r, y + 24 * r);
}

void begin(Part part)
{
    // Sets only what differs from the resting state of line width 1, stippling off and smoothing
    // on, so that state must hold on entry.
    const Look& l = kLooks[part];
    if (part == Dot || part == Point)
        glPointSize(l.width);
    else if (l.width != 1)
        glLineWidth(l.width);
    if (l.stipple)
        glEnable(GL_LINE_STIPPLE);
    if (!l.smooth)
        glDisable(GL_LINE_SMOOTH);
}

void end(Part part)
{
    // The point size is left as it is, because begin() sets it for both Dot and Point.
    const Look& l = kLooks[part];
    if (part != Dot && part != Point && l.width != 1)
        glLineWidth(1);
    if (l.stipple)
        glDisable(GL_LINE_STIPPLE);
    if (!l.smooth)
        glEnable(GL_LINE_SMOOTH);
}

void colour(const Body& body, Part part, float rgba[4])
{
    const Look& l = kLooks[part];
    rgba[0] = l.bodyColour ? body.colorR : 0;
    rgba[1] = l.bodyColour ? body.colorG : 0;
    rgba[2] = l.bodyColour ? body.colorB : 0;
    rgba[3] = l.alpha;
}

int discStep(double radius, float bottom, float top, int pixelHeight)
{
    // Converts the radius to pixels: radius 2 in a view from -10 to 10, 600 pixels high, gives 60.
    return circleStep(radius * pixelHeight / (static_cast<double>(top) - bottom));
}

int circleVertexCount(int step)
{
    // Step 10 gives 37 vertices, the last at index 360. A step that does not divide 360 stops
    // short of that index, and zero would divide by zero.
    return 360 / step + 1;
}

} // namespace BodyStyle
