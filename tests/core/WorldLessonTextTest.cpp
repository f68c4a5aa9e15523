// What the world file says beyond bodies and settings: the units it names,
// the notes at its top and how a lesson opens (the body selected, the orbit
// and swept areas shown). Worlds without them are written as before.

#include "Units.h"
#include "ViewFrame.h"
#include "World.h"
#include "WorldText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The text of a world with default settings, without the blank line that ends the section. It is
// compared character for character, so a default changed in World must be changed here too. Its
// seven lines make a line appended to it number 8 in a report.
const std::string kWorldSection = "G 1\nSIMSPEED 1\nVIEW_SIZE 20\nVIEW_X 0\nVIEW_Y 0\nGRID_WIDTH 1\nTRACK 0\n";

// Cleans the world up and sets the defaults before reading, so one World can serve several texts
// in a row. The result is what the world writes after reading, which makes a round trip a single
// comparison; the world keeps what was read for further checks.
std::string read(World& world, const std::string& text, WorldTextReport* report = nullptr)
{
    world.cleanup();
    world.setDefaults();
    readWorldText(world, text, report);
    return worldText(world);
}

} // namespace

TEST(WorldLessonText, UnitsAreWrittenOnlyWhenNamedAndComeBackWithTheirG)
{
    for (int i = 0; i < kUnitSystemCount; ++i) {
        const UnitSystem& system = unitSystems()[i];
        World world;
        world.units = system.units;
        if (system.units != Units::None)
            world.gravityConstant = system.gravityConstant;
        const std::string text = worldText(world);
        if (system.units == Units::None) {
            EXPECT_EQ(text, kWorldSection + "\n");
            continue;
        }
        // The words stand in the order length, time, mass. The search below pins the line between
        // TRACK and the blank line that ends the section.
        const std::string line = std::string("UNITS ") + system.length + " " + system.time + " " + system.mass + "\n";
        EXPECT_NE(text.find("TRACK 0\n" + line + "\n"), std::string::npos) << text;
        World back;
        EXPECT_EQ(read(back, text), text);
        EXPECT_EQ(back.units, system.units);
        EXPECT_EQ(back.gravityConstant, system.gravityConstant);
        EXPECT_TRUE(gravityMatchesUnits(back));
        // A G that is off by one part in a thousand must no longer count as that of the named
        // units.
        back.gravityConstant *= 1.001;
        EXPECT_FALSE(gravityMatchesUnits(back)) << system.choice;
    }
}

TEST(WorldLessonText, UnitsTheProgramDoesNotKnowAreReportedAndLeaveNone)
{
    // Unknown words, two words instead of three, all lower case, and no words at all: each line is
    // refused as a whole, so a partly right one sets no units either.
    for (const char* line : {"UNITS parsec fortnight stone", "UNITS AU yr", "UNITS au yr msun", "UNITS"}) {
        World world;
        WorldTextReport report;
        read(world, kWorldSection + line + "\n", &report);
        EXPECT_EQ(world.units, Units::None) << line;
        // ASSERT ends the test when the count is wrong, because the next line indexes the first
        // entry.
        ASSERT_EQ(report.notUnderstood, 1u) << line;
        EXPECT_EQ(report.firstNotUnderstood[0].number, 8u);
    }
    World world;
    WorldTextReport report;
    // The wording is pinned only for three unknown words, not for lines that are too short.
    read(world, "UNITS parsec fortnight stone\n", &report);
    EXPECT_EQ(report.firstNotUnderstood[0].reason, "units the program does not know");
}

TEST(WorldLessonText, NotesAreTheCommentLinesAtTheTop)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> notes;
        std::string written; // when not the text itself
    };
    const std::string body = "NAME Moon\nMASS Moon 2\n";
    // Just one blank after the mark is dropped: "#   indented" gives a note with two leading
    // blanks, and a bare "#" gives an empty note. "# G 5" stays a note and does not set G, since
    // the text written back still says G 1.
    const Case cases[] = {
        {"none", kWorldSection + "\n", {}, ""},
        {"a lesson", "# Title\n#\n#   indented\n# G 5\n" + kWorldSection + "\n", {"Title", "", "  indented", "G 5"}, ""},
        {"no blank after the mark", "#tight\n" + kWorldSection + "\n", {"tight"}, "# tight\n" + kWorldSection + "\n"},
        {"comments further down are not notes", kWorldSection + "# not a note\n", {}, kWorldSection + "\n"},
        {"nor after a blank line", "\n# not a note\n" + kWorldSection, {}, kWorldSection + "\n"},
        {"line ends of either kind", "# one\r\n# two\r\n" + kWorldSection, {"one", "two"},
            "# one\n# two\n" + kWorldSection + "\n"},
    };
    for (const Case& c : cases) {
        World world;
        const std::string written = read(world, c.text + body);
        EXPECT_EQ(world.notes, c.notes) << c.name;
        // The values of the body do not matter here, so the expected text borrows them from the
        // output, from POSITION_X on. What is really compared is all that comes before: notes,
        // world section and NAME line.
        EXPECT_EQ(written, (c.written.empty() ? c.text : c.written) + "NAME Moon\n" + written.substr(written.find("POSITION_X")))
            << c.name;
    }
}

TEST(WorldLessonText, ALessonOpensWithItsBodySelectedAndKeepsWhatItShows)
{
    // SELECT names a body that comes later in the text, so its id can be settled only once that
    // body has been read.
    const std::string text = "# Watch Moon\n" + kWorldSection + "SELECT Moon\nSHOW AREAS\n\nNAME Earth\n\nNAME Moon\n";
    World world;
    WorldTextReport report;
    const std::string written = read(world, text, &report);
    EXPECT_TRUE(report.clean());
    EXPECT_EQ(world.selectedId, world.getBody("Moon")->id);
    EXPECT_EQ(world.opening.select, "Moon");
    EXPECT_FALSE(world.opening.orbit);
    EXPECT_TRUE(world.opening.sweptAreas);
    EXPECT_NE(written.find("TRACK 0\nSELECT Moon\nSHOW AREAS\n\nNAME Earth\n"), std::string::npos) << written;

    // A body of another name selects nothing and is kept as written; a SHOW of
    // something else is not understood.
    read(world, kWorldSection + "SELECT Nobody\nSHOW ORBIT\nSHOW ORBIT STARS\nSHOW\n\nNAME Earth\n", &report);
    EXPECT_EQ(world.selectedId, 0);
    EXPECT_EQ(world.opening.select, "Nobody");
    EXPECT_TRUE(world.opening.orbit);
    // SHOW ORBIT is taken; the SHOW with a word too many and the bare SHOW are the two refused.
    // The SELECT without a matching body does not count.
    EXPECT_EQ(report.notUnderstood, 2u);
}

TEST(WorldLessonText, EveryExampleReadsBackToItsOwnText)
{
    int examples = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORBITELLE_EXAMPLES_DIR)) {
        // Binary mode keeps line ends untranslated, so the comparison covers the bytes of the
        // file.
        std::ifstream file(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        World world;
        WorldTextReport report;
        EXPECT_EQ(read(world, text, &report), text) << entry.path();
        EXPECT_TRUE(report.clean()) << entry.path();
        EXPECT_FALSE(world.notes.empty()) << entry.path();
        ++examples;
    }
    // With an empty directory the loop would check nothing and still pass. Adding or removing an
    // example means changing this number.
    EXPECT_EQ(examples, 9);
}

TEST(WorldLessonText, TheFrameIsWrittenOnlyWhenNotFixedAndUnknownOnesAreReported)
{
    World world;
    EXPECT_EQ(read(world, kWorldSection + "FRAME FIXED\n"), kWorldSection + "\n");
    for (const char* word : {"CENTRED", "ROTATING"}) {
        // No body is called Sun, yet the SELECT line must survive, written after FRAME.
        const std::string text = kWorldSection + "FRAME " + word + "\nSELECT Sun\n\n";
        EXPECT_EQ(read(world, text), text);
        EXPECT_EQ(world.frame, *frameNamed(word));
    }
    // A refused word leaves the frame as the lines above it set it.
    for (const char* line : {"FRAME centred", "FRAME SPINNING", "FRAME"}) {
        WorldTextReport report;
        read(world, kWorldSection + "FRAME CENTRED\n" + line + "\n", &report);
        EXPECT_EQ(world.frame, Frame::Centred) << line;
        ASSERT_EQ(report.notUnderstood, 1u) << line;
        // Seven lines of the section and the accepted FRAME CENTRED come first, so the refused
        // line is the ninth.
        EXPECT_EQ(report.firstNotUnderstood[0].number, 9u);
        if (std::string(line) != "FRAME") {
            EXPECT_EQ(report.firstNotUnderstood[0].reason, "a frame the program does not know");
        }
    }
}
