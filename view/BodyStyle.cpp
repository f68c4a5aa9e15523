#include "BodyStyle.h"

#include "BitmapFont.h"
#include "Body.h"
#include "SceneMath.h"

#include <GL/gl.h>

namespace BodyStyle {

namespace {

//                         alpha width stipple smooth bodyColour
constexpr Look kLooks[PartCount] = {
    /* Disc */         {0.5f, 1, false, true, true},
    /* Outline */      {1.0f, 3, false, true, true},
    /* Dot */          {1.0f, 5, false, true, true},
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
    if (text.size() > kLongestLabel) {
        text.resize(kLongestLabel - 1);
        text += U'\u2026';
    }
    return text;
}

bool draws(const Body& body, Part part, int selectedId, Labels labels)
{
    switch (part) {
    case Disc:
    case Outline:
        return body.radius > 0;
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

void begin(Part part)
{
    const Look& l = kLooks[part];
    if (part == Dot)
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
    const Look& l = kLooks[part];
    if (part != Dot && l.width != 1)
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
    return circleStep(radius * pixelHeight / (static_cast<double>(top) - bottom));
}

int circleVertexCount(int step)
{
    return 360 / step + 1;
}

} // namespace BodyStyle
