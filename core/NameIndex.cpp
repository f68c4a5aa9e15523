/*
 * Answers which body of a list bears a name, and gives the earliest in list order when several
 * share it. Each body has an order number, and each name has its holders sorted by it. The index
 * is valid only for the list serial and change count it last followed, so whoever updates it along
 * with the list must call follow afterwards. To rename a body, take it, change the name and
 * reinsert it with the order it had.
 */
#include "NameIndex.h"

#include "Body.h"
#include "LinkedList.h"

#include <algorithm>

bool NameIndex::describes(const LinkedList* list) const
{
    return valid && list != nullptr && list->getSerial() == listSerial && list->getChanges() == listChanges;
}

void NameIndex::rebuild(const LinkedList* list)
{
    clear();
    for (ListNode* node = list->getHead(); node != nullptr; node = node->next)
        append(bodyOf(node));
    // Must come last, since clear marks the index invalid.
    follow(list);
}

void NameIndex::clear()
{
    byName.clear();
    orderOf.clear();
    hints.clear();
    nextOrder = 0;
    ++releases;
    valid = false;
}

void NameIndex::follow(const LinkedList* list)
{
    valid = true;
    listSerial = list->getSerial();
    listChanges = list->getChanges();
}

void NameIndex::append(Body* body)
{
    reinsert(body, nextOrder++);
}

bool NameIndex::take(Body* body, std::uint64_t& order)
{
    const auto found = orderOf.find(body);
    if (found == orderOf.end())
        return false;
    order = found->second;
    orderOf.erase(found);
    // A name may have become free, so every remembered count is now out of date.
    ++releases;

    const auto isBody = [body](const Holder& h) { return h.body == body; };
    auto entry = byName.find(body->name);
    if (entry == byName.end() || std::none_of(entry->second.begin(), entry->second.end(), isBody)) {
        // Its name was written past setName: look for it under any name.
        entry = std::find_if(byName.begin(), byName.end(), [&](const auto& e) {
            return std::any_of(e.second.begin(), e.second.end(), isBody);
        });
        // The body was known by its order alone, which is still handed back.
        if (entry == byName.end())
            return true;
    }
    std::vector<Holder>& holders = entry->second;
    holders.erase(std::find_if(holders.begin(), holders.end(), isBody));
    // first reads the front holder and holds only looks for the entry, so no empty entry may
    // remain.
    if (holders.empty())
        byName.erase(entry);
    return true;
}

void NameIndex::reinsert(Body* body, std::uint64_t order)
{
    orderOf[body] = order;
    std::vector<Holder>& holders = byName[body->name];
    // Kept in list order; bodies mostly arrive at the end.
    const auto at = std::find_if(holders.rbegin(), holders.rend(), [order](const Holder& h) { return h.order < order; });
    // Order 5 among holders 0, 3, 7: the search from the back stops at 3, and base() is the place
    // just after it, before 7.
    holders.insert(at.base(), Holder{order, body});
}

Body* NameIndex::first(const std::string& name) const
{
    const auto entry = byName.find(name);
    return entry == byName.end() ? nullptr : entry->second.front().body;
}

bool NameIndex::holds(const std::string& name) const
{
    return byName.count(name) != 0;
}

std::size_t NameIndex::knownHeld(const std::string& base) const
{
    const auto hint = hints.find(base);
    // Zero also stands for nothing known. Appending a body leaves a count usable; only a release
    // voids it.
    if (hint == hints.end() || hint->second.releases != releases)
        return 0;
    return hint->second.held;
}

void NameIndex::rememberHeld(const std::string& base, std::size_t count)
{
    hints[base] = Hint{count, releases};
}
