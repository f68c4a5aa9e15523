#include "LinkedList.h"

#include "ListStorable.h"

ListNode::ListNode(void* data) : data(data) {}

ListNode::~ListNode()
{
    delete static_cast<ListStorable*>(data);
}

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
}

void LinkedList::deleteNode(ListNode* node)
{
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
}
