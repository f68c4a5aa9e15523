#include "SceneFingerprint.h"

#include "Body.h"
#include "HistorySegment.h"
#include "LinkedList.h"
#include "World.h"

#include <cstring>

namespace {

/// FNV-1a over raw bytes: fast, and a changed byte changes the hash.
class Hash {
public:
    void bytes(const void* data, std::size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            value ^= p[i];
            value *= 1099511628211ull;
        }
    }
    template <typename T>
    void add(const T& v)
    {
        bytes(&v, sizeof v);
    }
    void add(const Vector& v)
    {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(const HistorySegment* s)
    {
        add(static_cast<const void*>(s));
        add(s->start);
        add(s->end);
        add(s->colorR);
        add(s->colorG);
        add(s->colorB);
    }
    std::uint64_t value = 14695981039346656037ull;
};

} // namespace

std::uint64_t sceneFingerprint(const World& world)
{
    Hash h;
    h.add(world.viewX);
    h.add(world.viewY);
    h.add(world.viewSize);
    h.add(world.gridWidth);
    h.add(world.trackMode);
    h.add(world.selectedId);
    if (world.bodies) {
        h.add(world.bodies->getSerial());
        h.add(world.bodies->getElements());
        for (const ListNode* node = world.bodies->getHead(); node; node = node->next) {
            const Body* b = bodyOf(node);
            h.add(b->id);
            h.add(b->position);
            h.add(b->velocity);
            h.add(b->acceleration);
            h.add(b->radius);
            h.add(b->colorR);
            h.add(b->colorG);
            h.add(b->colorB);
            h.add(b->drawVector);
            h.bytes(b->name, strnlen(b->name, sizeof b->name));
        }
    }
    if (world.traces) {
        // Every added or dropped segment counts as a change of the list.
        h.add(world.traces->getSerial());
        h.add(world.traces->getChanges());
        h.add(world.traces->getElements());
        if (const ListNode* head = world.traces->getHead())
            h.add(segmentOf(head));
        if (const ListNode* tail = world.traces->getTail())
            h.add(segmentOf(tail));
    }
    return h.value;
}
