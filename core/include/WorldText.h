#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class World;

// The world file: the one text of saved files, snapshots and printed worlds.
// Keyed lines, fields separated by one blank, each line ended by "\n":
//
//   G 1                   SIMSPEED 1     VIEW_SIZE 20    VIEW_X 0    VIEW_Y 0
//   GRID_WIDTH 1          TRACK 0        [GRAVITY_THETA 0.5]
//   [UNITS length time mass]   [FRAME CENTRED|ROTATING]   (empty line)
//
// GRAVITY_THETA only when the opening angle is not 0; UNITS only when the
// world names its units (Units.h); FRAME only when the view's frame is not
// the fixed one (ViewFrame.h); "SELECT name" and "SHOW ORBIT AREAS"
// (either word) only when the world's file asked for them (World::opening).
// The world's notes, when it has any, come first, each line "# note".
//
// then for every body, in list order, "NAME name", the eleven lines
// "KEY name value" for POSITION_X, POSITION_Y, VELOCITY_X, VELOCITY_Y, COLOR_R,
// COLOR_G, COLOR_B, MASS, RADIUS, TRACE, VECTOR, and an empty line.
// Names are UTF-8 bytes as stored. No locale takes part, in either direction.

/// Appends the text of `world` to `out`. Every real is written with the
/// shortest text that reads back to the same double (colours: the same float),
/// so writing and reading give back the world bit for bit; infinities and NaN
/// are written "inf", "-inf", "nan", "-nan".
void writeWorldText(const World& world, std::string& out);

/// The text of `world` as writeWorldText writes it.
std::string worldText(const World& world);

/// Applies one line, without its line end, to `world`; a NUL byte ends the
/// line. The first rule whose key begins the line and whose fields convert
/// applies. World lines set their setting; "NAME token" appends a body named as
/// World::setName names it; a body line changes the first body whose name is
/// the token and is dropped when there is none. Blanks before a field are
/// optional and skipped, whatever follows the last field is ignored, and a
/// name token longer than kBodyNameMaxLength bytes is cut as names are.
/// Values are read as doubles (colours as floats); beyond the range they become
/// infinite or zero; a TRACK outside the range of int does not convert.
/// Returns true when a rule applied; other lines change nothing.
bool readWorldLine(World& world, std::string_view line);

/// What a read met beside the lines that applied: lines it did not understand
/// and values that the panel would refuse, each counted, the first few quoted.
struct WorldTextReport {
    struct Line {
        std::size_t number = 0; ///< from 1
        std::string text;       ///< cut to 80 bytes, control bytes as "?"
        std::string reason;     ///< may be empty
    };
    static constexpr std::size_t kQuotedLines = 5;

    std::size_t applied = 0;
    /// Lines no rule applied to; blank lines and "#" comments are not counted.
    std::size_t notUnderstood = 0;
    std::vector<Line> firstNotUnderstood;
    /// Values stored as read that the panel would not take (a negative mass).
    std::size_t refused = 0;
    std::vector<Line> firstRefused;
    /// Lines that applied, but not as they read; `reason` says how: a number
    /// read in part ("0,5" read as 0) or in hexadecimal ("0x10" as 16), or a
    /// second NAME of a name, which the naming rules rename while the lines
    /// for that name still change the first body.
    std::size_t misread = 0;
    std::vector<Line> firstMisread;

    bool clean() const { return notUnderstood == 0 && refused == 0 && misread == 0; }
};

/// Applies every line of `text` in order with readWorldLine, then computes
/// the bodies' accelerations. Lines end with "\n" or "\r\n". The "#" lines
/// at the top become the world's notes, and a SELECT line that names a body
/// selects it. Read into a reset world (fresh, or cleanup() then
/// setDefaults()), so that what the text leaves out has its default. Returns
/// the number of lines that applied; `report`, when given, learns the rest.
std::size_t readWorldText(World& world, std::string_view text, WorldTextReport* report = nullptr);

/// Whether `text` is a world file at all: a line without control bytes that
/// has the form of a world-file line or is a "#" comment, or no line but blank
/// ones. Reads no world; random bytes and columns of numbers are not one.
bool isWorldText(std::string_view text);

/// The shortest text that reads back to `value` exactly.
std::string realText(double value);
/// The shortest text that reads back to `value` as a float exactly.
std::string realText(float value);
