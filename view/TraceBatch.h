#pragma once

#include <vector>

class FramePoses;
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
    /// The same, each piece drawn from a moving frame as it stood when the
    /// piece was recorded (its start by the frame at the update's start, its
    /// end by the frame at its end); pieces whose moment `poses` no longer
    /// knows are left out.
    void draw(const LinkedList& traces, FramePoses& poses);

    /// Per vertex: r, g, b, then x, y, z (the GL_C3F_V3F layout).
    std::vector<float> vertices;

private:
    /// Draws the first `segments` pieces of `vertices`.
    void drawVertices(int segments);
};
