#include "MainWindow.h"

#include "PanelField.h"
#include "PanelNumber.h"
#include "PanelRows.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QSlider>
#include <QWidget>

namespace {

QFormLayout* newForm(QWidget* content)
{
    QFormLayout* form = new QFormLayout(content);
    form->setSpacing(1);
    form->setContentsMargins(3, 3, 3, 3);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}

QWidget* newButtonRow(const std::vector<QWidget*>& widgets)
{
    QWidget* row = new QWidget();
    QHBoxLayout* layout = new QHBoxLayout(row);
    for (QWidget* widget : widgets)
        layout->addWidget(widget);
    return row;
}

/// Makes the widget a part names, keeps it in the window's member and wires
/// its signal.
struct PartBuilder {
    MainWindow* window;
    const panel::Row& row;
    const panel::Part& part;

    /// To the part's own slot where it has one; otherwise an edit of the
    /// row goes to the panel edit directly.
    template <typename Widget, typename Signal>
    void wire(Widget* widget, Signal signal) const
    {
        if (part.slot) {
            QObject::connect(widget, signal, window, part.slot);
        } else if (row.set) {
            MainWindow* w = window;
            const panel::Row* r = &row;
            QObject::connect(widget, signal, window, [w, r] { w->applyPanelEdit(*r); });
        }
    }

    QWidget* operator()(QLineEdit* MainWindow::*member) const
    {
        QLineEdit* edit = new PanelField();
        if (part.entry == panel::Entry::ReadOnly) {
            edit->setReadOnly(true);
            // The window's own background says that nothing can be typed here.
            QPalette looks = edit->palette();
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
                looks.setColor(group, QPalette::Base, looks.color(group, QPalette::Window));
            edit->setPalette(looks);
        } else {
            // Mass, radius, view size and grid width make no sense below zero.
            if (part.entry == panel::Entry::Number)
                edit->setValidator(new PanelNumberValidator(window));
            else if (part.entry == panel::Entry::NonNegativeNumber)
                edit->setValidator(new PanelNumberValidator(window, 0.0, 1e300));
            wire(edit, &QLineEdit::editingFinished);
        }
        window->*member = edit;
        return edit;
    }
    QWidget* operator()(QSlider* MainWindow::*member) const
    {
        QSlider* slider = new QSlider(Qt::Horizontal);
        slider->setRange(part.minimum, part.maximum);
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

QWidget* MainWindow::buildPanelPart(const panel::Row& row, const panel::Part& part)
{
    return std::visit(PartBuilder{this, row, part}, part.member);
}

void MainWindow::createDocks()
{
    const struct {
        panel::Dock dock;
        const char* title;
    } docks[] = {{panel::Dock::Simulation, "Simulation"}, {panel::Dock::View, "View"}, {panel::Dock::Controls, "Controls"}};

    for (const auto& d : docks) {
        QWidget* content = new QWidget();
        QFormLayout* form = newForm(content);
        for (const panel::Row& row : panel::rows()) {
            if (row.dock != d.dock)
                continue;
            std::vector<QWidget*> widgets;
            for (const panel::Part& part : row.parts)
                widgets.push_back(buildPanelPart(row, part));
            QWidget* field = widgets.size() == 1 ? widgets.front() : newButtonRow(widgets);
            if (row.label.isEmpty())
                form->addRow(field);
            else
                form->addRow(row.label, field);
        }
        // The future paths' rows are the view's own settings, not the world's.
        if (d.dock == panel::Dock::View)
            createFuturePathsRows(form);
        QDockWidget* dock = new QDockWidget(d.title, this);
        dock->setAllowedAreas(Qt::RightDockWidgetArea);
        dock->setWidget(content);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        docksMenu->addAction(dock->toggleViewAction());
    }
}
