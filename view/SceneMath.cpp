/*
 * Converts between widget pixels and world coordinates, works out the camera after a drag, places
 * grid lines and chooses the vertices of discs and polygons. The functions keep no changing state,
 * so they can be called in any order. visibleRectFor() rounds the camera's doubles to float edges,
 * and pointUnderPixel() computes from such edges, whereas worldPointUnderPixel() stays with the
 * doubles.
 */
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
    // Edges can coincide through rounding alone: floats near 1e9 lie 64 apart, so a view 1 unit
    // high centred there has equal top and bottom.
    return std::isfinite(rect.left) && std::isfinite(rect.right) && std::isfinite(rect.bottom)
        && std::isfinite(rect.top) && rect.left != rect.right && rect.bottom != rect.top;
}

std::vector<float> gridLinePositions(float lo, float hi, double g)
{
    std::vector<float> lines;
    if (!(g > 0) || !std::isfinite(g))
        return lines;
    const float extent = hi - lo;
    // For lo = -2.5, hi = 2.5 and g = 1, steps is 5 and firstIndex is -2, which gives six lines
    // from -2 to 3, the last one beyond hi.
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

int gridLinePixel(float position, float lo, float hi, int pixels)
{
    const double at = (static_cast<double>(position) - lo) / (static_cast<double>(hi) - lo) * pixels;
    // Negated so that NaN, as from an empty range, is rejected too. With 0 to 10 over 100 pixels,
    // position 5 gives 50 and so pixel 49, 5.05 gives pixel 50, and a line exactly on lo gives -1.
    if (!(at > 0 && at <= pixels))
        return -1;
    return static_cast<int>(std::ceil(at)) - 1;
}

ViewCentre pannedCentre(double viewX, double viewY, double viewSize, float dx, float dy, int width, int height)
{
    ViewCentre centre{viewX, viewY};
    if (width <= 0 || height <= 0)
        return centre;
    const float fx = dx / static_cast<float>(width);
    const float fy = dy / static_cast<float>(height);
    // The centre moves against the drag, so the scene follows the pointer; y has the opposite sign
    // because widget y runs downwards. Dragging 200 pixels right in a width of 400 at viewSize 10
    // lowers x by 5.
    centre.x = viewX - static_cast<double>(fx) * viewSize;
    centre.y = static_cast<double>(fy) * viewSize + viewY;
    return centre;
}

double zoomedViewSize(double viewSize, float dx, float dy, int width, int height)
{
    if (width <= 0 || height <= 0)
        return viewSize;
    const float fx = dx / static_cast<float>(width);
    const float fy = dy / static_cast<float>(height);
    const double zoomed = (static_cast<double>(fy) + 1.0 + static_cast<double>(fx)) * viewSize;
    // One quick drag up or left can take the factor to zero or below; the
    // view would then show nothing, or the world mirrored.
    if (!(zoomed > 0) || !std::isfinite(zoomed))
        return viewSize;
    return zoomed;
}

PlanePoint pointUnderPixel(const VisibleRect& visible, float px, float py, int width, int height)
{
    PlanePoint p;
    if (width <= 0 || height <= 0)
        return p;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    p.x = visible.left + px / w * (visible.right - visible.left);
    p.y = visible.bottom + (h - py) / h * (visible.top - visible.bottom);
    return p;
}

ViewPoint worldPointUnderPixel(double viewX, double viewY, double viewSize, double px, double py, int width,
                               int height)
{
    // One scale serves both axes, since the visible width follows the widget's aspect.
    const double unitsPerPixel = viewSize / height;
    return {viewX + (px - width / 2.0) * unitsPerPixel, viewY + (height / 2.0 - py) * unitsPerPixel};
}

int circleStep(double radiusPixels)
{
    // Largest first, so the first stride that passes is the longest. Each divides 360, so the
    // strides close the circle exactly.
    static const int divisors[] = {360, 180, 120, 90, 72, 60, 45, 40, 36, 30, 24, 20,
                                   18,  15,  12,  10, 9,  8,  6,  5,  4,  3,  2};
    const double r = std::fabs(radiusPixels);
    if (!std::isfinite(r))
        return 1;
    for (int k : divisors) {
        // A chord across k one-degree steps bows r (1 - cos(k / 2 degrees)) inwards.
        const double sagitta = r * (1 - std::cos(k * M_PI / 360));
        if (sagitta <= kCircleSagitta)
            return k;
    }
    return 1;
}

std::vector<unsigned> convexPolygonTriangles(int corners)
{
    std::vector<unsigned> triangles;
    if (corners < 3)
        return triangles;
    triangles.reserve(static_cast<size_t>(corners - 2) * 3);
    std::vector<unsigned> left(static_cast<size_t>(corners)), next;
    for (int i = 0; i < corners; ++i)
        left[static_cast<size_t>(i)] = static_cast<unsigned>(i);
    // A hexagon loses (0,1,2), (2,3,4) and (4,5,0), and the remaining 0, 2, 4 form the fourth
    // triangle. With an odd count the last corner has no odd neighbour after it and is simply
    // kept.
    while (left.size() > 3) {
        // Cut off every odd corner with its two neighbours; keep the even ones.
        const size_t n = left.size();
        next.clear();
        for (size_t i = 0; i < n; i += 2) {
            next.push_back(left[i]);
            if (i + 1 < n)
                triangles.insert(triangles.end(), {left[i], left[i + 1], left[(i + 2) % n]});
        }
        left.swap(next);
    }
    // Four corners go in two cuts and leave two.
    if (left.size() == 3)
        triangles.insert(triangles.end(), left.begin(), left.end());
    return triangles;
}
