#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <memory>

class WorldDocument;

/// Work that survives a crash: while the document holds unsaved changes, its
/// world is written to a recovery file every minute and whenever a run stops,
/// through the safe write, on a thread of its own so a slow disk never holds
/// up a frame. What makes the document unmodified (Save, New, a successful
/// Open) removes the file, and so does a normal exit (the destructor): a file
/// found at the start was left by a program that did not close properly.
///
/// One program at a time keeps the file at a path, under a lock beside it; a
/// second one started meanwhile keeps none and finds none left behind. The
/// lock of a program that was killed is taken over.
class CrashRecovery : public QObject {
    Q_OBJECT

public:
    static constexpr int kIntervalMs = 60 * 1000;

    /// Follows `document`, writing to `path` (its folder is made when needed).
    CrashRecovery(WorldDocument& document, const QString& path, QObject* parent = nullptr);
    /// Waits for a write under way, then removes the file.
    ~CrashRecovery() override;

    /// ~/.local/share/Orbitelle/recovery.orbitelle ($XDG_DATA_HOME when set).
    static QString defaultPath();

    const QString& path() const { return recoveryPath; }
    /// False when another program keeps the file at this path.
    bool keepsFile() const { return locked; }
    /// True when a file was at the path as this program started.
    bool foundLeftBehind() const { return leftBehind; }

    /// Writes the world as it is now, if it holds unsaved changes.
    void writeNow();
    /// Removes the file.
    void discard();
    /// Returns once the writes and removals asked for so far are done.
    void waitForWrites();
    /// How often the world is written while modified; kIntervalMs unless a test says.
    void setInterval(int ms) { timer.setInterval(ms); }

signals:
    /// A write ended: `error` is empty when the file holds the world.
    void written(const QString& error);
    /// No recovery copy can be kept (a full disk, a folder that cannot be
    /// written); said once in a program's life, so a failing disk does not
    /// repeat it every minute.
    void cannotKeepCopy(const QString& message);

private:
    void changed();
    void cannotKeep(const QString& reason);
    void modifiedChanged(bool modified);

    WorldDocument& document;
    const QString recoveryPath;
    QLockFile lock;
    bool locked = false;
    bool leftBehind = false;
    bool toldCannotKeep = false;
    /// The world changed since the last write was asked for.
    bool pending = false;
    QTimer timer;
    /// One thread: writes and removals happen in the order asked.
    QThreadPool worker;
};
