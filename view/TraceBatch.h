#pragma once

#include <vector>

class LinkedList;

/// Draws a whole trace list as one batch of GL_LINES, each segment in its own
/// opaque colour. The segments are gathered into a flat array kept between
/// frames, so a long list costs one walk and one draw call instead of five GL
/// calls per segment; the picture is the same as with glBegin/glEnd.
class TraceBatch {
public:
    /// Walks `traces` (HistorySegments) head to tail and draws them. Leaves the
    /// current colour at the last segment's colour, as immediate mode would.
    void draw(const LinkedList& traces);

    /// Per vertex: r, g, b, then x, y, z (the GL_C3F_V3F layout).
    std::vector<float> vertices;
};
