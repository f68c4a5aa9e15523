// New, Open, Save and the snapshots: what replaces the world whole or keeps
// its text.
#include "WorldDocument.h"

#include "ValueRanges.h"
#include "World.h"
#include "WorldFiles.h"
#include "WorldText.h"

void WorldDocument::newDocument()
{
    newDocument([](World&) {});
}

void WorldDocument::newDocument(const std::function<void(World&)>& build)
{
    dropRun();
    snapshotTexts.clear();
    emit snapshotsCleared();
    clearWorld();
    build(*world_);
    startAfresh();
    emit worldReplaced(Replacement::New);
}

bool WorldDocument::open(const QString& path, WorldTextReport* report, QString* message)
{
    // The world is reset only once the file has been read whole and checked.
    if (!readWorldFile(path, *world_, report, message))
        return false;
    world_->simSpeed = speedWithinRange(world_->simSpeed);
    dropRun();
    snapshotTexts.clear();
    emit snapshotsCleared();
    startAfresh();
    // Restore goes back to the world as opened.
    store();
    emit worldReplaced(Replacement::Open);
    emit fileOpened(path);
    return true;
}

bool WorldDocument::save(const QString& path, QString* error)
{
    if (!writeWorldFile(path, *world_, error))
        return false;
    emit fileSaved(path);
    return true;
}

void WorldDocument::clearWorld()
{
    // The same World object stays: whoever shows it holds a pointer to it.
    world_->cleanup();
    world_->setDefaults();
    if (editDepth == 0)
        beginTimeline();
}

void WorldDocument::readText(std::string_view text)
{
    readWorldText(*world_, text);
    // A speed the slider cannot show would run that many updates per tick
    // unseen (1e12 is hours).
    world_->simSpeed = speedWithinRange(world_->simSpeed);
    if (editDepth == 0)
        beginTimeline();
}

QString WorldDocument::store(const QTime& now)
{
    // No date in the label: two stores in one second share it, and the later
    // text is what both restore.
    const QString label = now.toString("hh:mm:ss AP");
    snapshotTexts.insert(label, QString::fromStdString(worldText(*world_)));
    emit snapshotStored(label);
    return label;
}

void WorldDocument::restore(const QString& label)
{
    stopRun();
    beginEdit();
    clearWorld();
    readText(snapshotTexts.value(label).toStdString());
    restartSeries();
    endEdit(tr("Restore %1").arg(label), false);
    emit worldReplaced(Replacement::Restore);
}
