#pragma once

/// Asks for the compatibility OpenGL context the view's fixed-function drawing
/// needs. Call before the application object exists (program, tests, benchmarks).
void useCompatibilityContext();
