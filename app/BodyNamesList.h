#pragma once

#include <cstdint>

class QComboBox;
class World;

/// The items of the panel's body choice: "(No selection)" and every body's
/// name, head to tail, with the selected body's name current. A refresh fills
/// the choice again only when the names changed: a world of 100,000 bodies
/// takes a combo box most of a second to fill.
class BodyNamesList {
public:
    void show(QComboBox& combo, const World& world);

private:
    std::uint64_t listed = 0;
    int listedCount = -1;
};
