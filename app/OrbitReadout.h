#pragma once

#include <QObject>

class OrbitWatch;
class QFormLayout;
class QLineEdit;
class UnitsDisplay;
class WorldDocument;

/// The selected body's orbit in the Simulation dock, under its rows, read
/// only: "Orbit around" (the primary), "Semi-major axis", "Eccentricity",
/// "Period", "Periapsis", "Apoapsis" (OrbitElements.h), then the turns the
/// view's watch has counted about that primary since Start and their
/// "Measured period", beside the predicted one. Empty where there is no
/// value: no primary, or no period and apoapsis for an orbit that is not
/// bound. Numbers as the panel writes them, each with its unit.
class OrbitReadout : public QObject {
    Q_OBJECT

public:
    /// Adds its rows to `form`, the units beside them through `units`; the
    /// turns are those `watch` (the view's) counts.
    OrbitReadout(QFormLayout* form, UnitsDisplay& units, const WorldDocument& document, const OrbitWatch& watch,
                 QObject* parent);

    /// Shows the orbit of the document's selected body and what the watch has
    /// measured of it (at every refresh of the panel): one pass over the
    /// bodies, none over the pairs.
    void refresh();

    QLineEdit* primary = nullptr;
    QLineEdit* semiMajorAxis = nullptr;
    QLineEdit* eccentricity = nullptr;
    QLineEdit* period = nullptr;
    QLineEdit* periapsis = nullptr;
    QLineEdit* apoapsis = nullptr;
    QLineEdit* turns = nullptr;
    QLineEdit* measuredPeriod = nullptr;

private:
    const WorldDocument& document;
    const OrbitWatch& watch;
};
