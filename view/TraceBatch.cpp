#include "TraceBatch.h"

#include "ClientArrays.h"
#include "HistorySegment.h"
#include "LinkedList.h"

#include <cstddef>

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

namespace {

constexpr int kFloatsPerVertex = 6;

} // namespace

void TraceBatch::draw(const LinkedList& traces)
{
    const int count = traces.getElements();
    if (count <= 0)
        return;
    vertices.resize(static_cast<std::size_t>(count) * 2 * kFloatsPerVertex);
    float* out = vertices.data();
    int segments = 0;
    for (const ListNode* node = traces.getHead(); node && segments < count; node = node->next) {
        const HistorySegment* s = segmentOf(node);
        out[0] = s->colorR;
        out[1] = s->colorG;
        out[2] = s->colorB;
        out[3] = static_cast<float>(s->start.x);
        out[4] = static_cast<float>(s->start.y);
        out[5] = static_cast<float>(s->start.z);
        out[6] = s->colorR;
        out[7] = s->colorG;
        out[8] = s->colorB;
        out[9] = static_cast<float>(s->end.x);
        out[10] = static_cast<float>(s->end.y);
        out[11] = static_cast<float>(s->end.z);
        out += 2 * kFloatsPerVertex;
        ++segments;
    }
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
