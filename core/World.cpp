/*
 * Owns the body and trace lists and gives the basic operations on them: start values, lookup by
 * id, removal and passes over the living bodies. Bodies leave in two steps, first marked as not
 * alive and later unlinked by deleteBodies, so loops in between must test alive. Removal goes
 * through deleteIndexedNode, which keeps the name index in step with the list.
 */
#include "World.h"

World::World()
{
    setDefaults();
}

World::~World()
{
    cleanup();
}

void World::setDefaults()
{
    // Allocates without freeing, so a world that already has lists needs cleanup first.
    bodies = new LinkedList;
    traces = new LinkedList;
    maxTraceSegments = 1000000;
    // The float nearest to 0.01 widened to double, about 0.0099999998, which is not the same as
    // the double 0.01.
    timeStep = static_cast<double>(0.01f);
    gravityConstant = 1.0;
    simSpeed = 1.0;
    elapsedTime = 0.0;
    advancedTime = 0.0;
    nextId = 100;
    // Ids are handed out from 100 up, so 0 selects no newly created body.
    selectedId = 0;
    viewX = 0.0;
    viewY = 0.0;
    viewSize = 20.0;
    gridWidth = 1.0;
    trackMode = kTrackFixedPoint;
    units = Units::None;
    frame = Frame::Fixed;
    moments.clear();
    notes.clear();
    opening = Opening();
    gravityTheta = 0.0;
}

void World::cleanup()
{
    nameIndex.clear();
    delete bodies;
    bodies = nullptr;
    delete traces;
    traces = nullptr;
}

Body* World::getBody(int id) const
{
    const FoundBody& last = lastFound;
    // The remembered answer holds only while the list and its counters are unchanged. A failed
    // search is remembered too, and the body's id is compared again in case it was altered in
    // place.
    if (last.id == id && last.list == bodies && last.serial == bodies->getSerial()
        && last.changes == bodies->getChanges() && (last.body == nullptr || last.body->id == id))
        return last.body;
    Body* found = nullptr;
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        if (bodyOf(node)->id == id) {
            found = bodyOf(node);
            break;
        }
    }
    lastFound = FoundBody{bodies, bodies->getSerial(), bodies->getChanges(), id, found};
    return found;
}

void World::deleteBody(int id)
{
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        if (bodyOf(node)->id == id) {
            deleteIndexedNode(node);
            return;
        }
    }
}

void World::deleteBodies()
{
    ListNode* node = bodies->getHead();
    while (node != nullptr) {
        // Read before the node is deleted, since its link is gone afterwards.
        ListNode* next = node->next;
        if (!bodyOf(node)->alive)
            deleteIndexedNode(node);
        node = next;
    }
}

void World::updateBodies()
{
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        if (bodyOf(node)->alive)
            bodyOf(node)->update();
    }
}

void World::worldForceZeroBodies()
{
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        if (bodyOf(node)->alive)
            bodyOf(node)->worldForce.zero();
    }
}

double World::getLargestRadius() const
{
    // Starting at 1 makes this the least result, also for an empty world.
    double largest = 1.0;
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        if (bodyOf(node)->radius > largest)
            largest = bodyOf(node)->radius;
    }
    return largest;
}
