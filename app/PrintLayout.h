#pragma once

#include <QSize>

/// The size at which a picture of `image` pixels prints on a printable `area`:
/// as large as fits, undistorted, in integer arithmetic (QSize::scale with
/// Qt::KeepAspectRatio). An empty image prints at no size.
inline QSize printedImageSize(QSize area, QSize image)
{
    if (image.width() <= 0 || image.height() <= 0)
        return QSize(0, 0);
    const qint64 width = qint64(area.height()) * image.width() / image.height();
    if (width <= area.width())
        return QSize(static_cast<int>(width), area.height());
    return QSize(area.width(), static_cast<int>(qint64(area.width()) * image.height() / image.width()));
}
