// The commands on bodies: each one step of the history, named after the body.
#include "WorldDocument.h"

#include "CircularOrbit.h"
#include "OrbitByNumbers.h"
#include "World.h"

void WorldDocument::createBody()
{
    beginEdit();
    setModified(true);
    world_->selectedId = world_->createBody()->id;
    // The view's menu places the body it created next: keyed by the new
    // body's id, the placing merges into this step.
    endEdit(tr("Create %1").arg(selectedBodyName()), true, QStringLiteral("create %1").arg(world_->selectedId));
}

void WorldDocument::placedNewBody()
{
    edit(tr("Create %1").arg(selectedBodyName()), true, [] {}, QStringLiteral("create %1").arg(world_->selectedId));
}

void WorldDocument::deleteSelectedBody()
{
    const QString name = selectedBodyName();
    edit(tr("Delete %1").arg(name), true, [this] {
        setModified(true);
        Body* body = world_->getBody(world_->selectedId);
        world_->selectedId = 0;
        if (body) {
            body->alive = false;
            world_->deleteBodies();
        }
    });
}

bool WorldDocument::putSelected(const QString& text, const std::function<bool(World&, Body&)>& put)
{
    bool done = false;
    edit(text, true, [this, &done, &put] {
        Body* body = world_->getBody(world_->selectedId);
        done = body && !running && put(*world_, *body);
        if (done)
            setModified(true);
    });
    return done;
}

bool WorldDocument::circularOrbitOfSelected()
{
    return putSelected(tr("Circular orbit of %1").arg(selectedBodyName()), putOnCircularOrbit);
}

bool WorldDocument::orbitOfSelected(const OrbitRequest& request)
{
    return putSelected(tr("Orbit of %1").arg(selectedBodyName()),
                       [&request](World& world, Body& body) { return putOnOrbit(world, body, request); });
}

void WorldDocument::draggedVelocity()
{
    // The drag changed the body as it went; its start is the last step's end.
    edit(tr("Velocity of %1").arg(selectedBodyName()), true, [this] { setModified(true); });
}

void WorldDocument::clearTraces()
{
    edit(tr("Clear trace lines"), false, [this] {
        delete world_->traces;
        world_->traces = new LinkedList();
    });
}
