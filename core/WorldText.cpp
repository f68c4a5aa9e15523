#include "WorldText.h"

#include "Utf8.h"
#include "ValueRanges.h"
#include "ViewFrame.h"
#include "World.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

namespace {

// --- numbers ---

template <typename T>
void appendNumber(std::string& out, T value)
{
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// A conversion beyond the range still has a sign and a size: +-infinity when
// it was too large, +-0 when too small. The size is read from the text: the
// place of its first significant digit plus its exponent.
template <typename T>
T outOfRange(std::string_view number, bool hex)
{
    long long place = 0;
    bool point = false;
    bool significant = false;
    std::size_t i = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            point = true;
        } else if (c == 'e' || c == 'E' || c == 'p' || c == 'P') {
            break;
        } else if (!significant && c == '0') {
            if (point)
                --place;
        } else {
            significant = true;
            if (!point)
                ++place;
        }
    }
    long long exponent = 0;
    if (i + 1 < number.size()) {
        std::size_t j = i + 1;
        const bool negative = number[j] == '-';
        if (number[j] == '-' || number[j] == '+')
            ++j;
        for (; j < number.size() && exponent < 1000000000; ++j)
            exponent = exponent * 10 + (number[j] - '0');
        if (negative)
            exponent = -exponent;
    }
    // Hex digits count four bits each against an exponent of two.
    const long long size = (hex ? 4 * place : place) + exponent;
    return size > 0 ? std::numeric_limits<T>::infinity() : T(0);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void skipBlanks(std::string_view& text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    text.remove_prefix(i);
}

/// Converts the number at the start of `text` (after blanks) as C's scanf does
/// with "%f": optional sign, decimal or "0x" hexadecimal, "inf", "infinity",
/// "nan"; removes it from `text`. False when no number starts there.
template <typename T>
bool takeReal(std::string_view& text, T& value, bool* hexadecimal = nullptr)
{
    skipBlanks(text);
    const char* const start = text.data();
    const char* const end = start + text.size();
    const char* p = start;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars takes the minus itself; after a sign one more is not a number.
    if (p < end && (*p == '-' || *p == '+'))
        return false;

    T magnitude = 0;
    std::from_chars_result result{p, std::errc::invalid_argument};
    bool hex = false;
    if (end - p > 2 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        result = std::from_chars(p + 2, end, magnitude, std::chars_format::hex);
        hex = result.ec != std::errc::invalid_argument;
        if (hex && result.ec == std::errc::result_out_of_range)
            magnitude = outOfRange<T>(std::string_view(p + 2, result.ptr - (p + 2)), true);
    }
    if (!hex) {
        result = std::from_chars(p, end, magnitude);
        if (result.ec == std::errc::invalid_argument)
            return false;
        if (result.ec == std::errc::result_out_of_range)
            magnitude = outOfRange<T>(std::string_view(p, result.ptr - p), false);
    }
    value = negative ? -magnitude : magnitude;
    text.remove_prefix(result.ptr - start);
    if (hexadecimal != nullptr)
        *hexadecimal = hex;
    return true;
}

/// How much of a field or name a report quotes.
constexpr std::size_t kQuotedField = 40;

/// The line as a report quotes it: cut short, control bytes shown as "?".
std::string quoted(std::string_view line, std::size_t longest = 80)
{
    const std::size_t cut = utf8CutLength(line, longest);
    std::string text(line.substr(0, cut));
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    }
    if (cut < line.size())
        text += "...";
    return text;
}

/// What the report says of a number not read as written; empty when its
/// field (the run of non-blank bytes where it starts) was read whole, in decimal.
template <typename T>
std::string misreadNumber(std::string_view field, std::size_t taken, bool hexadecimal, T value)
{
    const std::string read = "read " + realText(value) + " from \"" + quoted(field, kQuotedField) + "\"";
    if (taken < field.size())
        return read + "; the rest of the field was ignored";
    return hexadecimal ? read + ", a hexadecimal number" : std::string();
}

/// takeReal, and in `misread` what the report should say of the number.
template <typename T>
bool takeNumberField(std::string_view& text, T& value, std::string& misread)
{
    skipBlanks(text);
    std::size_t n = 0;
    while (n < text.size() && !isBlank(text[n]))
        ++n;
    const std::string_view field = text.substr(0, n);
    const std::size_t before = text.size();
    bool hexadecimal = false;
    if (!takeReal(text, value, &hexadecimal))
        return false;
    misread = misreadNumber(field, before - text.size(), hexadecimal, value);
    return true;
}

/// Takes the next run of non-blank bytes (after blanks), as scanf's "%s" does.
bool takeToken(std::string_view& text, std::string_view& token)
{
    skipBlanks(text);
    std::size_t n = 0;
    while (n < text.size() && !isBlank(text[n]))
        ++n;
    if (n == 0)
        return false;
    token = text.substr(0, n);
    text.remove_prefix(n);
    return true;
}

/// The name a token stands for: cut like a stored name.
std::string nameOf(std::string_view token)
{
    return std::string(token.substr(0, utf8CutLength(token, kBodyNameMaxLength)));
}

bool startsWith(std::string_view text, std::string_view key)
{
    return text.substr(0, key.size()) == key;
}

// --- the lines ---

// Each field with the range the panel takes (ValueRanges.h); the file accepts
// more, and the report names what lies outside.
struct WorldField {
    const char* key;
    double World::*real; // null for TRACK
    ValueRange range;
    bool writtenAtZero = true; // else the line is left out while the value is 0
};

const WorldField kWorldFields[] = {
    {"G", &World::gravityConstant, ValueRange::Finite},
    {"SIMSPEED", &World::simSpeed, ValueRange::Speed},
    {"VIEW_SIZE", &World::viewSize, ValueRange::NonNegative},
    {"VIEW_X", &World::viewX, ValueRange::Finite},
    {"VIEW_Y", &World::viewY, ValueRange::Finite},
    {"GRID_WIDTH", &World::gridWidth, ValueRange::NonNegative},
    {"TRACK", nullptr, ValueRange::Track},
    // Worlds without the tree keep the text they always had.
    {"GRAVITY_THETA", &World::gravityTheta, ValueRange::OpeningAngle, false},
};

struct BodyField {
    const char* key;
    Vector Body::*vector;
    double Vector::*component;
    double Body::*real;
    float Body::*colour;
    bool Body::*flag;
    ValueRange range;
};

const BodyField kBodyFields[] = {
    {"POSITION_X", &Body::position, &Vector::x, nullptr, nullptr, nullptr, ValueRange::Finite},
    {"POSITION_Y", &Body::position, &Vector::y, nullptr, nullptr, nullptr, ValueRange::Finite},
    {"VELOCITY_X", &Body::velocity, &Vector::x, nullptr, nullptr, nullptr, ValueRange::Finite},
    {"VELOCITY_Y", &Body::velocity, &Vector::y, nullptr, nullptr, nullptr, ValueRange::Finite},
    {"COLOR_R", nullptr, nullptr, nullptr, &Body::colorR, nullptr, ValueRange::Colour},
    {"COLOR_G", nullptr, nullptr, nullptr, &Body::colorG, nullptr, ValueRange::Colour},
    {"COLOR_B", nullptr, nullptr, nullptr, &Body::colorB, nullptr, ValueRange::Colour},
    {"MASS", nullptr, nullptr, &Body::mass, nullptr, nullptr, ValueRange::NonNegative},
    {"RADIUS", nullptr, nullptr, &Body::radius, nullptr, nullptr, ValueRange::NonNegative},
    {"TRACE", nullptr, nullptr, nullptr, nullptr, &Body::drawTrace, ValueRange::Any},
    {"VECTOR", nullptr, nullptr, nullptr, nullptr, &Body::drawVector, ValueRange::Any},
};

/// What one line did: applied or not, and the value a field took with its range.
struct LineOutcome {
    bool applied = false;
    bool noBody = false; // a body line whose name no body holds yet
    bool unknownUnits = false;
    bool unknownFrame = false;
    double value = 0;
    ValueRange range = ValueRange::Any;
    /// Applied, but not as it reads: what the report says of it.
    std::string misread;
};

void writeBodyValue(std::string& out, const Body& body, const BodyField& field)
{
    if (field.vector != nullptr)
        appendNumber(out, body.*field.vector.*field.component);
    else if (field.real != nullptr)
        appendNumber(out, body.*field.real);
    else if (field.colour != nullptr)
        appendNumber(out, body.*field.colour);
    else
        out += body.*field.flag ? '1' : '0';
}

bool readWorldField(World* world, const WorldField& field, std::string_view rest, LineOutcome& outcome)
{
    double value = 0;
    if (!takeNumberField(rest, value, outcome.misread))
        return false;
    outcome.range = field.range;
    if (field.real == nullptr) {
        // Truncated toward zero; what no int can hold does not convert.
        if (!(value > std::numeric_limits<int>::min() - 1.0 && value < std::numeric_limits<int>::max() + 1.0))
            return false;
        value = static_cast<int>(value);
    }
    outcome.value = value;
    if (world == nullptr)
        return true;
    if (field.real != nullptr)
        world->*field.real = value;
    else
        world->trackMode = static_cast<int>(value);
    return true;
}

bool readBodyField(World* world, const BodyField& field, std::string_view rest, LineOutcome& outcome)
{
    std::string_view token;
    if (!takeToken(rest, token))
        return false;
    double real = 0;
    float colour = 0;
    if (!(field.colour != nullptr ? takeNumberField(rest, colour, outcome.misread)
                                  : takeNumberField(rest, real, outcome.misread)))
        return false;
    if (world == nullptr)
        return true; // only asked whether the line has the form of a body line
    Body* body = world->getBody(nameOf(token).c_str());
    if (body == nullptr) {
        outcome.noBody = true;
        return false;
    }
    outcome.range = field.range;
    outcome.value = field.colour != nullptr ? colour : real;
    if (field.vector != nullptr)
        body->*field.vector.*field.component = real;
    else if (field.real != nullptr)
        body->*field.real = real;
    else if (field.colour != nullptr)
        body->*field.colour = colour;
    else
        body->*field.flag = real != 0; // NaN sets it, as any value other than 0
    return true;
}

/// The rules of the world file applied to one line. Without a world, only
/// tells whether the line has the form of a world-file line (a body line then
/// counts whatever its name).
LineOutcome applyLine(World* world, std::string_view line)
{
    LineOutcome outcome;
    line = line.substr(0, line.find('\0'));
    for (const WorldField& field : kWorldFields) {
        if (!startsWith(line, field.key))
            continue;
        if (readWorldField(world, field, line.substr(std::strlen(field.key)), outcome)) {
            outcome.applied = true;
            return outcome;
        }
    }
    if (startsWith(line, "UNITS")) {
        std::string_view rest = line.substr(5);
        std::string_view length, time, mass;
        if (takeToken(rest, length) && takeToken(rest, time) && takeToken(rest, mass)) {
            if (const UnitSystem* system = unitSystemNamed(length, time, mass)) {
                if (world != nullptr)
                    world->units = system->units;
                outcome.applied = true;
                return outcome;
            }
            outcome.unknownUnits = true;
        }
        return outcome;
    }
    if (startsWith(line, "FRAME")) {
        std::string_view rest = line.substr(5);
        std::string_view word;
        if (takeToken(rest, word)) {
            if (const std::optional<Frame> frame = frameNamed(word)) {
                if (world != nullptr)
                    world->frame = *frame;
                outcome.applied = true;
                return outcome;
            }
            outcome.unknownFrame = true;
        }
        return outcome;
    }
    if (startsWith(line, "SELECT")) {
        std::string_view rest = line.substr(6);
        std::string_view token;
        if (takeToken(rest, token)) {
            if (world != nullptr)
                world->opening.select = nameOf(token);
            outcome.applied = true;
        }
        return outcome;
    }
    if (startsWith(line, "SHOW")) {
        std::string_view rest = line.substr(4);
        std::string_view word;
        World::Opening shows;
        while (takeToken(rest, word)) {
            if (word == "ORBIT")
                shows.orbit = true;
            else if (word == "AREAS")
                shows.sweptAreas = true;
            else
                return outcome;
        }
        if (!shows.orbit && !shows.sweptAreas)
            return outcome;
        if (world != nullptr) {
            world->opening.orbit = shows.orbit;
            world->opening.sweptAreas = shows.sweptAreas;
        }
        outcome.applied = true;
        return outcome;
    }
    if (startsWith(line, "NAME")) {
        std::string_view rest = line.substr(4);
        std::string_view token;
        if (takeToken(rest, token)) {
            if (world != nullptr) {
                const std::string name = nameOf(token);
                const bool taken = world->getBody(name.c_str()) != nullptr;
                const Body* body = world->createBody(name.c_str());
                if (taken) {
                    const std::string first = quoted(name, kQuotedField);
                    outcome.misread = "a second body named " + first + " is named " + quoted(body->name, kQuotedField)
                        + "; the lines for " + first + " change the first " + first;
                }
            }
            outcome.applied = true;
            return outcome;
        }
    }
    for (const BodyField& field : kBodyFields) {
        if (startsWith(line, field.key)) {
            outcome.applied = readBodyField(world, field, line.substr(std::strlen(field.key)), outcome);
            return outcome;
        }
    }
    return outcome;
}

bool isCommentOrBlank(std::string_view line)
{
    std::string_view rest = line;
    skipBlanks(rest);
    return rest.empty() || line.front() == '#';
}

/// No control byte but the tab: what an editor writes on a line.
bool isPlainText(std::string_view line)
{
    for (const char c : line) {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t') || u == 0x7f)
            return false;
    }
    return true;
}

/// Calls `each(number, line)` for every line of `text`, numbered from 1, line
/// ends ("\n" or "\r\n") removed; stops when `each` returns false.
template <typename Each>
void forEachLine(std::string_view text, Each each)
{
    std::size_t number = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!each(++number, line))
            return;
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

/// A note as the world keeps it: its line without the "#" and one blank after it.
std::string noteOf(std::string_view line)
{
    line.remove_prefix(1);
    if (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    return std::string(line);
}

} // namespace

std::string realText(double value)
{
    std::string text;
    appendNumber(text, value);
    return text;
}

std::string realText(float value)
{
    std::string text;
    appendNumber(text, value);
    return text;
}

void writeWorldText(const World& world, std::string& out)
{
    for (const std::string& note : world.notes) {
        out += note.empty() ? "#" : "# ";
        out += note;
        out += '\n';
    }
    for (const WorldField& field : kWorldFields) {
        if (!field.writtenAtZero && world.*field.real == 0.0)
            continue;
        out += field.key;
        out += ' ';
        if (field.real != nullptr)
            out += realText(world.*field.real);
        else
            appendNumber(out, world.trackMode);
        out += '\n';
    }
    if (world.units != Units::None) {
        const UnitSystem& units = unitSystem(world.units);
        out += "UNITS ";
        out += units.length;
        out += ' ';
        out += units.time;
        out += ' ';
        out += units.mass;
        out += '\n';
    }
    if (world.frame != Frame::Fixed) {
        out += "FRAME ";
        out += frameWord(world.frame);
        out += '\n';
    }
    if (!world.opening.select.empty()) {
        out += "SELECT ";
        out += world.opening.select;
        out += '\n';
    }
    if (world.opening.orbit || world.opening.sweptAreas) {
        out += "SHOW";
        out += world.opening.orbit ? " ORBIT" : "";
        out += world.opening.sweptAreas ? " AREAS" : "";
        out += '\n';
    }
    out += '\n';
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        const Body& body = *bodyOf(node);
        out += "NAME ";
        out += body.name;
        out += '\n';
        for (const BodyField& field : kBodyFields) {
            out += field.key;
            out += ' ';
            out += body.name;
            out += ' ';
            writeBodyValue(out, body, field);
            out += '\n';
        }
        out += '\n';
    }
}

std::string worldText(const World& world)
{
    std::string text;
    writeWorldText(world, text);
    return text;
}

bool readWorldLine(World& world, std::string_view line)
{
    return applyLine(&world, line).applied;
}

std::size_t readWorldText(World& world, std::string_view text, WorldTextReport* report)
{
    std::size_t applied = 0;
    bool atTop = true;
    forEachLine(text, [&](std::size_t number, std::string_view line) {
        atTop = atTop && !line.empty() && line.front() == '#';
        if (atTop) {
            world.notes.push_back(noteOf(line));
            return true;
        }
        const LineOutcome outcome = applyLine(&world, line);
        if (outcome.applied)
            ++applied;
        if (report == nullptr)
            return true;
        if (outcome.applied) {
            if (!outcome.misread.empty() && report->misread++ < WorldTextReport::kQuotedLines)
                report->firstMisread.push_back({number, quoted(line), outcome.misread});
            if (const char* why = outsideRange(outcome.range, outcome.value)) {
                if (report->refused++ < WorldTextReport::kQuotedLines)
                    report->firstRefused.push_back({number, quoted(line), why});
            }
        } else if (!isCommentOrBlank(line)) {
            if (report->notUnderstood++ < WorldTextReport::kQuotedLines)
                report->firstNotUnderstood.push_back(
                    {number, quoted(line), outcome.noBody ? "no body of this name above it"
                            : outcome.unknownUnits     ? "units the program does not know"
                            : outcome.unknownFrame     ? "a frame the program does not know"
                                                       : ""});
        }
        return true;
    });
    if (!world.opening.select.empty()) {
        if (const Body* body = world.getBody(world.opening.select.c_str()))
            world.selectedId = body->id;
    }
    if (report != nullptr)
        report->applied += applied;
    // A world just read shows its acceleration vectors before its first update.
    world.getAllAccelerations();
    return applied;
}

bool isWorldText(std::string_view text)
{
    bool found = false;
    bool anyLine = false;
    forEachLine(text, [&](std::size_t, std::string_view line) {
        std::string_view rest = line;
        skipBlanks(rest);
        if (rest.empty())
            return true;
        anyLine = true;
        // Only lines of text count: a short line of random bytes can begin
        // with "#" or "G5" by chance, one without control bytes hardly.
        if (!isPlainText(line))
            return true;
        found = line.front() == '#' || applyLine(nullptr, line).applied;
        return !found;
    });
    return found || !anyLine;
}
