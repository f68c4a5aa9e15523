#pragma once

/// One link of a LinkedList. The node owns its object.
class ListNode {
public:
    /// `data` must designate a ListStorable (or be null): the node deletes it.
    explicit ListNode(void* data);
    ~ListNode();

    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    /// The stored pointer; callers cast it to the class their list holds.
    void* getData() const { return data; }

    ListNode* prev = nullptr;
    ListNode* next = nullptr;
    void* data;
};
