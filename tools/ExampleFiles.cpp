// The example worlds written out as files, or run and reported on.

#include "ExampleFiles.h"

#include "ExampleBuilders.h"
#include "World.h"
#include "WorldText.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The world is built and turned into text in full before the file is opened, so the disk is
// touched only once there is something to write. Title and description become notes first, because
// the text is made from the world as it stands at that moment.
bool writeExample(const Example& example, const std::string& folder)
{
    World world;
    makeWorld(example, world);
    // The title and the lines about the world are its notes, at the top of the file.
    world.notes.push_back(example.title);
    // Each line of the description becomes one note without its newline. For "ab\ncd" the first
    // pass takes 2 characters and moves on 3, past the newline; the second finds no newline, takes
    // 2 and lands on the terminator. A blank line in the middle gives an empty note, a newline at
    // the very end adds none, and an empty description adds no notes.
    for (const char* line = example.about; *line != '\0';) {
        const char* end = std::strchr(line, '\n');
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - line) : std::strlen(line);
        world.notes.emplace_back(line, length);
        line += length + (end != nullptr ? 1 : 0);
    }
    const std::string text = worldText(world);
    const std::string path = folder + "/" + example.file;
    // Binary mode keeps the line ends exactly as the text has them on every platform.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closing comes first in the condition so that the file is closed even after a short write.
    // Its result counts too, since buffered bytes may fail to reach the disk only then.
    if (std::fclose(file) != 0 || !written) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

namespace {

// The heaviest body of the world, which the report measures distances from.
const Body* heaviest(const World& world)
{
    const Body* best = nullptr;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        // The strict comparison keeps the first of several equal masses; an empty list gives null.
        if (best == nullptr || bodyOf(node)->mass > best->mass)
            best = bodyOf(node);
    }
    return best;
}

} // namespace

void reportExample(const Example& example, int updates)
{
    World world;
    makeWorld(example, world);
    // Both drift figures are fractions of this starting energy, so worlds of different scales can
    // be compared.
    const double e0 = world.getEnergy();
    const int n0 = world.bodies->getElements();
    double worst = 0.0;
    // Starts beyond any real step, as the zero below starts under it, so the first update replaces
    // both.
    double leastStep = 1e300;
    double mostStep = 0.0;
    struct Range {
        std::string name;
        double least = 1e300, most = 0.0;
    };
    // Ranges hold their own copy of the name and find the body again after each update, because a
    // body present at the start may no longer be there later.
    std::vector<Range> ranges;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next)
        ranges.push_back({bodyOf(node)->name});
    for (int i = 0; i < updates; ++i) {
        world.update();
        worst = std::fmax(worst, std::fabs((world.getEnergy() - e0) / e0));
        leastStep = std::fmin(leastStep, world.timeStep);
        mostStep = std::fmax(mostStep, world.timeStep);
        // Looked up anew each time, since the update may have changed which bodies exist and what
        // they weigh.
        const Body* centre = heaviest(world);
        for (Range& range : ranges) {
            const Body* b = world.getBody(range.name.c_str());
            // The centre is skipped because its distance to itself would pull its least value to
            // 0.
            if (b == nullptr || b == centre)
                continue;
            const double d = (b->position - centre->position).magnitude();
            range.least = std::fmin(range.least, d);
            range.most = std::fmax(range.most, d);
        }
    }
    std::printf("%-24s bodies %d -> %d  time %.4g  steps %.3g..%.3g  worst drift %.3g  final drift %.3g  "
                "steps/update %.2f\n",
        example.file, n0, world.bodies->getElements(), world.elapsedTime, leastStep, mostStep, worst,
        (world.getEnergy() - e0) / e0, static_cast<double>(world.timeStepCount) / updates);
    // The count at the start decides: 12 bodies still get their own lines, 13 get the summary
    // alone.
    if (n0 > 12)
        return;
    for (ListNode* node = world.bodies->getHead(); node != nullptr; node = node->next) {
        bool known = false;
        for (const Range& range : ranges)
            known = known || range.name == bodyOf(node)->name;
        if (!known)
            std::printf("    new body %s\n", bodyOf(node)->name);
    }
    for (const Range& range : ranges) {
        const Body* b = world.getBody(range.name.c_str());
        if (b == nullptr)
            std::printf("    %-12s gone\n", range.name.c_str());
        else
            std::printf("    %-12s distance %9.4g .. %-9.4g now (%9.4g, %9.4g)  speed %9.4g\n", b->name,
                range.least, range.most, b->position.x, b->position.y, b->velocity.magnitude());
    }
}

