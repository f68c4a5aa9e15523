#pragma once

#include <vector>

class World;

/// A world file of the collection: its name, the notes that head it (the
/// title, which the File menu shows, and the lines about it) and how it is built.
struct Example {
    const char* file;
    const char* title;
    const char* about;
    void (*build)(World&);
};

/// Every example, in the order of its file names.
const std::vector<Example>& exampleWorlds();

/// Builds `example` into an empty `world`, its numbers cut to ten significant
/// digits as the file shows them.
void makeWorld(const Example& example, World& world);
