/*
 * Lays a label over the right end of each registered field and keeps the field's text clear of it
 * with a margin. withUnit() registers a field, refresh() takes the unit texts from the document's
 * world, and place() does the layout, after a changed text and, through the event filter, after a
 * resize. refresh() also decides whether the word about G is shown.
 */
#include "UnitsDisplay.h"

#include "World.h"
#include "WorldDocument.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

namespace {

/// Pixels between the text's room and the unit.
constexpr int kGap = 6;

} // namespace

UnitsDisplay::UnitsDisplay(const WorldDocument& document, QStatusBar* statusBar, QObject* parent)
    : QObject(parent), document(document)
{
    mismatch = new QLabel(statusBar);
    mismatch->setStyleSheet("QLabel { color: #a00000; }");
    statusBar->addPermanentWidget(mismatch);
    mismatch->hide();
}

void UnitsDisplay::withUnit(QLineEdit* field, Quantity quantity)
{
    QLabel* label = new QLabel(field);
    // Clicks on the unit reach the field beneath, as if the label were not there.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Without a text the label stays hidden until refresh() gives it a unit.
    label->hide();
    besides.push_back({field, label, quantity});
    field->installEventFilter(this);
}

void UnitsDisplay::place(QLineEdit* field, QLabel* label) const
{
    // The text keeps clear of the unit, which sits at the field's right end.
    const int width = label->text().isEmpty() ? 0 : label->sizeHint().width() + kGap;
    // For a label 14 pixels wide, width is 20: the text leaves 20 pixels free, and the label
    // starts 20 from the right edge and is 17 wide, which leaves 3 at the end. Without a unit the
    // margin returns to 0.
    field->setTextMargins(0, 0, width, 0);
    label->setGeometry(field->width() - width, 0, width - kGap / 2, field->height());
}

bool UnitsDisplay::eventFilter(QObject* watched, QEvent* event)
{
    // The field already has its new size when this event arrives, so place() can use
    // field->width().
    if (event->type() == QEvent::Resize) {
        for (const Beside& b : besides)
            if (b.field == watched)
                place(b.field, b.label);
    }
    return QObject::eventFilter(watched, event);
}

void UnitsDisplay::refresh()
{
    const World& world = document.world();
    for (const Beside& b : besides) {
        const QString unit = QString::fromStdString(unitText(world.units, b.quantity));
        // An unchanged unit needs no new layout.
        if (b.label->text() != unit) {
            b.label->setText(unit);
            place(b.field, b.label);
        }
        b.label->setVisible(!unit.isEmpty());
    }
    const bool matches = gravityMatchesUnits(world);
    if (!matches)
        mismatch->setText(tr("G no longer matches the units %1").arg(unitSystem(world.units).choice));
    mismatch->setVisible(!matches);
}

QLabel* UnitsDisplay::unitLabelOf(const QWidget* field) const
{
    for (const Beside& b : besides) {
        if (b.field == field)
            return b.label;
    }
    return nullptr;
}

QString withUnitText(const QString& number, Units units, Quantity quantity)
{
    const std::string unit = unitText(units, quantity);
    return unit.empty() ? number : number + " " + QString::fromStdString(unit);
}
