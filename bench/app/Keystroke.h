#pragma once
// A keystroke as the benchmarks of the window type it, and a click on a
// menu's title: posted through the event loop, however busy it is, and timed
// until the field or the menu shows it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <cstdio>
#include <cstdlib>

/// Waits, handling events, until `shown` says so; a bench that would wait
/// for ever says what it waited for instead and stops.
template <typename Shown>
void awaitShown(const char* what, Shown shown)
{
    QElapsedTimer clock;
    clock.start();
    while (!shown()) {
        if (clock.elapsed() > 30000) {
            std::printf("%s did not show within 30 s\n", what);
            std::exit(1);
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    }
}

/// Types one character at the end of `field` and returns the milliseconds
/// until the field shows it; then takes it back.
inline double keystrokeMs(QLineEdit* field)
{
    const QString before = field->text();
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5"));
    awaitShown("a keystroke", [&] { return field->text() != before; });
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier));
    awaitShown("a keystroke's undoing", [&] { return field->text() == before; });
    return ms;
}

/// Clicks the title of `menu` in `bar` and returns the milliseconds until the
/// menu shows; then closes it.
inline double menuOpeningMs(QMenuBar* bar, QMenu* menu)
{
    const QPoint at = bar->actionGeometry(menu->menuAction()).center();
    QElapsedTimer clock;
    clock.start();
    const QPointF global = bar->mapToGlobal(at);
    QCoreApplication::postEvent(bar, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                         Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(bar, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                         Qt::NoButton, Qt::NoModifier));
    awaitShown("a menu", [&] { return menu->isVisible(); });
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    menu->hide();
    awaitShown("a menu's closing", [&] { return !menu->isVisible(); });
    return ms;
}
