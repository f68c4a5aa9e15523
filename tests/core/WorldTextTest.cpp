// The world file text: writing, the rules that read one line, whole texts,
// bit-exact round trips and hostile input.

#include "WorldText.h"

#include "World.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Both constants are positive; the tests get the other sign by unary minus, which flips the sign
// bit of a NaN too. A NaN is unequal even to itself, so a value that may be kNan is compared with
// sameBits and not with EXPECT_EQ.
const double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::numeric_limits<double>::quiet_NaN();

// Walks the list from its head, which gives the bodies in the order they were created, so tests
// can index the result by the order of the NAME lines. The vector holds plain pointers to the
// world's bodies and owns none of them.
std::vector<Body*> bodiesOf(const World& world)
{
    std::vector<Body*> result;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next)
        result.push_back(bodyOf(node));
    return result;
}

// Compares storage instead of values: 0.0 and -0.0 differ here though == calls them equal, and a
// NaN matches a NaN of the same bits though == never does. Both arguments must have one type T, so
// a float compared with a double by mistake does not compile.
template <typename T>
bool sameBits(T a, T b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// Every field the text holds, compared bit for bit.
void expectSameWorld(const World& read, const World& written)
{
    EXPECT_TRUE(sameBits(read.gravityConstant, written.gravityConstant));
    EXPECT_TRUE(sameBits(read.simSpeed, written.simSpeed));
    EXPECT_TRUE(sameBits(read.viewSize, written.viewSize));
    EXPECT_TRUE(sameBits(read.viewX, written.viewX));
    EXPECT_TRUE(sameBits(read.viewY, written.viewY));
    EXPECT_TRUE(sameBits(read.gridWidth, written.gridWidth));
    EXPECT_EQ(read.trackMode, written.trackMode);
    EXPECT_TRUE(sameBits(read.gravityTheta, written.gravityTheta));
    const std::vector<Body*> a = bodiesOf(read);
    const std::vector<Body*> b = bodiesOf(written);
    // The loop below indexes both vectors by one counter, so the sizes must agree first. A failed
    // ASSERT_EQ leaves only this helper; the test that called it runs on.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(b[i]->name);
        EXPECT_STREQ(a[i]->name, b[i]->name);
        // The text has no line for ids, so the world that reads it numbers its bodies itself, from
        // 100 in the order of their NAME lines. The id is therefore checked against the position
        // in the list and not against the written body. This holds only when the text was read
        // into a fresh world.
        EXPECT_EQ(a[i]->id, 100 + static_cast<int>(i));
        EXPECT_TRUE(sameBits(a[i]->position.x, b[i]->position.x));
        EXPECT_TRUE(sameBits(a[i]->position.y, b[i]->position.y));
        EXPECT_TRUE(sameBits(a[i]->velocity.x, b[i]->velocity.x));
        EXPECT_TRUE(sameBits(a[i]->velocity.y, b[i]->velocity.y));
        EXPECT_TRUE(sameBits(a[i]->colorR, b[i]->colorR));
        EXPECT_TRUE(sameBits(a[i]->colorG, b[i]->colorG));
        EXPECT_TRUE(sameBits(a[i]->colorB, b[i]->colorB));
        EXPECT_TRUE(sameBits(a[i]->mass, b[i]->mass));
        EXPECT_TRUE(sameBits(a[i]->radius, b[i]->radius));
        EXPECT_EQ(a[i]->drawTrace, b[i]->drawTrace);
        EXPECT_EQ(a[i]->drawVector, b[i]->drawVector);
    }
}

/// The one-body world of the format's example: Moon.
void addMoon(World& world)
{
    Body* moon = world.createBody();
    world.setName(moon, "Moon");
    // The third coordinate has no line in the text, and expectSameWorld does not compare it.
    moon->position = Vector(5, -2.5, 0);
    moon->velocity = Vector(0, 14.1421, 0);
    // The f suffix makes this a float division, giving the float whose shortest text is 0.5019608,
    // as kMoonBlock has it. With two integers the quotient would be 0.
    moon->colorR = 128 / 255.0f;
    moon->colorG = 1;
    moon->colorB = 0;
    moon->mass = 0.012;
    moon->radius = 0.27;
    moon->drawTrace = true;
    moon->drawVector = false;
}

// What a default world writes: seven lines, then the blank line that ends the section. The line
// for G must stay first and four characters long with its line end, because
// DecimalCommaLocaleChangesNothing skips it with kWorldSection + 4 to put another value of G in
// its place.
const char kWorldSection[] = "G 1\nSIMSPEED 1\nVIEW_SIZE 20\nVIEW_X 0\nVIEW_Y 0\nGRID_WIDTH 1\nTRACK 0\n\n";

// Each property line repeats the body's name after its key, so a line finds its body by that name
// and not by standing inside the block. The order of lines and the closing blank line matter here,
// because the written text is compared as a whole.
const char kMoonBlock[] = "NAME Moon\n"
                          "POSITION_X Moon 5\n"
                          "POSITION_Y Moon -2.5\n"
                          "VELOCITY_X Moon 0\n"
                          "VELOCITY_Y Moon 14.1421\n"
                          "COLOR_R Moon 0.5019608\n"
                          "COLOR_G Moon 1\n"
                          "COLOR_B Moon 0\n"
                          "MASS Moon 0.012\n"
                          "RADIUS Moon 0.27\n"
                          "TRACE Moon 1\n"
                          "VECTOR Moon 0\n"
                          "\n";

/// A double from random bits: every kind of value, NaN kept to its sign
/// because the text keeps no NaN payload.
double anyDouble(std::mt19937_64& random)
{
    // Random bits spread the exponent evenly over its range, so tiny, huge, negative and infinite
    // values can all turn up, where a range such as 0 to 1 would give only ordinary ones.
    const std::uint64_t bits = random();
    double value;
    // Copying the bytes is the defined way to see an integer's bits as a double; a pointer cast
    // would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    if (std::isnan(value))
        return std::signbit(value) ? -kNan : kNan;
    return value;
}

// The float counterpart of anyDouble, with the same treatment of NaN. It keeps the low 32 bits of
// one 64-bit draw, so either helper moves the generator on by exactly one step.
float anyFloat(std::mt19937_64& random)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(random());
    float value;
    std::memcpy(&value, &bits, sizeof value);
    if (std::isnan(value))
        return std::signbit(value) ? -std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::quiet_NaN();
    return value;
}

} // namespace

// A default world has no bodies and no opening angle, so neither a NAME block nor a GRAVITY_THETA
// line may appear.
TEST(WorldText, DefaultWorldWritesTheWorldSection)
{
    EXPECT_EQ(worldText(World()), kWorldSection);
}

TEST(WorldText, ExampleWrittenExactly)
{
    // Written with six significant digits, COLOR_R was 0.501961; the shortest
    // text that reads back to the same float is 0.5019608.
    World world;
    addMoon(world);
    EXPECT_EQ(worldText(world), std::string(kWorldSection) + kMoonBlock);
}

TEST(WorldText, ExampleAsSixDigitsWroteItReadsBack)
{
    World world;
    const std::string text = std::string(kWorldSection)
        + "NAME Moon\nPOSITION_X Moon 5\nPOSITION_Y Moon -2.5\nVELOCITY_X Moon 0\nVELOCITY_Y Moon 14.1421\n"
          "COLOR_R Moon 0.501961\nCOLOR_G Moon 1\nCOLOR_B Moon 0\nMASS Moon 0.012\nRADIUS Moon 0.27\n"
          "TRACE Moon 1\nVECTOR Moon 0\n\n";
    // The count is of lines that were applied: 7 for the world and 12 for Moon. The two blank
    // lines add nothing.
    EXPECT_EQ(readWorldText(world, text), 19u);
    const std::vector<Body*> bodies = bodiesOf(world);
    ASSERT_EQ(bodies.size(), 1u);
    const Body* moon = bodies[0];
    EXPECT_STREQ(moon->name, "Moon");
    EXPECT_EQ(moon->id, 100);
    EXPECT_EQ(moon->position.x, 5);
    EXPECT_EQ(moon->position.y, -2.5);
    EXPECT_EQ(moon->velocity.y, 14.1421);
    // Read as doubles now: 0.012 stays 0.012 instead of the float nearest to it.
    EXPECT_EQ(moon->mass, 0.012);
    EXPECT_EQ(moon->radius, 0.27);
    // The text decides, not the colour it once came from: 0.501961 reads as a different float from
    // 128 / 255.0f, a few steps away from it. A colour written with six digits therefore stays
    // slightly off.
    EXPECT_EQ(moon->colorR, 0.501961f);
    EXPECT_EQ(moon->colorG, 1.0f);
    EXPECT_TRUE(moon->drawTrace);
    EXPECT_FALSE(moon->drawVector);
}

TEST(WorldText, RealsAreWrittenShortestAndReadBackExactly)
{
    // One row checks both directions: realText must turn value into exactly text, and a VIEW_X
    // line with that text must give back the same bits.
    struct Case {
        const char* name;
        double value;
        const char* text;
    };
    // The shorter notation is expected in these rows. For a million, 1e+06 takes five characters
    // against seven for 1000000, while 1234567 beats 1.234567e+06.
    const Case cases[] = {
        {"integer", 20, "20"},
        {"tenth", 0.1, "0.1"},
        // Six digits wrote 1.23457e+06 and read back 1234570.
        {"seven digits", 1234567, "1234567"},
        {"small", 6.67e-11, "6.67e-11"},
        {"power of ten", 1e6, "1e+06"},
        {"negative zero", -0.0, "-0"},
        {"largest", std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {"subnormal", 5e-324, "5e-324"},
        {"infinity", kInf, "inf"},
        {"minus infinity", -kInf, "-inf"},
        {"NaN", kNan, "nan"},
        {"NaN with sign", -kNan, "-nan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(realText(c.value), c.text);
        World world;
        ASSERT_TRUE(readWorldLine(world, std::string("VIEW_X ") + c.text));
        // An ordinary comparison would fail for the two NaN rows and would let -0 come back as 0
        // unnoticed.
        EXPECT_TRUE(sameBits(world.viewX, c.value));
    }
    // A float has to be written as a float. Widened to double, 0.8f is 0.800000011920929, and that
    // is what the shortest text for a double would show. A third needs eight digits, since
    // 0.3333333 already reads as the float just below it.
    EXPECT_EQ(realText(0.8f), "0.8");
    EXPECT_EQ(realText(1 / 3.0f), "0.33333334");
}

TEST(WorldText, SingleLinesIntoAWorldHoldingEarth)
{
    // Each row gives the line, whether it applies, and the whole state expected afterwards, so a
    // line that is turned down must also leave every listed field at its default. Keys need no
    // space after them, as G1 shows, yet GRID_WIDTH 2 must not be taken for G. TRACK drops the
    // fraction towards zero, so 2.7 gives 2 and -1.5 gives -1, while a value that fits no int is
    // turned down. TRACE is on for anything but 0, which includes 0.5 and NaN.
    struct Case {
        const char* line;
        bool applies;
        double gravity;
        double gridWidth;
        int trackMode;
        int bodies;
        double earthX;
        bool earthTrace;
    };
    // Defaults: G 1, grid 1, track 0, one body, Earth at x 0 with its trace on.
    const Case cases[] = {
        {"GRID_WIDTH 2", true, 1, 2, 0, 1, 0, true},
        {"G1", true, 1, 1, 0, 1, 0, true},
        {"G 2.5", true, 2.5, 1, 0, 1, 0, true},
        {"G", false, 1, 1, 0, 1, 0, true},
        {"G abc", false, 1, 1, 0, 1, 0, true},
        {"NAME", false, 1, 1, 0, 1, 0, true},
        {"NAME Sun extra", true, 1, 1, 0, 2, 0, true},
        {"POSITION_X Earth 1.5 junk", true, 1, 1, 0, 1, 1.5, true},
        {"POSITION_X Earth", false, 1, 1, 0, 1, 0, true},
        {"POSITION_X Nobody 3", false, 1, 1, 0, 1, 0, true},
        {"POSITION_XEarth\t7", true, 1, 1, 0, 1, 7, true},
        {"TRACE Earth 0.5", true, 1, 1, 0, 1, 0, true},
        {"TRACE Earth 0", true, 1, 1, 0, 1, 0, false},
        {"TRACE Earth nan", true, 1, 1, 0, 1, 0, true},
        {"TRACK 2.7", true, 1, 1, 2, 1, 0, true},
        {"TRACK -1.5", true, 1, 1, -1, 1, 0, true},
        {"TRACK 1e12", false, 1, 1, 0, 1, 0, true},
        {"TRACK nan", false, 1, 1, 0, 1, 0, true},
        {"# G 5", false, 1, 1, 0, 1, 0, true},
        {" G 5", false, 1, 1, 0, 1, 0, true},
        {"g 5", false, 1, 1, 0, 1, 0, true},
        // Numbers as C's scanf reads them, never by the locale.
        {"G +3", true, 3, 1, 0, 1, 0, true},
        {"G -+3", false, 1, 1, 0, 1, 0, true},
        {"G 0x1p3", true, 8, 1, 0, 1, 0, true},
        {"G .5", true, 0.5, 1, 0, 1, 0, true},
        {"G 1,5", true, 1, 1, 0, 1, 0, true},
        {"G 1e999", true, kInf, 1, 0, 1, 0, true},
        {"G -1e999", true, -kInf, 1, 0, 1, 0, true},
        {"G 1e-999", true, 0, 1, 0, 1, 0, true},
        {"G 0.0000000000000000000001e-400", true, 0, 1, 0, 1, 0, true},
        {"G 1e99999999999999999999999", true, kInf, 1, 0, 1, 0, true},
        {"G 0x1p99999", true, kInf, 1, 0, 1, 0, true},
        {"G infinity", true, kInf, 1, 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A fresh world for each row keeps one line's effect out of the next row's expectations.
        // Earth has to exist before the line is read, since a property line finds only bodies that
        // are already there.
        World world;
        world.createBody("Earth");
        EXPECT_EQ(readWorldLine(world, c.line), c.applies);
        // Compared by bits so that a value too small for a double, such as 1e-999, must come out
        // as plain 0 and not as -0.
        EXPECT_TRUE(sameBits(world.gravityConstant, c.gravity));
        EXPECT_EQ(world.gridWidth, c.gridWidth);
        EXPECT_EQ(world.trackMode, c.trackMode);
        // Only the NAME Sun row expects 2 here; the word after Sun is ignored. Every other row
        // must leave Earth alone in the world.
        ASSERT_EQ(world.bodies->getElements(), c.bodies);
        const Body* earth = world.getBody("Earth");
        EXPECT_EQ(earth->position.x, c.earthX);
        EXPECT_EQ(earth->drawTrace, c.earthTrace);
    }
}

TEST(WorldText, NulEndsTheLine)
{
    World world;
    // The length 7 is given because a view made from the bare literal would already stop at the
    // NUL, and the reader would never see the second G. The value must be 5, from the part before
    // the NUL.
    EXPECT_TRUE(readWorldLine(world, std::string_view("G 5\0G 7", 7)));
    EXPECT_EQ(world.gravityConstant, 5);
    // With the NUL in front the line is empty, so nothing applies although a valid G line follows
    // it.
    EXPECT_FALSE(readWorldLine(world, std::string_view("\0G 7", 4)));
}

TEST(WorldText, ColoursReadAsTheNearestFloat)
{
    struct Case {
        const char* line;
        float value;
    };
    // The limits of float are the point of these rows. 1e39 is above the largest float, about
    // 3.4e38, and becomes infinity. 1e-50 is far below the smallest and becomes 0. 1e-45 lies
    // nearer to the smallest subnormal, about 1.4e-45, than to 0, so it becomes that one.
    const Case cases[] = {
        {"COLOR_R A 0.8", 0.8f},
        {"COLOR_R A 0.100000001", 0.1f},
        {"COLOR_R A 1e39", std::numeric_limits<float>::infinity()},
        {"COLOR_R A -1e39", -std::numeric_limits<float>::infinity()},
        {"COLOR_R A 1e-50", 0.0f},
        {"COLOR_R A 1e-45", std::numeric_limits<float>::denorm_min()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        World world;
        world.createBody("A");
        ASSERT_TRUE(readWorldLine(world, c.line));
        EXPECT_TRUE(sameBits(world.getBody("A")->colorR, c.value));
    }
}

TEST(WorldText, LinesApplyInTheirOrder)
{
    // names and masses are in list order and hold one entry per body. A mass of 1 in a row means
    // the default, that is, a body which no MASS line reached.
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> names;
        std::vector<double> masses;
        double gravity;
    };
    // A property line looks its body up by name at the moment it is read. In the duplicate row
    // MASS A 7 finds the first A again and replaces its 2, while A_ keeps the default 1. In the
    // row with MASS before NAME there is no A yet, so the 3 is lost.
    const Case cases[] = {
        {"world lines anywhere, the last wins", "NAME A\nG 2\nMASS A 3\nG 4\n", {"A"}, {3}, 4},
        {"property before its NAME is dropped", "MASS A 3\nNAME A\n", {"A"}, {1}, 1},
        {"property line repeated", "NAME A\nMASS A 3\nMASS A 5\n", {"A"}, {5}, 1},
        // The second NAME makes A_, and the second block still reaches the first body.
        {"duplicate blocks", "NAME A\nMASS A 2\n\nNAME A\nMASS A 7\n", {"A", "A_"}, {7, 1}, 1},
        {"CRLF line ends", "G 3\r\nNAME A\r\nMASS A 2\r\n\r\n", {"A"}, {2}, 3},
        {"no line end at the end", "NAME A\nMASS A 2", {"A"}, {2}, 1},
        {"only G 5", "G 5", {}, {}, 5},
        {"not a world file", "Dear diary,\nnothing here.\n", {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World world;
        readWorldText(world, c.text);
        std::vector<std::string> names;
        std::vector<double> masses;
        for (const Body* body : bodiesOf(world)) {
            names.push_back(body->name);
            masses.push_back(body->mass);
        }
        // Comparing whole vectors checks the number of bodies and their order along with the
        // values.
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(masses, c.masses);
        EXPECT_EQ(world.gravityConstant, c.gravity);
    }
}

TEST(WorldText, CrlfTextReadsAsLfText)
{
    World written;
    addMoon(written);
    std::string crlf;
    // Puts a carriage return before each line feed, blank lines included. If the reader kept that
    // character, it could end up in the name or make the blank lines look like unknown ones.
    for (char c : worldText(written)) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    World read;
    readWorldText(read, crlf);
    expectSameWorld(read, written);
}

TEST(WorldText, EmptyNameDoesNotSurvive)
{
    World written;
    Body* body = written.createBody();
    // Written straight into the buffer, past setName, to get a body with no name at all.
    body->name[0] = '\0';
    const std::string text = worldText(written);
    // The empty name leaves its separators behind: one space after NAME, and two between
    // POSITION_X and its number.
    EXPECT_NE(text.find("\nNAME \nPOSITION_X  0\n"), std::string::npos);
    World read;
    readWorldText(read, text);
    // A NAME line without a name makes no body, so the property lines after it have none to reach
    // and the whole block is lost.
    EXPECT_EQ(read.bodies->getElements(), 0);
}

TEST(WorldText, RandomWorldsRoundTripBitForBit)
{
    std::string accented;
    for (int i = 0; i < 127; ++i)
        accented += "\xc3\xa9"; // 254 bytes of "é"
    // Some of these could confuse a reader that goes by looks: 0.5 and -inf read as numbers, NAME
    // and G are keys, and others hold letters of several bytes or fill the name buffer. Names are
    // drawn with repetition, so createBody also has to tell duplicates apart, and the names it
    // makes must survive the text.
    const std::vector<std::string> names = {"Sun", "New_Object", "New_Object_", "Bętelgeuse", "月",
        "Ærø_Ĳssel", std::string(kBodyNameMaxLength, 'x'), accented, "a_b__c", "0.5", "-inf", "NAME", "G"};

    // The fixed seed gives the same draws on each run, so a round that fails can be repeated.
    std::mt19937_64 random(11);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        World written;
        written.gravityConstant = anyDouble(random);
        written.simSpeed = anyDouble(random);
        written.viewSize = anyDouble(random);
        written.viewX = anyDouble(random);
        written.viewY = anyDouble(random);
        written.gridWidth = anyDouble(random);
        written.trackMode = static_cast<int>(random());
        // Every third round, from round 0 on, has angle 0 and so covers the text without a
        // GRAVITY_THETA line; the other rounds cover the text with one.
        written.gravityTheta = round % 3 == 0 ? 0.0 : anyDouble(random);
        const int count = static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            Body* body = written.createBody(names[random() % names.size()].c_str());
            // C++ leaves open which of the two arguments is drawn first, so x and y may swap
            // between compilers. That does no harm, as the read world is compared with this one
            // and not with fixed numbers.
            body->position = Vector(anyDouble(random), anyDouble(random), 0);
            body->velocity = Vector(anyDouble(random), anyDouble(random), 0);
            body->colorR = anyFloat(random);
            body->colorG = anyFloat(random);
            body->colorB = anyFloat(random);
            body->mass = anyDouble(random);
            body->radius = anyDouble(random);
            body->drawTrace = random() % 2;
            body->drawVector = random() % 2;
        }
        const std::string text = worldText(written);
        World read;
        readWorldText(read, text);
        expectSameWorld(read, written);
        // Writing the read world again must give the same text, so saving and opening repeatedly
        // cannot make a file drift. This also covers the order of the lines, which expectSameWorld
        // does not see.
        EXPECT_EQ(worldText(read), text);
    }
}

TEST(WorldText, DecimalCommaLocaleChangesNothing)
{
    // A locale of our own, so the test does not depend on the machine's; localedef
    // exits with 1 when it only warns.
    const std::string dir = ::testing::TempDir() + "orbitelle-locale";
    // The shell returns the status of the last command, the test, which turns localedef's 0 and 1
    // into success and anything higher into failure.
    const std::string make = "mkdir -p '" + dir + "' && localedef -i de_DE -f UTF-8 '" + dir
        + "/de_DE.UTF-8' >/dev/null 2>&1; test $? -le 1";
    // The C library looks in LOCPATH when setlocale is called, so the variable must be set before
    // that call.
    setenv("LOCPATH", dir.c_str(), 1);
    // setlocale runs only if the locale was built. GTEST_SKIP leaves the test at once, so LOCPATH
    // has to be removed before it.
    if (std::system(make.c_str()) != 0 || std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) {
        unsetenv("LOCPATH");
        GTEST_SKIP() << "no de_DE.UTF-8 locale: localedef (package locales) is missing";
    }
    // Makes sure the comma is really in force. Without it the rest would pass under a decimal
    // point and prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    World written;
    addMoon(written);
    written.gravityConstant = 1.5;
    const std::string text = worldText(written);
    World read;
    readWorldText(read, text);

    // The locale belongs to the whole process, so it goes back before the results are checked and
    // before later tests run. Both the writing and the reading above had to happen under the
    // comma.
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    EXPECT_EQ(text, std::string("G 1.5\n") + (kWorldSection + 4) + kMoonBlock);
    expectSameWorld(read, written);
}

TEST(WorldText, HostileTextsGiveADefinedWorld)
{
    // A 10 MB line of each kind: a name, a number, junk.
    const std::string huge(10 * 1000 * 1000, '7');
    {
        World world;
        // The name is cut to kBodyNameMaxLength when the body is made. The equally long name in
        // the MASS line still has to find that body, so a lookup must cut names in the same way as
        // creation does.
        readWorldText(world, "NAME " + std::string(huge.size(), 'x') + "\nMASS " + std::string(huge.size(), 'x') + " 4\n");
        ASSERT_EQ(world.bodies->getElements(), 1);
        const Body* body = bodiesOf(world)[0];
        EXPECT_EQ(std::string(body->name), std::string(kBodyNameMaxLength, 'x'));
        EXPECT_EQ(body->mass, 4);
    }
    {
        World world;
        // Ten million digits before the point exceed every double and give infinity. The same
        // digits after the point give 7/9, rounded to the nearest double. The third line starts
        // with no key and is dropped.
        readWorldText(world, "G " + huge + "\nVIEW_X 0." + huge + "\n" + huge + "\n");
        EXPECT_EQ(world.gravityConstant, kInf);
        EXPECT_EQ(world.viewX, 0.7777777777777778);
        EXPECT_EQ(world.bodies->getElements(), 0);
    }
    {
        // A name of 10,000 letters of two bytes each: cut at a letter boundary,
        // and the long token of the property line reaches the same body.
        std::string letters;
        for (int i = 0; i < 10000; ++i)
            letters += "\xc3\xa9";
        World world;
        readWorldText(world, "NAME " + letters + "\nRADIUS " + letters + " 2\n");
        // at throws if no body was made, where an index would read past the end of an empty
        // vector.
        const Body* body = bodiesOf(world).at(0);
        // 254 bytes are 127 whole letters of two bytes. A cut at an odd number of bytes would
        // leave half a letter at the end of the name.
        EXPECT_EQ(std::string(body->name), letters.substr(0, 254));
        EXPECT_EQ(body->radius, 2);
    }
    {
        // Random bytes, NUL and line ends included: whatever they make, every
        // name stays within its buffer and the world writes out again.
        std::mt19937_64 random(3);
        std::string bytes;
        // Random bytes alone would seldom spell a key. Mixing one in at about every fiftieth step
        // gives some 4,000 of them, so that the rules for names and numbers meet the junk as well.
        const char* keys[] = {"NAME ", "G ", "MASS ", "TRACK ", "COLOR_R "};
        for (int i = 0; i < 200000; ++i) {
            if (random() % 50 == 0)
                bytes += keys[random() % 5];
            bytes += static_cast<char>(random());
        }
        World world;
        readWorldText(world, bytes);
        for (const Body* body : bodiesOf(world))
            EXPECT_LE(std::strlen(body->name), static_cast<std::size_t>(kBodyNameMaxLength));
        World again;
        readWorldText(again, worldText(world));
        // Each name made from the junk must write a NAME line that makes a body again. A name that
        // came out empty would lose its body here.
        EXPECT_EQ(again.bodies->getElements(), world.bodies->getElements());
    }
}

TEST(WorldText, HundredThousandNameLines)
{
    // Each NAME line has to find out whether its name is taken. Comparing it with all earlier
    // bodies one by one would take about 5 billion comparisons per text, 100,000 times 100,000
    // halved.
    const int count = 100000;
    std::string distinct;
    std::string same;
    for (int i = 0; i < count; ++i) {
        distinct += "NAME Body_" + std::to_string(i) + "\n";
        same += "NAME Twin\n";
    }
    World world;
    EXPECT_EQ(readWorldText(world, distinct), static_cast<std::size_t>(count));
    std::vector<Body*> bodies = bodiesOf(world);
    ASSERT_EQ(bodies.size(), static_cast<std::size_t>(count));
    EXPECT_STREQ(bodies[12345]->name, "Body_12345");
    EXPECT_EQ(bodies[count - 1]->id, 100 + count - 1);
    // The lookup by name must return the very object at the end of the list, not merely a body
    // with the same name.
    EXPECT_EQ(world.getBody("Body_99999"), bodies.back());

    World twins;
    EXPECT_EQ(readWorldText(twins, same), static_cast<std::size_t>(count));
    bodies = bodiesOf(twins);
    ASSERT_EQ(bodies.size(), static_cast<std::size_t>(count));
    EXPECT_STREQ(bodies[0]->name, "Twin");
    EXPECT_STREQ(bodies[1]->name, "Twin_");
    // Repeats do not just gain one underscore each, or the last name would be 99,999 underscores
    // too long for its buffer. The second body is Twin_, while the last carries its index,
    // Twin_99999.
    EXPECT_STREQ(bodies[count - 1]->name, ("Twin_" + std::to_string(count - 1)).c_str());
}

TEST(WorldText, ReportQuotesSkippedLinesAndValuesThePanelRefuses)
{
    std::string text = "# comment lines and blank lines are understood\n"
                       "\n"
                       "G 1\n"
                       "NAME Rock\n"
                       "POSITON_X Rock 50\n"   // 5: misspelled key
                       "VELOCITY_Y Rock abc\n" // 6: not a number
                       "MASS Rock -5\n"        // 7: the panel takes 0 or more
                       "RADIUS Ghost 1\n"      // 8: no such body yet
                       "TRACK 3\n"             // 9: no such track mode
                       "SIMSPEED 0.5\n"        // 10: below the slider
                       "COLOR_G Rock nan\n"    // 11: no colour
                       "VIEW_X inf\n"          // 12: the panel takes finite numbers
                       "TRACE Rock 7\n";       // a flag: any value is on or off
    World world;
    WorldTextReport report;
    // A refused value is still applied, so the five lines that the panel would not take are among
    // these eight, next to G, NAME and TRACE. The three lines not understood are left out, and the
    // comment and the blank line are in neither count.
    EXPECT_EQ(readWorldText(world, text, &report), 8u);
    EXPECT_EQ(report.applied, 8u);
    EXPECT_EQ(world.getBody("Rock")->mass, -5); // kept as read
    ASSERT_EQ(report.notUnderstood, 3u);
    // The count and the list of quotes are separate, since the list stops at a limit. The size is
    // checked first because the lines below index it.
    ASSERT_EQ(report.firstNotUnderstood.size(), 3u);
    EXPECT_EQ(report.firstNotUnderstood[0].number, 5u);
    EXPECT_EQ(report.firstNotUnderstood[0].text, "POSITON_X Rock 50");
    EXPECT_EQ(report.firstNotUnderstood[1].number, 6u);
    EXPECT_EQ(report.firstNotUnderstood[2].number, 8u);
    EXPECT_EQ(report.firstNotUnderstood[2].reason, "no body of this name above it");

    // The number of the line in the text, counted from 1 with comments and blank lines included,
    // and the reason the report must give for it.
    struct Refusal {
        std::size_t line;
        const char* reason;
    };
    const Refusal expected[] = {{7, "below 0"}, {9, "not 0, 1 or 2"}, {10, "outside 1 to 10"},
        {11, "outside 0 to 1"}, {12, "not a finite number"}};
    // The loop indexes the quoted list up to its fifth entry, so this text must stay within
    // WorldTextReport::kQuotedLines refused lines.
    ASSERT_EQ(report.refused, std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(report.firstRefused[i].number, expected[i].line);
        EXPECT_EQ(report.firstRefused[i].reason, expected[i].reason);
    }

    // Counted past the few that are quoted; quotes are short and printable.
    std::string many = "NAME Rock\n";
    for (int i = 0; i < 100; ++i)
        many += "MASS Rock -1\nJUNK\x01" + std::string(200, 'x') + "\n";
    WorldTextReport counted;
    World other;
    readWorldText(other, many, &counted);
    EXPECT_EQ(counted.notUnderstood, 100u);
    EXPECT_EQ(counted.refused, 100u);
    EXPECT_EQ(counted.firstNotUnderstood.size(), WorldTextReport::kQuotedLines);
    // The quote keeps 80 characters, here JUNK, a question mark in place of the control byte, and
    // 75 of the 200 x, and then adds three dots to show the cut.
    EXPECT_EQ(counted.firstNotUnderstood[0].text, "JUNK?" + std::string(75, 'x') + "...");
    EXPECT_EQ(counted.firstRefused.size(), WorldTextReport::kQuotedLines);
}

TEST(WorldText, ReportListsNumbersReadInPartAndSecondNames)
{
    struct Case {
        const char* line;
        double mass;         // what the leading number gave, as before
        const char* listed;  // what the report says, "" for nothing
    };
    // The longest leading part that forms a number counts: 4.5e gives 4.5, as an exponent needs
    // digits. 0x10 is read whole and still listed, because 16 may surprise whoever meant 10. The
    // literal with control bytes is split because the digit 7 would otherwise join the hex escape
    // before it; that line gives no number, so the mass stays at its default 1.
    const Case cases[] = {
        {"MASS A 0,5", 0, "read 0 from \"0,5\"; the rest of the field was ignored"},
        {"MASS A 12abc", 12, "read 12 from \"12abc\"; the rest of the field was ignored"},
        {"MASS A 1.5.7", 1.5, "read 1.5 from \"1.5.7\"; the rest of the field was ignored"},
        {"MASS A 4.5e", 4.5, "read 4.5 from \"4.5e\"; the rest of the field was ignored"},
        {"MASS A 0x10", 16, "read 16 from \"0x10\", a hexadecimal number"},
        {"MASS A 0x1g", 1, "read 1 from \"0x1g\"; the rest of the field was ignored"},
        {"MASS A -2e-3x", -2e-3, "read -0.002 from \"-2e-3x\"; the rest of the field was ignored"},
        {"MASS A \x01" "7\x02", 1, ""}, // no number: not understood, listed there
        // Read whole: nothing to say, whatever follows the field.
        {"MASS A 2.5", 2.5, ""},
        {"MASS A 2.5 kg", 2.5, ""},
        {"MASS A 1e3", 1000, ""},
        {"MASS A inf", kInf, ""},
        {"MASS A\t3", 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        World world;
        WorldTextReport report;
        readWorldText(world, std::string("NAME A\n") + c.line + "\n", &report);
        EXPECT_TRUE(sameBits(world.getBody("A")->mass, c.mass));
        // An empty text stands for a line that must not be listed as misread. There is then no
        // first entry to look at, so the row ends here.
        if (*c.listed == '\0') {
            EXPECT_EQ(report.misread, 0u);
            continue;
        }
        ASSERT_EQ(report.misread, 1u);
        // The line under test is the second one, after NAME A.
        EXPECT_EQ(report.firstMisread[0].number, 2u);
        EXPECT_EQ(report.firstMisread[0].reason, c.listed);
        // The line was applied, yet one misread number is enough to make clean() false.
        EXPECT_FALSE(report.clean());
    }

    // World lines, colours and flags alike; a field that cannot be quoted whole is cut.
    World world;
    WorldTextReport report;
    readWorldText(world,
        "G 6,67e-11\nTRACK 1;\nNAME B\nCOLOR_R B 0.5f\nTRACE B 1x\nVIEW_X 3" + std::string(60, '7') + "z\n",
        &report);
    // Five of the six lines are listed; NAME B, the third, holds no number. The count must be
    // right before the entries are indexed.
    ASSERT_EQ(report.misread, 5u);
    EXPECT_EQ(report.firstMisread[0].reason, "read 6 from \"6,67e-11\"; the rest of the field was ignored");
    EXPECT_EQ(report.firstMisread[1].reason, "read 1 from \"1;\"; the rest of the field was ignored");
    EXPECT_EQ(report.firstMisread[2].reason, "read 0.5 from \"0.5f\"; the rest of the field was ignored");
    EXPECT_EQ(report.firstMisread[3].reason, "read 1 from \"1x\"; the rest of the field was ignored");
    EXPECT_EQ(report.firstMisread[4].number, 6u);
    // Only the quoted field is checked, not the long value read from it. The quote keeps 40
    // characters, the 3 and 39 of the 7s, before the dots.
    EXPECT_NE(report.firstMisread[4].reason.find("from \"3" + std::string(39, '7') + "...\""), std::string::npos)
        << report.firstMisread[4].reason;

    // A second NAME A: named A_ by the naming rules, while the lines after it change the first A.
    World twice;
    WorldTextReport named;
    readWorldText(twice, "NAME A\nMASS A 1\n\nNAME A\nMASS A 2\n\nNAME A\n", &named);
    ASSERT_EQ(twice.bodies->getElements(), 3);
    EXPECT_EQ(twice.getBody("A")->mass, 2);
    // This 1 is the default mass and not the one from MASS A 1. Both MASS lines went to the first
    // A, where the later 2 replaced the 1.
    EXPECT_EQ(twice.getBody("A_")->mass, 1);
    ASSERT_EQ(named.misread, 2u);
    EXPECT_EQ(named.firstMisread[0].number, 4u);
    EXPECT_EQ(named.firstMisread[0].reason, "a second body named A is named A_; the lines for A change the first A");
    EXPECT_EQ(named.firstMisread[1].number, 7u);
    EXPECT_EQ(named.firstMisread[1].reason, "a second body named A is named A__; the lines for A change the first A");
}

// A world without the tree writes the text it always did; with it, one more
// world line, whose value the panel takes from 0 to 1.2.
TEST(WorldText, TheOpeningAngleIsWrittenOnlyWhenSet)
{
    World world;
    world.gravityTheta = 0.5;
    EXPECT_EQ(worldText(world), "G 1\nSIMSPEED 1\nVIEW_SIZE 20\nVIEW_X 0\nVIEW_Y 0\nGRID_WIDTH 1\nTRACK 0\nGRAVITY_THETA 0.5\n\n");
    // The same world loses the line again, so its presence depends on the current value and not on
    // whether the angle was ever set.
    world.gravityTheta = 0.0;
    EXPECT_EQ(worldText(world), kWorldSection);

    const std::string text = "GRAVITY_THETA 1.2\n" // 1: the widest angle
                             "GRAVITY_THETA 1.5\n" // 2
                             "GRAVITY_THETA -0.1\n" // 3
                             "GRAVITY_THETA nan\n" // 4
                             "GRAVITY_THETA 0.7\n"; // 5: the last one wins
    WorldTextReport report;
    readWorldText(world, text, &report);
    // Refused angles are applied like any other value, so NaN was in the world until the last line
    // replaced it with 0.7.
    EXPECT_EQ(world.gravityTheta, 0.7);
    ASSERT_EQ(report.refused, 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(report.firstRefused[i].number, i + 2);
        EXPECT_EQ(report.firstRefused[i].reason, "outside 0 to 1.2");
    }
}

TEST(WorldText, WhatIsAWorldFileAtAll)
{
    std::mt19937_64 random(11);
    std::string bytes(100000, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    std::string numbers;
    for (int i = 0; i < 10000; ++i)
        numbers += std::to_string(i) + " " + std::to_string(i * 0.5) + "\n";

    // A text passes if it holds nothing but blank lines and comments, or if some line has the form
    // of a world line, whatever junk surrounds it. The form is enough: MASS Nobody 3 counts
    // although no such body exists. A key without its value does not count, nor does a line with
    // control bytes in it. The two texts with a NUL inside are given their lengths, 9 and 6, since
    // a plain literal would end at the NUL.
    const struct {
        const char* name;
        std::string text;
        bool world;
    } cases[] = {
        {"empty", "", true},
        {"blank lines", "\n  \n\r\n", true},
        {"comments only", "# nothing yet\n#G 5\n", true},
        {"one world line after junk", "hello\nthere\nG 5\n", true},
        {"a body line whose body is missing", "MASS Nobody 3\n", true},
        {"junk around a world line", std::string("\x01\x02\n\0\nG 5\n", 9), true},
        {"a world line with control bytes", std::string("G 5\0\x01\n", 6), false},
        {"random bytes", bytes, false},
        {"numbers only", numbers, false},
        {"prose", "Dear reader,\nGravity is nice.\n", false},
        {"keys without values", "G\nMASS Rock\nNAME\n", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isWorldText(c.text), c.world) << c.name;
}
