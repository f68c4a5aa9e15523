/*
 * Copies body lists out of recycled bodies. discardBodies moves the bodies of a list into a
 * per-thread pool, and copyBodies draws on that pool, allocating only when it is empty. A pooled
 * body is overwritten whole before it goes into a new list.
 */
#include "SpareBodies.h"

#include <cstddef>
#include <vector>

namespace {

class SpareBodies {
public:
    SpareBodies() = default;
    SpareBodies(const SpareBodies&) = delete;
    SpareBodies& operator=(const SpareBodies&) = delete;
    ~SpareBodies()
    {
        for (Body* body : spare)
            delete body;
    }

    Body* copyOf(const Body& body)
    {
        if (spare.empty())
            return new Body(body);
        Body* copy = spare.back();
        spare.pop_back();
        *copy = body;
        return copy;
    }

    // Deletes `list`, keeping its bodies; at most `keep` spares are held.
    void takeBodies(LinkedList* list, std::size_t keep)
    {
        for (ListNode* node = list->getHead(); node != nullptr; node = node->next) {
            if (spare.size() < keep)
                spare.push_back(bodyOf(node));
            else
                delete bodyOf(node);
            // Cleared before the list is deleted, because the body is now either in the pool or
            // gone.
            node->data = nullptr;
        }
        delete list;
    }

private:
    std::vector<Body*> spare;
};

thread_local SpareBodies spareBodies;

} // namespace

LinkedList* copyBodies(const LinkedList* list)
{
    LinkedList* copy = new LinkedList;
    for (ListNode* node = list->getHead(); node != nullptr; node = node->next)
        copy->addNode(new ListNode(spareBodies.copyOf(*bodyOf(node))));
    return copy;
}

// With 100 bodies in `kept` the pool fills up to 216, and the remaining bodies of `list` are
// deleted.
void discardBodies(LinkedList* list, const LinkedList* kept)
{
    // Two copies per attempt: more spares than that are never used.
    spareBodies.takeBodies(list, 2 * static_cast<std::size_t>(kept->getElements()) + 16);
}
