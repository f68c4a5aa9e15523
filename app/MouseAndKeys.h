#pragma once

#include <QList>
#include <QString>

class QMenu;

/// A menu entry whose text changes (Edit > Undo names the step it takes back)
/// keeps its fixed text in this property, for the lists of keys.
constexpr char kMenuEntryProperty[] = "menuEntry";

/// The text of Help > Mouse and keys: the view's mouse gestures, then every
/// menu entry of `menus` that has a shortcut, with each of its keys, as the
/// menus show them.
QString mouseAndKeysText(const QList<QMenu*>& menus);
