/*
 * Reduces what a frame draws of the World to one 64-bit hash, and that together with the inputs of
 * the predicted paths to a second. look() hashes a short body list whole on each call. For a
 * longer one it works from state kept between calls: sampled bodies, the selected body and one
 * hash per slice, all built by restart() and then refreshed one slice per call. The kept pointers
 * lead into the list, so look() compares its address, serial, change count and the selection
 * before it follows them.
 */
#include "SceneFingerprint.h"

#include "Body.h"
#include "HistorySegment.h"
#include "LinkedList.h"
#include "World.h"

#include <cstring>

namespace {

/// FNV-1a over bytes and over whole 64-bit words: each step is a one-to-one
/// map of the value, so a changed byte or word changes the hash.
class Hash {
public:
    void bytes(const void* data, std::size_t size)
    {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            word(p[i]);
    }
    void word(std::uint64_t w)
    {
        value ^= w;
        // The multiplier is odd, so multiplying modulo 2^64 can be undone and loses nothing of the
        // value.
        value *= 1099511628211ull;
    }
    void add(double v)
    {
        std::uint64_t w;
        // The bit pattern is hashed, not the number: 0.0 and -0.0 differ, while a NaN whose bits
        // stay the same counts as unchanged.
        std::memcpy(&w, &v, sizeof w);
        word(w);
    }
    void add(float v)
    {
        std::uint32_t w;
        std::memcpy(&w, &v, sizeof w);
        word(w);
    }
    void add(long long v) { word(static_cast<std::uint64_t>(v)); }
    void add(std::uint64_t v) { word(v); }
    void add(int v) { word(static_cast<std::uint32_t>(v)); }
    void add(bool v) { word(v ? 1 : 0); }
    void add(const void* p) { word(reinterpret_cast<std::uintptr_t>(p)); }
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
    /// What a frame draws of a body; `other` takes what else the future
    /// paths and the orbit's watch start from.
    void add(const Body* b, Hash& other)
    {
        // These three go to the second hash alone, so editing a mass changes `inputs` and leaves
        // `frame` as it was.
        other.add(b->mass);
        other.add(b->drawTrace);
        other.add(b->alive);
        add(b->id);
        add(b->position);
        add(b->velocity);
        add(b->acceleration);
        add(b->radius);
        add(b->colorR);
        add(b->colorG);
        add(b->colorB);
        add(b->drawVector);
        // Stops at the terminator or the array's end, so leftover bytes behind a shortened name
        // don't count and a name that fills the array isn't overrun.
        bytes(b->name, strnlen(b->name, sizeof b->name));
    }
    std::uint64_t value = 14695981039346656037ull;
};

} // namespace

// Hashes up to kBodiesPerLook bodies and leaves `from` on the first node after them, or null at
// the end of the list.
SceneFingerprint::Seen SceneFingerprint::sliceHash(const ListNode*& from) const
{
    Hash drawn, other;
    for (int i = 0; from && i < kBodiesPerLook; ++i, from = from->next)
        drawn.add(bodyOf(from), other);
    return Seen{drawn.value, other.value};
}

void SceneFingerprint::restart(const LinkedList& bodies, int selection)
{
    list = &bodies;
    listSerial = bodies.getSerial();
    listChanges = bodies.getChanges();
    selectedId = selection;
    selected = nullptr;
    samples.clear();
    slices.clear();
    sliceStarts.clear();
    nextSlice = 0;
    const int count = bodies.getElements();
    // The added 1 keeps the stride above zero and the strided samples within kSamples. With
    // 100,000 bodies it is 1563, giving 64 samples at 0, 1563 and so on; the tail, index 99,999,
    // is then added as one more.
    const int sampleEvery = count / kSamples + 1;
    int index = 0;
    for (const ListNode* node = bodies.getHead(); node; node = node->next, ++index) {
        if (bodyOf(node)->id == selection)
            selected = bodyOf(node);
        if (index % sampleEvery == 0 || node == bodies.getTail())
            samples.push_back(bodyOf(node));
    }
    for (const ListNode* node = bodies.getHead(); node;) {
        sliceStarts.push_back(node);
        // sliceHash() moves `node` on to the next slice, which is why the loop has no step of its
        // own.
        slices.push_back(sliceHash(node));
    }
}

SceneFingerprint::Seen SceneFingerprint::look(const World& world)
{
    Hash h, other;
    other.add(world.gravityConstant);
    other.add(world.gravityTheta);
    other.add(world.elapsedTime);
    h.add(world.viewX);
    h.add(world.viewY);
    h.add(world.viewSize);
    h.add(world.gridWidth);
    h.add(world.trackMode);
    h.add(world.selectedId);
    if (const LinkedList* bodies = world.bodies) {
        h.add(bodies->getSerial());
        h.add(bodies->getChanges());
        h.add(bodies->getElements());
        if (bodies->getElements() <= kBodiesPerLook) {
            // Forgets the kept list, so that one growing past the limit again goes through
            // restart() instead of using old pointers.
            list = nullptr;
            const ListNode* all = bodies->getHead();
            const Seen seen = sliceHash(all);
            h.add(seen.frame);
            other.add(seen.inputs);
        } else {
            if (bodies != list || bodies->getSerial() != listSerial || bodies->getChanges() != listChanges
                || world.selectedId != selectedId)
                restart(*bodies, world.selectedId);
            if (selected)
                h.add(selected, other);
            for (const Body* b : samples)
                h.add(b, other);
            // A copy, because sliceHash() advances its argument and the stored start must stay for
            // the next round.
            const ListNode* from = sliceStarts[nextSlice];
            slices[nextSlice] = sliceHash(from);
            nextSlice = (nextSlice + 1) % slices.size();
            for (const Seen& slice : slices) {
                h.add(slice.frame);
                other.add(slice.inputs);
            }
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
    // Folding in the finished frame hash makes `inputs` change along with what is drawn.
    other.add(h.value);
    return Seen{h.value, other.value};
}
