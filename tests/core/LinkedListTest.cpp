/*
 * Checks a doubly linked list that owns its nodes and the objects they carry. Test objects write
 * their tag to a log when destroyed, so the tests can compare what was freed, and in which order,
 * with what remains linked. The fixture's add() builds and appends a node, and tags() walks the
 * list while checking its links, ends and count. The last two tests make their own lists, to see
 * the destructor at work and to compare serial numbers and change counts.
 */
#include "LinkedList.h"
#include "ListStorable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records its destruction, so a test sees which objects a list freed and that
// it freed them through the virtual destructor.
class Tracked : public ListStorable {
public:
    Tracked(int tag, std::vector<int>& log) : tag(tag), log(log) {}
    ~Tracked() override { log.push_back(tag); }
    int tag;
    std::vector<int>& log;
};

class LinkedListTest : public ::testing::Test {
protected:
    ListNode* add(int tag)
    {
        ListNode* node = new ListNode(new Tracked(tag, destroyed));
        list.addNode(node);
        return node;
    }

    // Tags in order, checked in both directions so every link is verified.
    std::vector<int> tags() const
    {
        std::vector<int> forward;
        const ListNode* last = nullptr;
        for (const ListNode* n = list.getHead(); n != nullptr; n = n->next) {
            EXPECT_EQ(n->prev, last);
            // −1 marks a node without an object. The cast is unchecked, so lists walked here may
            // carry nothing but Tracked objects.
            forward.push_back(n->getData() ? static_cast<Tracked*>(n->getData())->tag : -1);
            last = n;
        }
        EXPECT_EQ(list.getTail(), last);
        EXPECT_EQ(list.getElements(), static_cast<int>(forward.size()));
        return forward;
    }

    // Must stay declared before list: members are destroyed in reverse order, and the list's
    // destructor still frees objects that write to this log.
    std::vector<int> destroyed;
    LinkedList list;
};

} // namespace

TEST_F(LinkedListTest, AddToEmptyListMakesHeadAndTail)
{
    ListNode* node = add(1);
    EXPECT_EQ(list.getHead(), node);
    EXPECT_EQ(list.getTail(), node);
    EXPECT_EQ(node->prev, nullptr);
    EXPECT_EQ(node->next, nullptr);
    EXPECT_EQ(list.getElements(), 1);
}

TEST_F(LinkedListTest, AppendsInOrder)
{
    add(1);
    add(2);
    add(3);
    EXPECT_EQ(tags(), (std::vector<int>{1, 2, 3}));
}

TEST_F(LinkedListTest, DeleteNodeRelinksAndFreesObject)
{
    struct Case {
        const char* name;
        int count;
        // Also the tag expected in the log, since add(i) gives node i the tag i.
        int deleteIndex;
        std::vector<int> remaining;
    };
    const Case cases[] = {
        {"only node", 1, 0, {}},
        {"head of two", 2, 0, {1}},
        {"tail of two", 2, 1, {0}},
        {"middle of three", 3, 1, {0, 2}},
        {"head of three", 3, 0, {1, 2}},
        {"tail of three", 3, 2, {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's list is shared by the cases. Freeing the leftovers of the previous case
        // writes to the log, so the log is cleared afterwards, not before.
        list.deleteAllNodes();
        destroyed.clear();
        std::vector<ListNode*> nodes;
        for (int i = 0; i < c.count; ++i)
            nodes.push_back(add(i));
        list.deleteNode(nodes[c.deleteIndex]);
        EXPECT_EQ(tags(), c.remaining);
        EXPECT_EQ(destroyed, (std::vector<int>{c.deleteIndex}));
        if (c.remaining.empty()) {
            EXPECT_EQ(list.getHead(), nullptr);
            EXPECT_EQ(list.getTail(), nullptr);
        }
    }
}

TEST_F(LinkedListTest, NodeWithoutObjectCanBeDeleted)
{
    add(1);
    ListNode* empty = new ListNode(nullptr);
    list.addNode(empty);
    add(3);
    list.deleteNode(empty);
    EXPECT_EQ(tags(), (std::vector<int>{1, 3}));
    EXPECT_TRUE(destroyed.empty());
}

TEST_F(LinkedListTest, DeleteAllNodesFreesEveryObjectHeadFirst)
{
    add(1);
    add(2);
    add(3);
    list.deleteAllNodes();
    EXPECT_EQ(destroyed, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(tags(), std::vector<int>{});
    // The emptied list is usable again.
    add(4);
    EXPECT_EQ(tags(), (std::vector<int>{4}));
}

TEST(LinkedList, DestructorFreesEveryObject)
{
    // Outside the block, so that it outlives the list whose destructor writes to it.
    std::vector<int> destroyed;
    {
        LinkedList list;
        list.addNode(new ListNode(new Tracked(7, destroyed)));
        list.addNode(new ListNode(new Tracked(8, destroyed)));
    }
    EXPECT_EQ(destroyed, (std::vector<int>{7, 8}));
}

TEST(LinkedList, SerialTellsListsApartAndChangesCountEveryChange)
{
    // A list made where a deleted one stood is still another list.
    auto* first = new LinkedList;
    const auto firstSerial = first->getSerial();
    delete first;
    LinkedList second;
    EXPECT_NE(second.getSerial(), firstSerial);

    const auto before = second.getChanges();
    ListNode* node = new ListNode(nullptr);
    second.addNode(node);
    second.deleteNode(node);
    second.deleteAllNodes();
    // Three calls, three changes: the add, the delete, and deleteAllNodes, which counts even
    // though the list is already empty.
    EXPECT_EQ(second.getChanges(), before + 3);
}
