#pragma once

#include <cstdint>
#include <vector>

class World;

/// A world built from two numbers, for worlds too large to ship as files: the
/// number of bodies and the seed of the generator that places them. The same
/// numbers give the same world, body for body and bit for bit. Every template
/// sets the gravity tree's opening angle, leaves traces and vectors off and
/// frames the whole world in the view.
struct WorldTemplate {
    /// The title in the File menu's "New from Template".
    const char* title;
    /// What the world shows, a sentence or two for the dialog.
    const char* about;
    /// The number of bodies the dialog offers first.
    int suggestedBodies;
    void (*build)(World& world, int bodies, std::uint64_t seed);
};

/// The fewest and the most bodies a template builds; buildFromTemplate keeps
/// a number within them.
constexpr int kFewestTemplateBodies = 10;
constexpr int kMostTemplateBodies = 200000;

/// Every template, in the order of the menu.
const std::vector<WorldTemplate>& worldTemplates();

/// Builds `from` into `world`, which must be empty (freshly set to its
/// defaults), with `bodies` bodies (kept within the limits above) from `seed`.
void buildFromTemplate(const WorldTemplate& from, World& world, int bodies, std::uint64_t seed);
