#include "BodyNamesList.h"

#include "World.h"

#include <QComboBox>
#include <QStringList>

#include <cstring>

void BodyNamesList::show(QComboBox& combo, const World& world)
{
    // FNV-1a over the names, each with its end: another name anywhere changes it.
    std::uint64_t names = 14695981039346656037ull;
    for (const ListNode* node = world.bodies->getHead(); node; node = node->next) {
        const char* name = bodyOf(node)->name;
        for (std::size_t i = 0, n = strnlen(name, sizeof bodyOf(node)->name); i <= n; ++i)
            names = (names ^ static_cast<unsigned char>(i < n ? name[i] : 0)) * 1099511628211ull;
    }
    const int count = world.bodies->getElements();
    if (names != listed || count != listedCount || combo.count() != count + 1) {
        QStringList items;
        items.reserve(count);
        for (const ListNode* node = world.bodies->getHead(); node; node = node->next)
            items << QString::fromUtf8(bodyOf(node)->name);
        combo.clear();
        combo.addItem("(No selection)");
        combo.addItems(items);
        listed = names;
        listedCount = count;
    }

    // The first item of the selected body's name, as a search of the texts finds it.
    int current = 0;
    if (const Body* selected = world.getBody(world.selectedId)) {
        int index = 1;
        for (const ListNode* node = world.bodies->getHead(); node; node = node->next, ++index)
            if (std::strncmp(bodyOf(node)->name, selected->name, sizeof selected->name) == 0) {
                current = index;
                break;
            }
    }
    combo.setCurrentIndex(current);
}
