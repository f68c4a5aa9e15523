#include "OrbitEntries.h"

#include "GLWidget.h"
#include "Settings.h"
#include "World.h"
#include "WorldDocument.h"

#include <QAction>
#include <QMenu>
#include <QSettings>

#include <memory>

namespace {

const char kOrbitKey[] = "orbit/shown";
const char kSweptAreasKey[] = "orbit/sweptAreas";

// An INI file gives texts back: "true" and "false" only, nothing else counts.
bool readChoice(const char* key)
{
    const std::unique_ptr<QSettings> settings = openSettings();
    return settings && settings->value(key).toString() == QLatin1String("true");
}

void writeChoice(const char* key, bool shown)
{
    if (const std::unique_ptr<QSettings> settings = openSettings())
        settings->setValue(key, shown);
}

} // namespace

OrbitEntries::OrbitEntries(QMenu* cameraMenu, GLWidget* view, const WorldDocument& document, QObject* parent)
    : QObject(parent), view(view), document(document)
{
    cameraMenu->addSeparator();
    showOrbit = cameraMenu->addAction(tr("Show &orbit"));
    showSweptAreas = cameraMenu->addAction(tr("Show swept &areas"));
    for (QAction* action : {showOrbit, showSweptAreas})
        action->setCheckable(true);
    showOrbit->setChecked(readChoice(kOrbitKey));
    showSweptAreas->setChecked(readChoice(kSweptAreasKey));
    connect(showOrbit, &QAction::toggled, this, [this](bool on) {
        writeChoice(kOrbitKey, on);
        apply();
    });
    connect(showSweptAreas, &QAction::toggled, this, [this](bool on) {
        writeChoice(kSweptAreasKey, on);
        apply();
    });
    connect(&document, &WorldDocument::worldReplaced, this, [this](WorldDocument::Replacement how) {
        if (how == WorldDocument::Replacement::Open)
            openedWorld();
    });
    // Wedges and turns belong to the run they were measured in, which a move
    // along the timeline leaves (forwards too). Connected before the window's
    // refresh, so the orbit rows show the watch started afresh.
    connect(&document, &WorldDocument::timelineMoved, this,
            [this] { this->view->orbits.restartWatch(this->document.world(), this->document.isRunning()); });
    apply();
}

void OrbitEntries::openedWorld()
{
    const World& world = document.world();
    if (world.opening.orbit)
        showOrbit->setChecked(true);
    if (world.opening.sweptAreas)
        showSweptAreas->setChecked(true);
}

void OrbitEntries::apply()
{
    view->orbits.setOrbitShown(showOrbit->isChecked());
    view->orbits.setSweptAreasShown(showSweptAreas->isChecked());
}
