#pragma once

#include "ListNode.h"

/// Owning doubly linked list with a count; every collection of the core is one.
class LinkedList {
public:
    LinkedList() = default;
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

    ListNode* head = nullptr;
    ListNode* tail = nullptr;
    int elements = 0;
};
