#pragma once
// A keystroke as the benchmarks of the window type it: posted through the
// event loop, however busy it is, and timed until the field shows it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

/// Types one character at the end of `field` and returns the milliseconds
/// until the field shows it; then takes it back.
inline double keystrokeMs(QLineEdit* field)
{
    const QString before = field->text();
    QElapsedTimer clock;
    clock.start();
    QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_5, Qt::NoModifier, "5"));
    while (field->text() == before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    const double ms = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    QCoreApplication::postEvent(field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier));
    while (field->text() != before)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 1);
    return ms;
}
