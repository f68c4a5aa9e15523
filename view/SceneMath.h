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

/// The grid spacing a frame uses: never finer than a hundredth of the visible
/// height, so no zoom-out makes more than 101 horizontal lines.
double flooredGridWidth(double gridWidth, double viewSize);

/// More lines than this in one direction means absurd view values; the frame
/// then goes without a grid rather than drawing them.
constexpr int kMaxGridLines = 4096;

/// Positions of the grid lines across [lo, hi] for spacing g. The first line
/// sits at the multiple of g nearest zero from lo (truncation toward zero) and
/// the count follows the extent alone, so the line nearest hi can be missing;
/// the picture has always looked that way. Empty when g is not positive and
/// finite or the count would exceed kMaxGridLines.
std::vector<float> gridLinePositions(float lo, float hi, double g);
