#include "World.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

namespace {

const char kNewBodyName[] = "New Object";


// Cuts `s` to at most `limit` bytes without splitting a UTF-8 sequence, so a
// shortened name stays readable text.
void cutUtf8(std::string& s, std::size_t limit)
{
    if (s.size() <= limit)
        return;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80)
        --cut;
    // Text that is not UTF-8 at all is cut by bytes rather than emptied.
    s.resize(cut > 0 ? cut : limit);
}

} // namespace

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
    bodies = new LinkedList;
    traces = new LinkedList;
    maxTraceSegments = 1000000;
    timeStep = static_cast<double>(0.01f);
    gravityConstant = 1.0;
    simSpeed = 1.0;
    elapsedTime = 0.0;
    nextId = 100;
    selectedId = 0;
    viewX = 0.0;
    viewY = 0.0;
    viewSize = 20.0;
    gridWidth = 1.0;
    trackMode = 0;
}

void World::cleanup()
{
    delete bodies;
    bodies = nullptr;
    delete traces;
    traces = nullptr;
}

void World::setName(Body* body, const char* text)
{
    if (body == nullptr || text == nullptr || text[0] == '\0')
        return;
    // White space ends a name in the world file.
    std::string base(text);
    for (char& c : base) {
        if (std::isspace(static_cast<unsigned char>(c)))
            c = '_';
    }
    cutUtf8(base, kBodyNameMaxLength);

    auto heldByOther = [&](const std::string& candidate) {
        for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
            const Body* other = bodyOf(node);
            if (other != body && candidate == other->name)
                return true;
        }
        return false;
    };

    std::string name = base;
    for (std::size_t underscores = 1; heldByOther(name); ++underscores) {
        if (underscores <= kBodyNameMaxLength) {
            // Room for the underscores is made by cutting the text, so the
            // bound holds and the result still differs from every other name.
            name = base;
            cutUtf8(name, kBodyNameMaxLength - underscores);
            name.append(underscores, '_');
        } else {
            // Every all-underscore name up to the bound is taken: number it.
            name = base;
            const std::string suffix = "_" + std::to_string(underscores);
            cutUtf8(name, kBodyNameMaxLength - suffix.size());
            name += suffix;
        }
    }
    std::memcpy(body->name, name.c_str(), name.size() + 1);
}

Body* World::createBody()
{
    Body* body = new Body(nextId - 100);
    bodies->addNode(new ListNode(body));
    body->id = nextId;
    ++nextId;
    setName(body, kNewBodyName);
    return body;
}

Body* World::getBody(int id) const
{
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        if (bodyOf(node)->id == id)
            return bodyOf(node);
    }
    return nullptr;
}

Body* World::getBody(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        if (std::strcmp(bodyOf(node)->name, name) == 0)
            return bodyOf(node);
    }
    return nullptr;
}

void World::deleteBody(int id)
{
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        if (bodyOf(node)->id == id) {
            bodies->deleteNode(node);
            return;
        }
    }
}

void World::deleteBodies()
{
    ListNode* node = bodies->getHead();
    while (node != nullptr) {
        ListNode* next = node->next;
        if (!bodyOf(node)->alive)
            bodies->deleteNode(node);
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
    double largest = 1.0;
    for (ListNode* node = bodies->getHead(); node != nullptr; node = node->next) {
        if (bodyOf(node)->radius > largest)
            largest = bodyOf(node)->radius;
    }
    return largest;
}
