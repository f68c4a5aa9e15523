/*
 * Turns the document's signals into queued writes of its world to one recovery path. A change only
 * marks the copy as out of date and starts the timer; the next tick, or a run that stops, makes
 * the text on this object's thread and hands it to the worker. Results return as queued calls, so
 * the signals are emitted on this thread too. Without the lock taken in the constructor, writes
 * and removals return at once.
 */
#include "CrashRecovery.h"

#include "WorldDocument.h"
#include "WorldFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

CrashRecovery::CrashRecovery(WorldDocument& document, const QString& path, QObject* parent)
    : QObject(parent), document(document), recoveryPath(path), lock(path + QStringLiteral(".lock"))
{
    worker.setMaxThreadCount(1);
    // Held as long as the program lives; only a lock whose program is gone is stale.
    lock.setStaleLockTime(0);
    // The lock file lies in this folder too, so the folder has to exist before tryLock.
    QDir().mkpath(QFileInfo(path).absolutePath());
    locked = lock.tryLock(0);
    // Another program holding the lock keeps the copy; any other failure
    // means none is kept at all. Said once the caller listens.
    if (!locked && lock.error() != QLockFile::LockFailedError)
        QMetaObject::invokeMethod(
            this, [this] { cannotKeep(tr("cannot make a file there")); }, Qt::QueuedConnection);
    // exists() follows links, so a link whose target is gone counts only through isSymLink().
    const QFileInfo found(path);
    leftBehind = locked && (found.exists() || found.isSymLink());

    timer.setInterval(kIntervalMs);
    connect(&timer, &QTimer::timeout, this, [this] {
        if (pending)
            writeNow();
    });
    connect(&document, &WorldDocument::worldEdited, this, &CrashRecovery::changed);
    connect(&document, &WorldDocument::worldReplaced, this, &CrashRecovery::changed);
    connect(&document, &WorldDocument::ticked, this, &CrashRecovery::changed);
    connect(&document, &WorldDocument::timelineMoved, this, &CrashRecovery::changed);
    connect(&document, &WorldDocument::runStopped, this, &CrashRecovery::writeNow);
    connect(&document, &WorldDocument::modifiedChanged, this, &CrashRecovery::modifiedChanged);
    if (document.isModified())
        changed();
}

CrashRecovery::~CrashRecovery()
{
    if (!locked)
        return;
    // A queued write that ended after the removal would put the file back, and its job still uses
    // this object.
    worker.waitForDone();
    QFile::remove(recoveryPath);
}

QString CrashRecovery::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Orbitelle/recovery.orbitelle");
}

void CrashRecovery::changed()
{
    pending = true;
    // A running timer is left alone: restarting it at each change would put the write off for as
    // long as changes keep coming.
    if (document.isModified() && !timer.isActive())
        timer.start();
}

void CrashRecovery::modifiedChanged(bool modified)
{
    if (modified) {
        changed();
        return;
    }
    timer.stop();
    pending = false;
    discard();
}

void CrashRecovery::writeNow()
{
    if (!locked || !document.isModified())
        return;
    // Cleared as the text is taken, so a change made while the worker writes sets it again and
    // gets the next tick.
    pending = false;
    // The text is made here, where the world lives; the disk is the worker's.
    const QByteArray text = worldFileText(document.world());
    worker.start([this, text] {
        QString error;
        const bool saved = writeWorldFileText(recoveryPath, text, &error);
        QMetaObject::invokeMethod(
            this,
            [this, saved, error] {
                if (!saved)
                    cannotKeep(error);
                emit written(saved ? QString() : error);
            },
            Qt::QueuedConnection);
    });
}

void CrashRecovery::cannotKeep(const QString& reason)
{
    if (toldCannotKeep)
        return;
    toldCannotKeep = true;
    emit cannotKeepCopy(
        tr("Cannot keep a recovery copy of the world at %1: %2.").arg(QDir::toNativeSeparators(recoveryPath), reason));
}

void CrashRecovery::discard()
{
    if (!locked)
        return;
    // Queued behind the writes already asked for, so none of them can bring the file back.
    worker.start([path = recoveryPath] { QFile::remove(path); });
}

void CrashRecovery::waitForWrites()
{
    worker.waitForDone();
}
