#include "SceneMath.h"

#include <cmath>

VisibleRect visibleRectFor(double viewSize, double viewX, double viewY, int w, int h)
{
    const double dw = w;
    const double dh = h;
    VisibleRect rect;
    rect.left = static_cast<float>(viewSize * (-0.5) * dw / dh + viewX);
    rect.right = static_cast<float>(dw * (viewSize * 0.5) / dh + viewX);
    rect.bottom = static_cast<float>(-0.5 * viewSize + viewY);
    rect.top = static_cast<float>(0.5 * viewSize + viewY);
    return rect;
}

bool isProjectable(const VisibleRect& rect)
{
    return std::isfinite(rect.left) && std::isfinite(rect.right) && std::isfinite(rect.bottom)
        && std::isfinite(rect.top) && rect.left != rect.right && rect.bottom != rect.top;
}

double flooredGridWidth(double gridWidth, double viewSize)
{
    return gridWidth < viewSize / 100 ? viewSize / 100 : gridWidth;
}

std::vector<float> gridLinePositions(float lo, float hi, double g)
{
    std::vector<float> lines;
    if (!(g > 0) || !std::isfinite(g))
        return lines;
    const float extent = hi - lo;
    const double steps = std::trunc(extent / g);
    const double firstIndex = std::trunc(lo / g);
    // Written to reject NaN too; a mirrored view (negative size) has a negative count.
    if (!(steps >= 0 && steps < kMaxGridLines) || !std::isfinite(firstIndex))
        return lines;
    const int n = static_cast<int>(steps);
    const float start = static_cast<float>(firstIndex * g);
    for (int i = 0; i <= n; ++i)
        lines.push_back(static_cast<float>(i * g + start));
    return lines;
}
