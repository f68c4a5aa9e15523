#pragma once

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

/// What the open context menu showed.
struct MenuSeen {
    bool shown = false;
    QStringList texts;
    QList<bool> enabled;
};

/// Opens `widget`'s context menu at `at`, notes its entries, then types
/// `keys` into it. The menu runs its own event loop, so it is read from a timer.
inline MenuSeen contextMenuAt(QWidget* widget, QPoint at, const QList<Qt::Key>& keys)
{
    MenuSeen seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QMenu* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        poll.stop();
        seen.shown = true;
        for (const QAction* action : menu->actions()) {
            seen.texts << action->text();
            seen.enabled << action->isEnabled();
        }
        for (Qt::Key key : keys)
            QTest::keyClick(menu, key);
        // Keys that chose nothing must not leave the test waiting on the menu.
        if (menu->isVisible())
            menu->close();
    });
    poll.start();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    return seen;
}
