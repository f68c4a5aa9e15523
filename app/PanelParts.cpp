#include "PanelParts.h"

#include "MainWindow.h"
#include "PanelField.h"
#include "PanelNumber.h"
#include "PanelRows.h"
#include "ValueRanges.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QSlider>

namespace panel {

namespace {

/// Makes the widget a part names, keeps it in the window's member and wires
/// its signal.
struct PartBuilder {
    MainWindow* window;
    const Row& row;
    const Part& part;

    /// To the part's own slot where it has one; otherwise an edit of the
    /// row goes to the panel edit directly.
    template <typename Widget, typename Signal>
    void wire(Widget* widget, Signal signal) const
    {
        if (part.slot) {
            QObject::connect(widget, signal, window, part.slot);
        } else if (row.set) {
            MainWindow* w = window;
            const Row* r = &row;
            QObject::connect(widget, signal, window, [w, r] { w->applyPanelEdit(*r); });
        }
    }

    QWidget* operator()(QLineEdit* MainWindow::*member) const
    {
        QLineEdit* edit = part.entry == Entry::ReadOnly ? newReadOnlyField() : new PanelField();
        if (part.entry != Entry::ReadOnly) {
            // Mass, radius, view size and grid width make no sense below zero.
            if (part.entry == Entry::Number) {
                const ValueBounds bounds = boundsOf(part.range);
                edit->setValidator(new PanelNumberValidator(window, bounds.lowest, bounds.highest));
            }
            wire(edit, &QLineEdit::editingFinished);
        }
        window->*member = edit;
        return edit;
    }
    QWidget* operator()(QSlider* MainWindow::*member) const
    {
        QSlider* slider = new QSlider(Qt::Horizontal);
        const SliderSteps steps = sliderSteps(part.range);
        slider->setRange(steps.minimum, steps.maximum);
        wire(slider, &QSlider::valueChanged);
        window->*member = slider;
        return slider;
    }
    QWidget* operator()(QComboBox* MainWindow::*member) const
    {
        // Combo boxes answer user choices only, so a refresh never writes back.
        QComboBox* combo = new QComboBox();
        combo->addItems(part.items);
        wire(combo, &QComboBox::activated);
        window->*member = combo;
        return combo;
    }
    QWidget* operator()(QPushButton* MainWindow::*member) const
    {
        QPushButton* button = new QPushButton(part.text);
        wire(button, &QPushButton::clicked);
        window->*member = button;
        return button;
    }
};

} // namespace

QLineEdit* newReadOnlyField()
{
    QLineEdit* edit = new PanelField();
    edit->setReadOnly(true);
    // The window's own background says that nothing can be typed here.
    QPalette looks = edit->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        looks.setColor(group, QPalette::Base, looks.color(group, QPalette::Window));
    edit->setPalette(looks);
    return edit;
}

QWidget* buildPart(MainWindow& window, const Row& row, const Part& part)
{
    return std::visit(PartBuilder{&window, row, part}, part.member);
}

} // namespace panel
