/*
 * Keeps a grid of cells over the viewport, one byte each, in which labels claim their room.
 * start() sizes and empties it for a frame; after that cellsOf() clips pixel rectangles to cell
 * spans, which isFree() tests and mark() fills.
 */
#include "LabelRoom.h"

#include <algorithm>
#include <cmath>

void LabelRoom::start(int pixelWidth, int pixelHeight)
{
    // Rounds up so that a partly covered cell counts: 10 pixels give 3 columns.
    columns = std::max(1, (pixelWidth + kCellPixels - 1) / kCellPixels);
    rows = std::max(1, (pixelHeight + kCellPixels - 1) / kCellPixels);
    taken.assign(static_cast<size_t>(columns) * rows, 0);
}

LabelRoom::Span LabelRoom::cellsOf(double x0, double y0, double x1, double y1) const
{
    // NaN and huge coordinates fail these tests and leave the span empty.
    if (!(x1 >= 0 && y1 >= 0 && x0 < columns * kCellPixels && y0 < rows * kCellPixels))
        return Span{};
    Span s;
    s.x0 = static_cast<int>(std::max(0.0, x0) / kCellPixels);
    s.y0 = static_cast<int>(std::max(0.0, y0) / kCellPixels);
    // The cap at 1e9 keeps the cast within int's range. Pixels 3 to 9 span cells 0 to 2.
    s.x1 = std::min(columns - 1, static_cast<int>(std::min(x1, 1e9) / kCellPixels));
    s.y1 = std::min(rows - 1, static_cast<int>(std::min(y1, 1e9) / kCellPixels));
    return s;
}

bool LabelRoom::isFree(const Span& s) const
{
    for (int y = s.y0; y <= s.y1; ++y)
        for (int x = s.x0; x <= s.x1; ++x)
            if (taken[static_cast<size_t>(y) * columns + x])
                return false;
    return true;
}

void LabelRoom::mark(const Span& s)
{
    for (int y = s.y0; y <= s.y1; ++y)
        std::fill_n(taken.begin() + static_cast<long>(y) * columns + s.x0, s.x1 - s.x0 + 1, 1);
}

bool LabelRoom::freeAt(double x, double y) const
{
    const Span s = cellsOf(x, y, x, y);
    // An empty span would pass isFree(), so it is ruled out first.
    return s.x0 <= s.x1 && s.y0 <= s.y1 && isFree(s);
}

bool LabelRoom::take(double x0, double y0, double x1, double y1)
{
    // A rectangle wholly off the view gives an empty span, so it succeeds and marks nothing.
    const Span s = cellsOf(x0, y0, x1, y1);
    if (!isFree(s))
        return false;
    mark(s);
    return true;
}

void LabelRoom::takeAnyway(double x0, double y0, double x1, double y1)
{
    mark(cellsOf(x0, y0, x1, y1));
}
