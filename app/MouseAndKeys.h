#pragma once

#include <QList>
#include <QString>

class QMenu;

/// The text of Help > Mouse and keys: the view's mouse gestures, then every
/// menu entry of `menus` that has a shortcut, with it, as the menus show them.
QString mouseAndKeysText(const QList<QMenu*>& menus);
