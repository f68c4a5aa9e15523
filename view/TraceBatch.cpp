#include "TraceBatch.h"

#include "ClientArrays.h"
#include "HistorySegment.h"
#include "LinkedList.h"
#include "ViewFrame.h"

#include <cstddef>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

constexpr int kFloatsPerVertex = 6;

void putVertex(float* out, const HistorySegment& s, double x, double y, double z)
{
    out[0] = s.colorR;
    out[1] = s.colorG;
    out[2] = s.colorB;
    out[3] = static_cast<float>(x);
    out[4] = static_cast<float>(y);
    out[5] = static_cast<float>(z);
}

/// Writes the pieces of `traces` into `vertices` through `place(segment,
/// out)`, which puts a piece's two vertices at `out` or returns false to
/// leave it out; returns the number of pieces written.
template <typename Place>
int gather(const LinkedList& traces, std::vector<float>& vertices, Place place)
{
    const int count = traces.getElements();
    if (count <= 0)
        return 0;
    vertices.resize(static_cast<std::size_t>(count) * 2 * kFloatsPerVertex);
    float* out = vertices.data();
    int segments = 0;
    int visited = 0;
    for (const ListNode* node = traces.getHead(); node && visited < count; node = node->next, ++visited) {
        if (place(*segmentOf(node), out)) {
            out += 2 * kFloatsPerVertex;
            ++segments;
        }
    }
    return segments;
}

} // namespace

void TraceBatch::draw(const LinkedList& traces)
{
    drawVertices(gather(traces, vertices, [](const HistorySegment& s, float* out) {
        putVertex(out, s, s.start.x, s.start.y, s.start.z);
        putVertex(out + kFloatsPerVertex, s, s.end.x, s.end.y, s.end.z);
        return true;
    }));
}

void TraceBatch::draw(const LinkedList& traces, FramePoses& poses)
{
    PlaneMap start, end;
    drawVertices(gather(traces, vertices, [&](const HistorySegment& s, float* out) {
        if (!poses.mapsAt(s.moment, start, end))
            return false;
        putVertex(out, s, start.applyX(s.start.x, s.start.y), start.applyY(s.start.x, s.start.y), s.start.z);
        putVertex(out + kFloatsPerVertex, s, end.applyX(s.end.x, s.end.y), end.applyY(s.end.x, s.end.y), s.end.z);
        return true;
    }));
}

void TraceBatch::drawVertices(int segments)
{
    if (segments == 0)
        return;

    {
        const ClientArrays arrays;
        glInterleavedArrays(GL_C3F_V3F, 0, vertices.data());
        // Both ends of a segment have its colour: flat shading draws the same
        // pixels without interpolating it.
        glShadeModel(GL_FLAT);
        glDrawArrays(GL_LINES, 0, segments * 2);
        glShadeModel(GL_SMOOTH);
    }

    // A colour array leaves the current colour undefined afterwards.
    const float* last = vertices.data() + (static_cast<std::size_t>(segments) * 2 - 1) * kFloatsPerVertex;
    glColor4f(last[0], last[1], last[2], 1.0f);
}
