#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>

class QMenu;
class QSpinBox;
class QWidget;
class WorldDocument;
struct WorldTemplate;

/// What File > "New from Template" asks before it builds a world.
struct TemplateChoice {
    int bodies = 0;
    std::uint64_t seed = 1;
};

/// The submenu, one entry per template (WorldTemplates.h) in its order;
/// `chosen` is called with the template of the entry triggered.
QMenu* templatesMenu(QWidget* parent, std::function<void(const WorldTemplate&)> chosen);

/// Makes a world of `from` the document, as New does with an empty one: no
/// run, no snapshots, a history and series afresh, not modified.
void newDocumentFromTemplate(WorldDocument& document, const WorldTemplate& from, const TemplateChoice& choice);

/// The small dialog that asks for the number of bodies and the seed,
/// offering the template's suggested number first.
class TemplateDialog : public QDialog {
public:
    TemplateDialog(const WorldTemplate& from, QWidget* parent);

    TemplateChoice choice() const;

    QSpinBox* bodiesBox = nullptr;
    QSpinBox* seedBox = nullptr;
};
