#pragma once

#include <QSurfaceFormat>

/// The view draws with the fixed-function pipeline; like the program, every
/// GUI test asks for a compatibility context before the application exists.
inline void useCompatibilityContext()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}
