/*
 * Covers the steps from a template to a new world: the menu hands the chosen template to a
 * callback, the dialog asks for the number of bodies and the seed, and newDocumentFromTemplate
 * builds the world from both. The steps share only the WorldTemplate and the TemplateChoice, so
 * running the dialog in between is up to the caller.
 */
#include "NewFromTemplate.h"

#include "WorldDocument.h"
#include "WorldTemplates.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

QMenu* templatesMenu(QWidget* parent, std::function<void(const WorldTemplate&)> chosen)
{
    QMenu* menu = new QMenu(QObject::tr("New from &Template"), parent);
    for (const WorldTemplate& entry : worldTemplates()) {
        // The lambda keeps this pointer for as long as the menu lives, so the templates must stay
        // where they are in memory that long.
        const WorldTemplate* from = &entry;
        QObject::connect(menu->addAction(QString::fromUtf8(entry.title) + QStringLiteral("...")),
            &QAction::triggered, menu, [chosen, from] { chosen(*from); });
    }
    return menu;
}

void newDocumentFromTemplate(WorldDocument& document, const WorldTemplate& from, const TemplateChoice& choice)
{
    // The lambda holds references to the arguments, so it has to run before newDocument returns.
    document.newDocument([&](World& world) { buildFromTemplate(from, world, choice.bodies, choice.seed); });
}

TemplateDialog::TemplateDialog(const WorldTemplate& from, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("New from Template"));
    QLabel* about = new QLabel(QString::fromUtf8(from.about), this);
    about->setWordWrap(true);

    bodiesBox = new QSpinBox(this);
    // The range comes before the value, because a spin box clamps what it is given and starts with
    // 0 to 99.
    bodiesBox->setRange(kFewestTemplateBodies, kMostTemplateBodies);
    bodiesBox->setSingleStep(1000);
    bodiesBox->setGroupSeparatorShown(true);
    bodiesBox->setValue(from.suggestedBodies);
    // The same seed builds the same world; another one another world of the kind.
    seedBox = new QSpinBox(this);
    // The box holds an int, so seeds end at 2147483647 although the field has 64 bits. With no
    // negative values, the cast in choice() keeps the number.
    seedBox->setRange(0, std::numeric_limits<int>::max());
    seedBox->setValue(1);

    QFormLayout* form = new QFormLayout;
    form->addRow(tr("Bodies"), bodiesBox);
    form->addRow(tr("Seed"), seedBox);

    QDialogButtonBox* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(from.title)), this));
    layout->addWidget(about);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

TemplateChoice TemplateDialog::choice() const
{
    TemplateChoice chosen;
    chosen.bodies = bodiesBox->value();
    chosen.seed = static_cast<std::uint64_t>(seedBox->value());
    return chosen;
}
