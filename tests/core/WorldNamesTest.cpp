// Naming and finding bodies through the world's name index: the results must
// be those of the plain rule, a walk of the body list for every name tried,
// whatever mix of creating, renaming, deleting and list swapping came before.

#include "World.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Cuts to at most limit bytes without splitting a UTF-8 character. With 130 two-byte accents and a
// limit of 253, byte 253 is the second half of a character, so the cut moves back to 252 and
// leaves 126 whole ones.
std::string cutUtf8(std::string s, std::size_t limit)
{
    if (s.size() <= limit)
        return s;
    std::size_t cut = limit;
    // s[cut] is the first byte to be dropped. While it is a continuation byte (10xxxxxx), its
    // character began earlier and must go as a whole.
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut;
    // If the walk reaches 0, no character start was found after the first byte, and the text is
    // cut at the plain limit.
    s.resize(cut > 0 ? cut : limit);
    return s;
}

/// The name rule itself, walking the list for every name it tries.
std::string walkedName(const World& world, const Body* body, const std::string& text)
{
    std::string base = text;
    for (char& c : base) {
        // The cast matters: isspace is undefined for negative values, which the bytes of accents
        // are where char is signed.
        if (std::isspace(static_cast<unsigned char>(c)))
            c = '_';
    }
    base = cutUtf8(base, kBodyNameMaxLength);
    // Skips the body being renamed, so it may keep its own name; with a null body every name in
    // the list counts. Bodies marked dead but not yet deleted still hold theirs.
    auto heldByOther = [&](const std::string& candidate) {
        for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
            if (bodyOf(node) != body && candidate == bodyOf(node)->name)
                return true;
        }
        return false;
    };
    std::string name = base;
    for (std::size_t underscores = 1; heldByOther(name); ++underscores) {
        if (underscores <= kBodyNameMaxLength) {
            // Each try starts again from base and gives up its end to make room. At the limit of
            // 254 bytes, "Twin" keeps all four letters up to 250 underscores, then "Twi" with 251,
            // and nothing of it is left with 254.
            name = cutUtf8(base, kBodyNameMaxLength - underscores) + std::string(underscores, '_');
        } else {
            const std::string suffix = "_" + std::to_string(underscores);
            name = cutUtf8(base, kBodyNameMaxLength - suffix.size()) + suffix;
        }
    }
    return name;
}

Body* walkedBody(const World& world, const std::string& name)
{
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        if (name == bodyOf(node)->name)
            return bodyOf(node);
    }
    return nullptr;
}

// Walks from the head without a bounds check, so index must be below the number of elements.
Body* bodyAt(const World& world, std::size_t index)
{
    ListNode* node = world.bodies->getHead();
    for (; index > 0; --index)
        node = node->next;
    return bodyOf(node);
}

// The same bodies in a new list, as a step of the integrator leaves them.
void swapForCopy(World& world)
{
    LinkedList* copy = new LinkedList;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next)
        copy->addNode(new ListNode(new Body(*bodyOf(node))));
    // The copies are made before the old list goes. Afterwards the bodies live at other addresses,
    // and since lookups are compared by pointer, the index must follow to the new objects.
    delete world.bodies;
    world.bodies = copy;
}

} // namespace

TEST(WorldNames, RandomEditsNameAndFindAsTheWalkingRule)
{
    const std::string longText(300, 'L');
    std::string accents;
    for (int i = 0; i < 130; ++i)
        accents += "\xc3\xa9";
    // Chosen to collide. Both long texts, cut to 253 bytes to make room for one underscore,
    // compete for the same name, and "A" runs into "A_" and "A__" when it needs underscores.
    const std::vector<std::string> texts = {"A", "A_", "A__", "B", "New Object", "New_Object_", "a b", longText,
        longText.substr(0, 253), accents, "A A"};

    std::mt19937 random(7);
    // The bounds are inclusive and n must not be 0, hence the checks of count below.
    auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

    World world;
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        const std::size_t count = world.bodies->getElements();
        switch (pick(8)) {
        case 0: {
            // The expected name is worked out before the call, since afterwards the new body would
            // itself hold it.
            const std::string expected = walkedName(world, nullptr, "New Object");
            EXPECT_STREQ(world.createBody()->name, expected.c_str());
            break;
        }
        case 1: {
            const std::string& text = texts[pick(texts.size())];
            const std::string expected = walkedName(world, nullptr, text);
            EXPECT_STREQ(world.createBody(text.c_str())->name, expected.c_str());
            break;
        }
        case 2:
        case 3:
            if (count > 0) {
                Body* body = bodyAt(world, pick(count));
                const std::string& text = texts[pick(texts.size())];
                const std::string expected = walkedName(world, body, text);
                world.setName(body, text.c_str());
                EXPECT_STREQ(body->name, expected.c_str());
            }
            break;
        case 4:
            if (count > 0) {
                bodyAt(world, pick(count))->alive = false;
                // Half the time the dead body stays in the list, so later steps meet a name that
                // is still taken.
                if (pick(2) == 0)
                    world.deleteBodies();
            }
            break;
        case 5:
            if (count > 0)
                world.deleteBody(bodyAt(world, pick(count))->id);
            break;
        case 6:
            // Of about 500 visits here, some 50 swap the list and about 11 start the world over.
            if (pick(10) == 0)
                swapForCopy(world);
            else if (pick(40) == 0) {
                world.cleanup();
                world.setDefaults();
            }
            break;
        default:
            // Texts are looked up raw. Stored names have no white space and are cut, so "a b" or
            // the 300 letters must find nothing.
            for (const std::string& text : texts) {
                for (const std::string& name : {text, text + "_", text + "__"})
                    EXPECT_EQ(world.getBody(name.c_str()), walkedBody(world, name));
            }
            break;
        }
    }
}

TEST(WorldNames, ManyBodiesOfOneNameStayDistinctAndBounded)
{
    // Past the room for underscores the names are numbered.
    World world;
    const int count = 3000;
    for (int i = 0; i < count; ++i)
        world.createBody("Twin");
    EXPECT_STREQ(bodyAt(world, 0)->name, "Twin");
    EXPECT_STREQ(bodyAt(world, 1)->name, "Twin_");
    EXPECT_EQ(std::string(bodyAt(world, 250)->name), "Twin" + std::string(250, '_'));
    EXPECT_EQ(std::string(bodyAt(world, 254)->name), std::string(254, '_'));
    EXPECT_STREQ(bodyAt(world, 255)->name, "Twin_255");
    EXPECT_STREQ(bodyAt(world, count - 1)->name, ("Twin_" + std::to_string(count - 1)).c_str());
    // The stride of 97 meets all three forms: the plain name, underscores (97 and 194) and numbers
    // from 291 on.
    for (int i = 0; i < count; i += 97) {
        const Body* body = bodyAt(world, i);
        EXPECT_EQ(world.getBody(body->name), body);
    }
}

TEST(WorldNames, RenamingFreesTheOldNameAndTheIndexFollowsDeletion)
{
    World world;
    Body* a = world.createBody("A");
    Body* b = world.createBody("A");
    ASSERT_STREQ(b->name, "A_");
    world.setName(a, "C");
    EXPECT_EQ(world.getBody("A"), nullptr);
    EXPECT_EQ(world.getBody("C"), a);
    // "A" is free again, so the next body of that name takes it.
    EXPECT_STREQ(world.createBody("A")->name, "A");
    world.deleteBody(b->id);
    EXPECT_EQ(world.getBody("A_"), nullptr);
    // "A" is held by the body created above, while "A_" was freed by deleting b.
    EXPECT_STREQ(world.createBody("A")->name, "A_");
}

TEST(WorldNames, NameWrittenPastSetNameIsForgottenOnRename)
{
    World world;
    Body* body = world.createBody("Old");
    // Writes into the name directly, so the index still has the body under "Old". Removing the
    // entry by the current name would look for "Written" and leave "Old" behind.
    std::strcpy(body->name, "Written");
    world.setName(body, "New");
    EXPECT_EQ(world.getBody("Old"), nullptr);
    EXPECT_EQ(world.getBody("New"), body);
}
