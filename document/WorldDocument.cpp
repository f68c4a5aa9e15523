#include "WorldDocument.h"

#include "Timeline.h"
#include "World.h"
#include "WorldState.h"

#include <QUndoStack>

#include <algorithm>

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

int WorldDocument::undoLimitFor(int bodies)
{
    // A body of a state, its shared pointer's block and its place in the list.
    const std::size_t copyBytes = static_cast<std::size_t>(std::max(bodies, 1)) * (sizeof(Body) + 32);
    return static_cast<int>(std::clamp<std::size_t>(kHistoryBodyBytes / copyBytes, 1, kUndoLimit));
}

void WorldDocument::startAfresh()
{
    undoStack->clear();
    undoStack->setUndoLimit(undoLimitFor(world_->bodies->getElements()));
    worldRecorder->reset();
    worldRecorder->capture();
    editDepth = 0;
    editBefore.reset();
    moveDepth = 0;
    restartSeries();
    beginTimeline();
    setModified(false);
}
