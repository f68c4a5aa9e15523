#pragma once

#include "SceneMath.h"
#include "ViewFrame.h"

class World;

/// How far from a drawn disc a click still selects its body, in widget pixels.
constexpr double kForgivingClickPixels = 6;

/// The id of the alive body whose disc (its radius in pixels, at least its
/// centre) lies nearest the widget pixel (px, py) of a widget of width x
/// height showing `visible`, when no more than `reach` pixels away; 0 when
/// none is. Of bodies equally near, the one drawn on top (later in the list)
/// wins. Measured from the pixel's centre; independent of how discs are drawn.
/// Bodies are where `toPlane` draws them (the view's frame).
int nearestDrawnBody(const World& world, const VisibleRect& visible, int width, int height, int px, int py,
                     double reach = kForgivingClickPixels, const PlaneMap& toPlane = PlaneMap());
