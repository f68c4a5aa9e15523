#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class Body;
class LinkedList;

/// The bodies of one body list by name, so that naming and finding a body cost
/// about log n instead of a walk of the list. World keeps it beside `bodies`;
/// it answers exactly what a walk of the list would answer, and notices by the
/// list's serial and change count when the list is not the one it describes.
/// Names written into a body directly (not through World::setName) are not seen.
class NameIndex {
public:
    /// True when the index holds every body of `list` as the list is now.
    bool describes(const LinkedList* list) const;
    /// Forgets everything and indexes every body of `list` in list order.
    void rebuild(const LinkedList* list);
    /// Forgets everything; describes no list.
    void clear();
    /// Records that the caller has brought the index up to date with a change of `list`.
    void follow(const LinkedList* list);

    /// Indexes `body` under its current name, after every body indexed so far.
    void append(Body* body);
    /// Takes `body` out of the index. Returns false when it was not indexed;
    /// otherwise `order` receives its place for reinsert().
    bool take(Body* body, std::uint64_t& order);
    /// Puts back a body taken with take(), under its (new) current name.
    void reinsert(Body* body, std::uint64_t order);

    /// First body in list order whose name is `name`, or null.
    Body* first(const std::string& name) const;
    /// True when some indexed body is named `name`.
    bool holds(const std::string& name) const;

    /// How many of the names that World::setName tries for `base` are known to
    /// be held (the first tries), so that n bodies given one name cost n tries
    /// in all, not n squared. Any name leaving the index makes this 0 again.
    std::size_t knownHeld(const std::string& base) const;
    /// Records that the first `count` tries for `base` are held.
    void rememberHeld(const std::string& base, std::size_t count);

private:
    struct Holder {
        std::uint64_t order;
        Body* body;
    };

    std::unordered_map<std::string, std::vector<Holder>> byName;
    std::unordered_map<const Body*, std::uint64_t> orderOf;
    struct Hint {
        std::size_t held;
        std::uint64_t releases;
    };
    std::unordered_map<std::string, Hint> hints;
    std::uint64_t nextOrder = 0;
    // Counts names leaving the index; a hint recorded before one left may be wrong.
    std::uint64_t releases = 0;
    bool valid = false;
    std::uint64_t listSerial = 0;
    std::uint64_t listChanges = 0;
};
