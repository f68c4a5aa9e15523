/*
 * Links, unlinks and frees the nodes of an owning list, and stamps the list so that a cache such
 * as NameIndex can tell whether it still describes it. The serial tells lists apart, and the
 * change count moves with every append and deletion made here.
 */
#include "LinkedList.h"

#include "ListStorable.h"

#include <atomic>

namespace {

// Worlds may step on several threads at once (tests, benchmarks).
std::atomic<std::uint64_t> lastSerial{0};

} // namespace

ListNode::ListNode(void* data) : data(data) {}

ListNode::~ListNode()
{
    delete static_cast<ListStorable*>(data);
}

// Relaxed order is enough because only the uniqueness of the number matters; the first list gets
// 1.
LinkedList::LinkedList() : serial(lastSerial.fetch_add(1, std::memory_order_relaxed) + 1) {}

LinkedList::~LinkedList()
{
    deleteAllNodes();
}

void LinkedList::addNode(ListNode* node)
{
    if (head == nullptr) {
        head = node;
        node->prev = nullptr;
    } else {
        tail->next = node;
        node->prev = tail;
    }
    tail = node;
    node->next = nullptr;
    ++elements;
    ++changes;
    ++added;
}

void LinkedList::deleteNode(ListNode* node)
{
    // A sole node is both head and tail and must take this branch, which clears both; the tail
    // branch relies on a node before it.
    if (node == head) {
        head = node->next;
        if (head != nullptr)
            head->prev = nullptr;
        else
            tail = nullptr;
    } else if (node == tail) {
        tail = node->prev;
        tail->next = nullptr;
    } else {
        node->prev->next = node->next;
        node->next->prev = node->prev;
    }
    delete node;
    --elements;
    ++changes;
}

void LinkedList::deleteAllNodes()
{
    ListNode* node = head;
    while (node != nullptr) {
        ListNode* next = node->next;
        delete node;
        node = next;
    }
    head = nullptr;
    tail = nullptr;
    elements = 0;
    ++changes;
}
