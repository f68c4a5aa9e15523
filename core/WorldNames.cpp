// Naming and finding bodies: the name rule of setName, kept fast by the name index.
#include "World.h"

#include "Utf8.h"

#include <cctype>
#include <cstring>
#include <string>

namespace {

const char kNewBodyName[] = "New Object";

std::string cutUtf8(std::string s, std::size_t limit)
{
    s.resize(utf8CutLength(s, limit));
    return s;
}

// The text as a name before duplicates are looked at: white space ends a name
// in the world file, so it becomes "_"; the name is cut to the buffer.
std::string nameBase(const char* text)
{
    std::string base(text);
    for (char& c : base) {
        if (std::isspace(static_cast<unsigned char>(c)))
            c = '_';
    }
    return cutUtf8(std::move(base), kBodyNameMaxLength);
}

// The name setName tries after `tries` names of `base` turned out taken: the
// base itself, then one more "_" each time, room for the underscores made by
// cutting the text so the bound holds; past kBodyNameMaxLength underscores,
// numbered.
std::string candidateName(const std::string& base, std::size_t tries)
{
    if (tries == 0)
        return base;
    if (tries <= static_cast<std::size_t>(kBodyNameMaxLength))
        return cutUtf8(base, kBodyNameMaxLength - tries) + std::string(tries, '_');
    const std::string suffix = "_" + std::to_string(tries);
    return cutUtf8(base, kBodyNameMaxLength - suffix.size()) + suffix;
}

} // namespace

void World::indexNames() const
{
    if (!nameIndex.describes(bodies))
        nameIndex.rebuild(bodies);
}

std::string World::freeName(const std::string& base, bool remember) const
{
    std::size_t tries = nameIndex.knownHeld(base);
    std::string name = candidateName(base, tries);
    while (nameIndex.holds(name))
        name = candidateName(base, ++tries);
    // The name found is about to be held too.
    if (remember && tries > 0)
        nameIndex.rememberHeld(base, tries + 1);
    return name;
}

void World::setName(Body* body, const char* text)
{
    if (body == nullptr || text == nullptr || text[0] == '\0')
        return;
    const std::string base = nameBase(text);
    indexNames();
    std::uint64_t order = 0;
    const bool indexed = nameIndex.take(body, order);
    const std::string name = freeName(base, indexed);
    std::memcpy(body->name, name.c_str(), name.size() + 1);
    if (indexed)
        nameIndex.reinsert(body, order);
}

Body* World::createBody()
{
    return createBody(kNewBodyName);
}

Body* World::createBody(const char* text)
{
    if (text == nullptr || text[0] == '\0')
        text = kNewBodyName;
    indexNames();
    Body* body = new Body(nextId - 100);
    bodies->addNode(new ListNode(body));
    body->id = nextId;
    ++nextId;
    const std::string name = freeName(nameBase(text), true);
    std::memcpy(body->name, name.c_str(), name.size() + 1);
    nameIndex.append(body);
    nameIndex.follow(bodies);
    return body;
}

Body* World::getBody(const char* name) const
{
    if (name == nullptr)
        return nullptr;
    indexNames();
    return nameIndex.first(name);
}

void World::deleteIndexedNode(ListNode* node)
{
    const bool followed = nameIndex.describes(bodies);
    std::uint64_t order = 0;
    if (followed)
        nameIndex.take(bodyOf(node), order);
    bodies->deleteNode(node);
    if (followed)
        nameIndex.follow(bodies);
}
