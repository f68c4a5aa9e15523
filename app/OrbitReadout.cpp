/*
 * Works out the selected body's orbit afresh at each refresh and writes it into read-only fields,
 * blank where there is no value. The predicted figures come from bodyOrbit, the turns and the
 * measured period from the watch, and the latter two appear only while the watch follows the same
 * pair. Document and watch are held by reference, so both must outlive this object.
 */
#include "OrbitReadout.h"

#include "OrbitElements.h"
#include "OrbitWatch.h"
#include "PanelParts.h"
#include "PanelNumber.h"
#include "UnitsDisplay.h"
#include "World.h"
#include "WorldDocument.h"

#include <QFormLayout>
#include <QLineEdit>

#include <cmath>
#include <optional>

namespace {

// NaN and infinity become an empty text, so callers pass NaN for "no value". Unchanged text is not
// set again, because that would drop a selection the user is about to copy.
void showNumber(QLineEdit* field, double value)
{
    const QString text = std::isfinite(value) ? panelNumberText(value) : QString();
    if (field->text() != text)
        field->setText(text);
}

void showText(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

OrbitReadout::OrbitReadout(QFormLayout* form, UnitsDisplay& units, const WorldDocument& document,
                           const OrbitWatch& watch, QObject* parent)
    : QObject(parent), document(document), watch(watch)
{
    // A row without a quantity, such as a name or a plain count, gets no unit beside it.
    auto add = [&](const QString& label, std::optional<Quantity> quantity) {
        QLineEdit* field = panel::newReadOnlyField();
        form->addRow(label, field);
        if (quantity)
            units.withUnit(field, *quantity);
        return field;
    };
    primary = add(tr("Orbit around"), std::nullopt);
    semiMajorAxis = add(tr("Semi-major axis"), Quantity::Length);
    eccentricity = add(tr("Eccentricity"), std::nullopt);
    period = add(tr("Period"), Quantity::Time);
    periapsis = add(tr("Periapsis"), Quantity::Length);
    apoapsis = add(tr("Apoapsis"), Quantity::Length);
    turns = add(tr("Turns"), std::nullopt);
    measuredPeriod = add(tr("Measured period"), Quantity::Time);
}

void OrbitReadout::refresh()
{
    const World& world = document.world();
    const Body* body = world.getBody(world.selectedId);
    // With no body selected an empty BodyOrbit takes the place of the result, so the test for a
    // primary covers both cases.
    const BodyOrbit orbit = body ? bodyOrbit(world, *body) : BodyOrbit();
    const double none = std::nan("");
    const OrbitElements& o = orbit.elements;
    // This also guards the ids read further down: it is tested first there, so neither body nor
    // primary is null when they are compared.
    const bool has = orbit.primary != nullptr;
    showText(primary, has ? QString::fromUtf8(orbit.primary->name) : QString());
    showNumber(semiMajorAxis, has ? o.semiMajorAxis : none);
    showNumber(eccentricity, has ? o.eccentricity : none);
    showNumber(period, has ? o.period : none);
    showNumber(periapsis, has ? o.periapsis : none);
    showNumber(apoapsis, has ? o.apoapsis : none);
    // The turns belong to the pair the watch follows: the selection and its
    // primary now, or nothing.
    const bool watched = has && watch.bodyId() == body->id && watch.primaryId() == orbit.primary->id;
    // While the watch follows another pair, both fields stay empty instead of showing that pair's
    // turns.
    showText(turns, watched ? QString::number(watch.completedTurns()) : QString());
    showNumber(measuredPeriod, watched ? watch.meanPeriod() : none);
}
