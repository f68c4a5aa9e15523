#pragma once

#include "ListNode.h"

#include <cstdint>

/// Owning doubly linked list with a count; every collection of the core is one.
class LinkedList {
public:
    LinkedList();
    ~LinkedList();

    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    /// Appends `node` at the tail and takes ownership of it.
    void addNode(ListNode* node);
    /// Unlinks `node` (which must belong to this list) and deletes it with its object.
    void deleteNode(ListNode* node);
    /// Deletes every node with its object, head first.
    void deleteAllNodes();

    ListNode* getHead() const { return head; }
    ListNode* getTail() const { return tail; }
    int getElements() const { return elements; }

    /// Differs between any two lists made in one run, even when one takes the
    /// other's memory, so an index kept beside a list knows which list it describes.
    std::uint64_t getSerial() const { return serial; }
    /// Grows with every addNode, deleteNode and deleteAllNodes: an index that saw
    /// another count is out of date.
    std::uint64_t getChanges() const { return changes; }
    /// How many nodes addNode has appended since the list was made: with the
    /// count of elements it tells how many of the newest ones a reader that
    /// saw an earlier count has not seen yet, even after the oldest were dropped.
    std::uint64_t getAdded() const { return added; }

    ListNode* head = nullptr;
    ListNode* tail = nullptr;
    int elements = 0;

private:
    std::uint64_t serial;
    std::uint64_t changes = 0;
    std::uint64_t added = 0;
};
