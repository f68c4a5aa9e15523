/*
 * Sets the process-wide default format, which windows and contexts created afterwards start from.
 */
#include "GLFormat.h"

#include <QSurfaceFormat>

void useCompatibilityContext()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    QSurfaceFormat::setDefaultFormat(format);
}
