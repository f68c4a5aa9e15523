#include "MainWindow.h"

#include "DockScroller.h"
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
#include <QTimer>
#include <QWidget>

#include <algorithm>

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
        // The Controls stay whole (Start, the lesson's notes); the others
        // scroll when the window is short.
        if (d.dock == panel::Dock::Controls)
            dock->setWidget(content);
        else
            dock->setWidget(new DockScroller(content));
        addDockWidget(Qt::RightDockWidgetArea, dock);
        panelDocks.push_back(dock);
        docksMenu->addAction(dock->toggleViewAction());
    }
    // The docks' heights are fitted once the window has its size, and again
    // when the notes come or go.
    connect(notesBox, &NotesBox::shownChanged, this, &MainWindow::fitPanelDocks);
    QTimer::singleShot(0, this, &MainWindow::fitPanelDocks);
    // Empty while the docks are laid out, the list would be given the width
    // of nothing and cut the labels stored later ("08:39:01 PM").
    storeCombo->setMinimumContentsLength(QStringLiteral("00:00:00 PM").size());
}

void MainWindow::fitPanelDocks()
{
    QDockWidget* simulation = panelDocks[0];
    QDockWidget* view = panelDocks[1];
    QDockWidget* controls = panelDocks[2];
    for (QDockWidget* dock : panelDocks)
        if (dock->isFloating() || dock->isHidden() || dockWidgetArea(dock) != Qt::RightDockWidgetArea)
            return;
    // The Simulation dock's rows whole if they fit beside the least of the
    // others; the Controls with as much of the notes as the View's rows
    // leave room for; the View takes the rest and scrolls first.
    const int available = simulation->height() + view->height() + controls->height();
    const int leastOfControls = controls->minimumSizeHint().height();
    const int simulationHeight =
        std::max(simulation->minimumSizeHint().height(),
                 std::min(simulation->sizeHint().height(),
                          available - view->minimumSizeHint().height() - leastOfControls));
    const int rest = available - simulationHeight;
    const int controlsHeight = std::clamp(rest - view->sizeHint().height(), leastOfControls,
                                          std::max(leastOfControls, controls->sizeHint().height()));
    int width = 0;
    for (QDockWidget* dock : panelDocks)
        width = std::max(width, dock->sizeHint().width());
    resizeDocks({simulation}, {width}, Qt::Horizontal);
    resizeDocks({simulation, view, controls}, {simulationHeight, rest - controlsHeight, controlsHeight}, Qt::Vertical);
}
