/*
 * Picks a body by walking the whole list and measuring, in widget pixels, the gap from the clicked
 * pixel's centre to each disc's edge.
 */
#include "NearestBody.h"

#include "World.h"

#include <cmath>

int nearestDrawnBody(const World& world, const VisibleRect& visible, int width, int height, int px, int py,
                     double reach, const PlaneMap& toPlane)
{
    const double unitsWide = static_cast<double>(visible.right) - visible.left;
    const double unitsHigh = static_cast<double>(visible.top) - visible.bottom;
    // The negated comparisons also turn away NaN extents.
    if (width <= 0 || height <= 0 || !(unitsWide > 0) || !(unitsHigh > 0) || !world.bodies)
        return 0;
    const double pixelsPerUnitX = width / unitsWide;
    const double pixelsPerUnitY = height / unitsHigh;
    const double x = px + 0.5;
    const double y = py + 0.5;
    int nearest = 0;
    // Starting at the reach means a body farther away can never win.
    double nearestGap = reach;
    for (const ListNode* node = world.bodies->getHead(); node; node = node->next) {
        const Body* body = bodyOf(node);
        if (!body->alive)
            continue;
        const Vector at = toPlane.apply(body->position);
        const double cx = (at.x - visible.left) * pixelsPerUnitX;
        // Widget rows count downwards from the top, so y is measured from the upper edge.
        const double cy = (visible.top - at.y) * pixelsPerUnitY;
        const double radius = body->radius > 0 ? body->radius * pixelsPerUnitY : 0;
        const double gap = std::hypot(x - cx, y - cy) - radius;
        // NaN never compares; "<=" lets a later body, drawn on top, win a tie.
        if (gap <= nearestGap) {
            // Inside a disc the gap counts as 0, so overlapping discs tie: after a gap of -3, a
            // later body at -1 still wins.
            nearestGap = gap < 0 ? 0 : gap;
            nearest = body->id;
        }
    }
    return nearest;
}
