// Builds the example worlds that ship with the program and writes them as
// world files, or runs each through World::update() and reports how it keeps.
//
//   build/main/tools/make_examples resources/examples     writes every file
//   build/main/tools/make_examples --report [updates]     runs each world
//
// The worlds are built in ExampleBuilders.cpp, written and reported on in
// ExampleFiles.cpp.

#include "ExampleBuilders.h"
#include "ExampleFiles.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--report") == 0) {
        const int updates = argc >= 3 ? std::atoi(argv[2]) : 1000;
        for (const Example& example : exampleWorlds()) {
            if (argc >= 4 && std::strstr(example.file, argv[3]) == nullptr)
                continue;
            reportExample(example, updates);
        }
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s FOLDER | --report [UPDATES [NAME]]\n", argv[0]);
        return 2;
    }
    for (const Example& example : exampleWorlds()) {
        if (!writeExample(example, argv[1]))
            return 1;
    }
    return 0;
}
