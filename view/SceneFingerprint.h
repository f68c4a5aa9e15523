#pragma once

#include <cstdint>
#include <vector>

class Body;
class LinkedList;
class ListNode;
class World;

/// Tells whether the frame on screen still shows the World: a hash of
/// everything a frame shows (the view settings, the selection, every body's
/// drawn fields and the ends of the trace list: traces only grow at the tail,
/// lose their head to the bound, or go altogether). Equal fingerprints mean
/// the frame on screen is still right, so the view need not draw it again.
/// A second hash adds what the future paths and the orbit's watch start from
/// (G, the opening angle, the masses, the time), which no frame shows.
///
/// A look costs the same however many bodies there are, so that a view
/// standing still costs nothing: a world of up to kBodiesPerLook bodies is
/// hashed whole at every look; in a larger one every look hashes the settings,
/// the lists' counts, the selected body, kSamples bodies spread over the list
/// and, in turn, one slice of kBodiesPerLook bodies. A change that moves
/// bodies (a tick, an undo, the timeline) or adds or removes any shows at
/// once; one that touches a single other body shows within as many looks as
/// there are slices (25 at 100,000 bodies, under a second at the view's pace).
class SceneFingerprint {
public:
    static constexpr int kBodiesPerLook = 4096;
    static constexpr int kSamples = 64;

    struct Seen {
        /// What a frame shows.
        std::uint64_t frame = 0;
        /// That and what the future paths and the orbit's watch start from.
        std::uint64_t inputs = 0;
    };
    Seen look(const World& world);

private:
    /// Starts over for a list seen for the first time or changed since.
    void restart(const LinkedList& bodies, int selectedId);
    Seen sliceHash(const ListNode*& from) const;

    const LinkedList* list = nullptr;
    std::uint64_t listSerial = 0, listChanges = 0;
    int selectedId = 0;
    const Body* selected = nullptr;
    std::vector<const Body*> samples;
    /// Per slice of the list, its bodies' hash, and the first body of each.
    std::vector<Seen> slices;
    std::vector<const ListNode*> sliceStarts;
    std::size_t nextSlice = 0;
};
