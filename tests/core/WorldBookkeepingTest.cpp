/*
 * Checks how a World keeps account of its bodies: defaults, ids, unique names, lookup, removal and
 * the loops that pass over marked bodies. createBody gives out ids from 100 upwards and appends to
 * the list, so the tests refer to bodies by those numbers, and the helpers names and ids read the
 * list back in order. Removal can take two steps: alive is set to false, then deleteBodies takes
 * the marked bodies out. Between the two steps a body is still in the list and can still be looked
 * up.
 */
#include "World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

std::vector<std::string> names(const World& world)
{
    std::vector<std::string> result;
    for (ListNode* n = world.bodies->getHead(); n != nullptr; n = n->next)
        result.push_back(bodyOf(n)->name);
    return result;
}

std::vector<int> ids(const World& world)
{
    std::vector<int> result;
    for (ListNode* n = world.bodies->getHead(); n != nullptr; n = n->next)
        result.push_back(bodyOf(n)->id);
    return result;
}

void expectDefaults(const World& world)
{
    // ASSERT leaves this function at once, so the lines below never follow a null list.
    ASSERT_NE(world.bodies, nullptr);
    ASSERT_NE(world.traces, nullptr);
    EXPECT_EQ(world.bodies->getElements(), 0);
    EXPECT_EQ(world.traces->getElements(), 0);
    EXPECT_EQ(world.maxTraceSegments, 1000000);
    // The default is the float 0.01f widened to double, about 0.00999999978, which does not equal
    // the double 0.01.
    EXPECT_EQ(world.timeStep, static_cast<double>(0.01f));
    EXPECT_EQ(world.gravityConstant, 1.0);
    EXPECT_EQ(world.simSpeed, 1.0);
    EXPECT_EQ(world.elapsedTime, 0.0);
    EXPECT_EQ(world.nextId, 100);
    EXPECT_EQ(world.selectedId, 0);
    EXPECT_EQ(world.viewX, 0.0);
    EXPECT_EQ(world.viewY, 0.0);
    EXPECT_EQ(world.viewSize, 20.0);
    EXPECT_EQ(world.gridWidth, 1.0);
    EXPECT_EQ(world.trackMode, World::kTrackFixedPoint);
}

} // namespace

TEST(WorldBookkeeping, FreshWorldHasDefaults)
{
    const World world;
    expectDefaults(world);
}

TEST(WorldBookkeeping, CleanupThenSetDefaultsResets)
{
    World world;
    world.createBody();
    world.update();
    world.viewSize = 3;
    world.gravityConstant = 7;
    world.selectedId = 100;
    world.trackMode = World::kTrackSelectedObject;
    // cleanup leaves both list pointers null, so the world cannot be used again until setDefaults
    // has made new lists.
    world.cleanup();
    EXPECT_EQ(world.bodies, nullptr);
    EXPECT_EQ(world.traces, nullptr);
    world.setDefaults();
    expectDefaults(world);
    // The id counter starts over as well: the body made before the reset also had id 100.
    EXPECT_EQ(world.createBody()->id, 100);
}

TEST(WorldBookkeeping, CreateBodyGivesIdsAndUniqueNames)
{
    World world;
    Body* first = world.createBody();
    world.createBody();
    world.createBody();
    EXPECT_EQ(ids(world), (std::vector<int>{100, 101, 102}));
    EXPECT_EQ(names(world), (std::vector<std::string>{"New_Object", "New_Object_", "New_Object__"}));
    EXPECT_EQ(world.nextId, 103);
    EXPECT_EQ(first->radius, 1.0);
    EXPECT_EQ(first->mass, 1.0);
    EXPECT_TRUE(first->alive);
}

TEST(WorldBookkeeping, SetNameCleansAndKeepsNamesUnique)
{
    // One renaming: the bodies in others are created and named first, then a last body is given
    // text and must end up with the name stored.
    struct Case {
        const char* name;
        std::vector<const char*> others; // names of bodies earlier in the list
        const char* text;
        const char* stored;
    };
    const Case cases[] = {
        {"blanks become underscores", {}, "a b  c", "a_b__c"},
        {"every white space becomes underscore", {}, "a\tb\nc\rd\ve\ff", "a_b_c_d_e_f"},
        {"duplicate gets underscore", {"A"}, "A", "A_"},
        // The walk repeats until the name is free, whatever the list order.
        {"lengthened name taken earlier", {"A_", "A"}, "A", "A__"},
        {"lengthened name taken later", {"A", "A_"}, "A", "A__"},
        {"case matters", {"abc"}, "ABC", "ABC"},
        {"UTF-8 kept as is", {}, "Sol \xc3\xa9t\xc3\xa9", "Sol_\xc3\xa9t\xc3\xa9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        for (const char* other : c.others)
            world.setName(world.createBody(), other);
        Body* body = world.createBody();
        // With A_ and A in the list, the request for A clashes with the second body and becomes
        // A_. The first body has that name already, so a single walk from head to tail would miss
        // the clash; walking again gives A__.
        world.setName(body, c.text);
        EXPECT_STREQ(body->name, c.stored);
    }
}

TEST(WorldBookkeeping, RenamingToOwnNameAddsNothing)
{
    World world;
    Body* body = world.createBody();
    // The blank becomes an underscore, which gives the name the body already has. The search for
    // duplicates must leave out the body being renamed, or it would clash with itself and become
    // New_Object_.
    world.setName(body, "New Object");
    EXPECT_STREQ(body->name, "New_Object");
}

TEST(WorldBookkeeping, EmptyOrNullTextKeepsName)
{
    World world;
    Body* body = world.createBody();
    world.setName(body, "Keep");
    world.setName(body, "");
    // Null and empty text both leave the name alone, so a body is never left without one.
    world.setName(body, nullptr);
    EXPECT_STREQ(body->name, "Keep");
    world.setName(nullptr, "nobody"); // must not crash
}

TEST(WorldBookkeeping, LongNamesAreCutAndStayUnique)
{
    World world;
    const std::string longAscii(400, 'x');
    Body* first = world.createBody();
    world.setName(first, longAscii.c_str());
    EXPECT_EQ(std::strlen(first->name), static_cast<size_t>(kBodyNameMaxLength));
    EXPECT_EQ(std::string(first->name), longAscii.substr(0, kBodyNameMaxLength));

    // The same text again: the underscore replaces the last kept byte.
    Body* second = world.createBody();
    world.setName(second, longAscii.c_str());
    EXPECT_EQ(std::strlen(second->name), static_cast<size_t>(kBodyNameMaxLength));
    // Cut to the limit, the second name equals the first. It has no room to grow, so the
    // underscore takes the place of the last x and the length stays at the limit.
    EXPECT_EQ(std::string(second->name), longAscii.substr(0, kBodyNameMaxLength - 1) + "_");
    EXPECT_STRNE(first->name, second->name);

    // A name of exactly the limit is stored whole.
    Body* third = world.createBody();
    const std::string exact(kBodyNameMaxLength, 'y');
    world.setName(third, exact.c_str());
    EXPECT_EQ(std::string(third->name), exact);
}

TEST(WorldBookkeeping, CutNeverSplitsUtf8Sequence)
{
    // e127 is 127 two-byte characters, 254 bytes, and e126 is its first 252 bytes, which end
    // between two characters. The text below has 200 characters, 400 bytes, well beyond the limit.
    std::string e127, e126;
    for (int i = 0; i < 127; ++i)
        e127 += "\xc3\xa9"; // "é", two bytes
    e126 = e127.substr(0, 252);
    std::string text = e127;
    for (int i = 0; i < 73; ++i)
        text += "\xc3\xa9";
    World world;
    Body* first = world.createBody();
    world.setName(first, text.c_str());
    EXPECT_EQ(std::string(first->name), e127);
    // The underscore needs one byte; the whole last "é" gives way for it.
    Body* second = world.createBody();
    world.setName(second, text.c_str());
    // Replacing just the last byte would leave half a character before the underscore. Dropping
    // the whole character gives 252 + 1 = 253 bytes, one less than the first name has.
    EXPECT_EQ(std::string(second->name), e126 + "_");
    // An odd limit: "a" then "é"s, cut before a sequence that would not fit.
    Body* third = world.createBody();
    world.setName(third, ("a" + text).c_str());
    // The leading a shifts each character by one byte: 1 + 252 = 253 bytes fit, and one more
    // character would make 255.
    EXPECT_EQ(std::string(third->name), "a" + e126);
    // Bytes that are no UTF-8 at all are cut by bytes, never emptied.
    const std::string notUtf8(300, '\x80');
    Body* fourth = world.createBody();
    world.setName(fourth, notUtf8.c_str());
    // The byte 0x80 can only continue a sequence, never start one. A cut that stepped back to the
    // start of a character would find none and end with an empty name.
    EXPECT_EQ(std::string(fourth->name), notUtf8.substr(0, kBodyNameMaxLength));
}

TEST(WorldBookkeeping, ManyDuplicatesOfALongNameStayUniqueAndBounded)
{
    World world;
    const std::string longText(300, 'z');
    // Names at the limit cannot get longer, so each new duplicate has to differ within the same
    // number of bytes.
    for (int i = 0; i < 40; ++i)
        world.setName(world.createBody(), longText.c_str());
    std::vector<std::string> all = names(world);
    for (const std::string& n : all)
        EXPECT_LE(n.size(), static_cast<size_t>(kBodyNameMaxLength));
    // Sorting puts equal names side by side, which std::unique needs, as it compares neighbours
    // only. It returns the end just when no name occurs twice.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::unique(all.begin(), all.end()), all.end());
}

TEST(WorldBookkeeping, GetBodyByIdAndName)
{
    World world;
    Body* a = world.createBody();
    Body* b = world.createBody();
    // No body has id 0, which is why selectedId can use 0 for no selection.
    EXPECT_EQ(world.getBody(0), nullptr);
    EXPECT_EQ(world.getBody(101), b);
    EXPECT_EQ(world.getBody(999), nullptr);
    EXPECT_EQ(world.getBody("New_Object"), a);
    EXPECT_EQ(world.getBody("New_Object_"), b);
    EXPECT_EQ(world.getBody("new_object"), nullptr);
    EXPECT_EQ(world.getBody("New_Obj"), nullptr);
    // The cast picks the overload that takes a name.
    EXPECT_EQ(world.getBody(static_cast<const char*>(nullptr)), nullptr);
    // Bodies marked for deletion are still found until they are removed.
    a->alive = false;
    EXPECT_EQ(world.getBody(100), a);
}

// A lookup asked again answers for the list as it is now, not as it was.
TEST(WorldBookkeeping, GetBodyFollowsTheListBetweenLookups)
{
    World world;
    // Asking before the body exists matters: a remembered miss for id 100 would make the next
    // lookup fail.
    EXPECT_EQ(world.getBody(100), nullptr);
    Body* first = world.createBody();
    EXPECT_EQ(world.getBody(100), first);
    world.deleteBody(100);
    EXPECT_EQ(world.getBody(100), nullptr);

    // A new list may take the old one's memory and give its body the same id.
    world.cleanup();
    world.setDefaults();
    EXPECT_EQ(world.getBody(100), nullptr);
    Body* again = world.createBody();
    EXPECT_EQ(world.getBody(100), again);

    // An update that copies every body answers with the copy.
    world.createBody()->position = Vector(50, 0, 0);
    // This lookup comes before the update, so an answer remembered from it would point to the body
    // as it was before the copying.
    world.getBody(101)->mass = 1e3;
    world.update();
    const Body* copy = world.getBody(101);
    ASSERT_NE(copy, nullptr);
    // Pointers are compared, not ids: the body found must be the very one the list holds now, and
    // a stale pointer would match no node.
    bool inList = false;
    for (ListNode* n = world.bodies->getHead(); n != nullptr; n = n->next)
        inList = inList || bodyOf(n) == copy;
    EXPECT_TRUE(inList);
}

TEST(WorldBookkeeping, DeletingSelectedBodyKeepsOrderAndNeverReusesId)
{
    World world;
    world.createBody();
    Body* middle = world.createBody();
    world.createBody();
    world.selectedId = middle->id;

    // The "Delete" command: clear the selection, mark, remove.
    Body* selected = world.getBody(world.selectedId);
    // The lookup above needs the id that this line clears. Clearing it before the removal means
    // selectedId never refers to a body that is gone.
    world.selectedId = 0;
    selected->alive = false;
    world.deleteBodies();

    EXPECT_EQ(ids(world), (std::vector<int>{100, 102}));
    // The count goes on from 103; the freed id 101 is not given out again, so an old id cannot
    // come to mean another body.
    EXPECT_EQ(world.createBody()->id, 103);
}

TEST(WorldBookkeeping, DeleteBodiesRemovesEveryMarkedBody)
{
    struct Case {
        const char* name;
        std::vector<bool> alive;
        std::vector<int> remaining;
    };
    // Adjacent marked bodies catch a loop that removes a node and then steps over its neighbour;
    // the head and tail rows catch links not mended at the ends. In the first row ids 100 to 103
    // are made, and 101 and 102 go.
    const Case cases[] = {
        {"two adjacent", {true, false, false, true}, {100, 103}},
        {"head and tail", {false, true, true, false}, {101, 102}},
        {"all", {false, false, false}, {}},
        {"none", {true, true}, {100, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        for (bool alive : c.alive)
            world.createBody()->alive = alive;
        world.deleteBodies();
        EXPECT_EQ(ids(world), c.remaining);
        // The list's own count is checked apart from the walk, since a removal could mend the
        // links and leave the count behind.
        EXPECT_EQ(world.bodies->getElements(), static_cast<int>(c.remaining.size()));
    }
}

TEST(WorldBookkeeping, DeleteBodyById)
{
    World world;
    world.createBody();
    world.createBody();
    world.deleteBody(100);
    // An id that no body has must leave the list as it is.
    world.deleteBody(555);
    EXPECT_EQ(ids(world), (std::vector<int>{101}));
}

TEST(WorldBookkeeping, LoopsSkipMarkedBodies)
{
    World world;
    Body* alive = world.createBody();
    Body* dead = world.createBody();
    dead->alive = false;
    for (Body* b : {alive, dead}) {
        b->position = Vector(5, 6, 0);
        b->worldForce = Vector(1, 1, 0);
        b->force = Vector(2, 2, 0);
    }
    // For the living body this copies position into lastPosition, 5 here, and clears force. The
    // marked one keeps its lastPosition of 0 and the force of 2 set above.
    world.updateBodies();
    EXPECT_EQ(alive->lastPosition.x, 5);
    EXPECT_EQ(alive->force.x, 0);
    EXPECT_EQ(dead->lastPosition.x, 0);
    EXPECT_EQ(dead->force.x, 2);

    // worldForce is set again so that the zero checked below must come from worldForceZeroBodies
    // and not from the update before it.
    alive->worldForce = Vector(1, 1, 0);
    world.worldForceZeroBodies();
    EXPECT_EQ(alive->worldForce.x, 0);
    EXPECT_EQ(dead->worldForce.x, 1);
}

TEST(WorldBookkeeping, LargestRadius)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::vector<double> radii;
        double largest;
    };
    // The result never falls below 1, even for an empty world or radii of 0.5. The last row has
    // NaN both before and after the 2, because a plain comparison may lose the true maximum on one
    // side only.
    const Case cases[] = {
        {"empty world", {}, 1.0},
        {"all small", {0.5, 0.5}, 1.0},
        {"one large", {0.5, 3.0, 2.0}, 3.0},
        {"NaN passed over", {nan, 2.0, nan}, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        for (double r : c.radii)
            world.createBody()->radius = r;
        EXPECT_EQ(world.getLargestRadius(), c.largest);
    }
    // Marked bodies count too.
    World world;
    Body* b = world.createBody();
    b->radius = 4;
    b->alive = false;
    EXPECT_EQ(world.getLargestRadius(), 4.0);
}
