#include "WorldDocument.h"

#include "Timeline.h"
#include "World.h"
#include "WorldState.h"

#include <QUndoStack>

WorldDocument::WorldDocument(QObject* parent)
    : QObject(parent), world_(std::make_unique<World>()), undoStack(new QUndoStack(this)),
      worldRecorder(std::make_unique<WorldRecorder>(*world_)),
      timeline_(std::make_unique<Timeline>(*world_, *worldRecorder))
{
    // Only an empty stack takes a limit.
    undoStack->setUndoLimit(kUndoLimit);
    worldRecorder->capture();
    timeline_->begin();
}

WorldDocument::~WorldDocument()
{
    // The steps call back into the document; they go while it is whole.
    delete undoStack;
    undoStack = nullptr;
}

void WorldDocument::setModified(bool on)
{
    if (modified == on)
        return;
    modified = on;
    emit modifiedChanged(modified);
}

QString WorldDocument::selectedBodyName() const
{
    const Body* body = world_->getBody(world_->selectedId);
    return body ? QString::fromUtf8(body->name) : QString();
}

void WorldDocument::startAfresh()
{
    undoStack->clear();
    worldRecorder->reset();
    worldRecorder->capture();
    editDepth = 0;
    editBefore.reset();
    moveDepth = 0;
    restartSeries();
    beginTimeline();
    setModified(false);
}
