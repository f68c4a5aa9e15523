#pragma once

// Small helpers shared by the window's tests.

#include <QApplication>
#include <QByteArray>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <thread>

/// Replaces the field's text by typing, as a user does, and finishes the entry
/// with Return when `finish` is set.
inline void typeInto(QLineEdit* edit, const QString& text, bool finish = true)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
    if (finish)
        QTest::keyClick(edit, Qt::Key_Return);
}

/// Chooses an item the way a user's click does, so `activated` fires.
inline void choose(QComboBox* combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

inline QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

/// Runs `answer` on the next modal dialog as soon as it shows, from the event loop.
inline void answerNextModal(const std::function<void(QWidget*)>& answer)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

/// Ends the test program with a message when it is still alive after
/// `seconds`: a read that should be refused at once must fail the test if it
/// ever blocks (a pipe without writer) or grows without end (/dev/zero),
/// instead of hanging the whole run.
class Watchdog {
public:
    Watchdog(const char* what, int seconds)
        : thread([this, what, seconds] {
              std::unique_lock<std::mutex> lock(mutex);
              if (!condition.wait_for(lock, std::chrono::seconds(seconds), [this] { return done; })) {
                  std::fprintf(stderr, "FAIL: %s took more than %d s\n", what, seconds);
                  std::_Exit(3);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        condition.notify_one();
        thread.join();
    }

private:
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
    std::thread thread;
};
