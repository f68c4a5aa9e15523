#pragma once

#include <string>

struct Example;

/// Writes `example` as a world file into `folder`, headed by its comment
/// lines; false, with the reason on standard error, when it cannot.
bool writeExample(const Example& example, const std::string& folder);

/// Runs `example` for `updates` updates and prints how it keeps: energy
/// drift, step sizes, and for a small world each body's distance range.
void reportExample(const Example& example, int updates);
