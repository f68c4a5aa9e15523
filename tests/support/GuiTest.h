#pragma once

#include "GLFormat.h"

#include <QObject>

/// The base of every Qt Test class that shows the scene view: Qt Test calls
/// initMain before the application exists, which is when the OpenGL
/// compatibility context the view draws with must be asked for.
class GuiTest : public QObject {
public:
    static void initMain() { useCompatibilityContext(); }
};
