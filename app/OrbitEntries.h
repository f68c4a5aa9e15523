#pragma once

#include <QObject>

class GLWidget;
class QAction;
class QMenu;
class WorldDocument;

/// The Camera menu's "Show &orbit" and "Show swept &areas": whether the view
/// draws the selected body's conic and the wedges it sweeps (OrbitLayer).
/// Choices of the user, kept in the settings (Settings.h), not in world
/// files; a world whose file asks for them (a lesson's SHOW line) turns them
/// on when the document opens it. A move along the timeline starts the
/// view's watch of the wedges and turns afresh.
class OrbitEntries : public QObject {
    Q_OBJECT

public:
    /// Adds both entries to `cameraMenu` and shows what the settings hold.
    OrbitEntries(QMenu* cameraMenu, GLWidget* view, const WorldDocument& document, QObject* parent);

    QAction* showOrbit = nullptr;
    QAction* showSweptAreas = nullptr;

private:
    void apply();
    /// Turns on what the file just opened asked for (World::opening).
    void openedWorld();

    GLWidget* view;
    const WorldDocument& document;
};
