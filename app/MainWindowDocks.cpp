#include "MainWindow.h"

#include "FuturePathsRows.h"
#include "GLWidget.h"
#include "NotesBox.h"
#include "OrbitReadout.h"
#include "PanelParts.h"
#include "PanelRows.h"
#include "UnitsDisplay.h"
#include "TimelineControls.h"

#include <QComboBox>
#include <QDockWidget>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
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

} // namespace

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
                widgets.push_back(panel::buildPart(*this, row, part));
            QWidget* field = widgets.size() == 1 ? widgets.front() : newButtonRow(widgets);
            if (auto* edit = qobject_cast<QLineEdit*>(field); edit && row.unit)
                unitsDisplay->withUnit(edit, *row.unit);
            if (row.label.isEmpty())
                form->addRow(field);
            else
                form->addRow(row.label, field);
        }
        if (d.dock == panel::Dock::Simulation)
            orbitReadout = new OrbitReadout(form, *unitsDisplay, *document, glWidget->orbits.watch(), this);
        if (d.dock == panel::Dock::View)
            futurePaths->addRowsTo(form);
        if (d.dock == panel::Dock::Controls)
            notesBox = new NotesBox(form, *document, this);
        // Under the elapsed time, the moment it belongs to.
        if (d.dock == panel::Dock::Controls)
            form->insertRow(1, tr("Timeline"), timelineControls->bar());
        QDockWidget* dock = new QDockWidget(d.title, this);
        dock->setAllowedAreas(Qt::RightDockWidgetArea);
        dock->setWidget(content);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        docksMenu->addAction(dock->toggleViewAction());
    }
    // Empty while the docks are laid out, the list would be given the width
    // of nothing and cut the labels stored later ("08:39:01 PM").
    storeCombo->setMinimumContentsLength(QStringLiteral("00:00:00 PM").size());
}
