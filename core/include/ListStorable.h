#pragma once

/// Polymorphic base of everything a LinkedList can own; lists delete their
/// objects through this virtual destructor so each is destroyed as its real class.
class ListStorable {
public:
    virtual ~ListStorable() = default;
};
