/*
 * Asks for an orbit by its numbers and returns the answers as an OrbitRequest. The constructor
 * builds the form and ties eccentricity and place to allowOk, which disables OK and shows the
 * reason while the two contradict each other. request reads the widgets as they stand, so before
 * the dialog is accepted it can still return the contradictory pair.
 */
#include "OrbitDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// Far beyond any orbit a class looks at; a hyperbola of e 100 is nearly a line.
constexpr double kLargestEccentricity = 100.0;

} // namespace

OrbitDialog::OrbitDialog(const QString& primaryName, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Orbit around %1").arg(primaryName));
    QFormLayout* form = new QFormLayout(this);
    eccentricity = new QDoubleSpinBox();
    eccentricity->setRange(0.0, kLargestEccentricity);
    // With four decimals the largest value below 1 is 0.9999, the highest that can go with
    // Apoapsis.
    eccentricity->setDecimals(4);
    eccentricity->setSingleStep(0.1);
    form->addRow(tr("Eccentricity"), eccentricity);
    place = new QComboBox();
    // In the order of OrbitRequest::Place.
    place->addItems({tr("Periapsis"), tr("Apoapsis")});
    form->addRow(tr("The body is at"), place);
    direction = new QComboBox();
    // request takes index 0 as counter-clockwise, so a change of this order must be made there
    // too.
    direction->addItems({tr("Counter-clockwise"), tr("Clockwise")});
    form->addRow(tr("Direction"), direction);
    keepCentreOfMass = new QCheckBox(tr("Keep their centre of mass"));
    keepCentreOfMass->setChecked(true);
    form->addRow(keepCentreOfMass);
    why = new QLabel(tr("An orbit of eccentricity 1 or more has no apoapsis."));
    why->setStyleSheet("QLabel { color: #a00000; }");
    form->addRow(why);
    buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(eccentricity, &QDoubleSpinBox::valueChanged, this, &OrbitDialog::allowOk);
    connect(place, &QComboBox::currentIndexChanged, this, &OrbitDialog::allowOk);
    // The connections come after the first values are set, so this call brings OK and the reason
    // into line with them: 0 at periapsis, OK enabled, the reason hidden.
    allowOk();
}

OrbitRequest OrbitDialog::request() const
{
    OrbitRequest r;
    r.eccentricity = eccentricity->value();
    r.place = place->currentIndex() == 1 ? OrbitRequest::Place::Apoapsis : OrbitRequest::Place::Periapsis;
    r.counterClockwise = direction->currentIndex() == 0;
    r.keepCentreOfMass = keepCentreOfMass->isChecked();
    return r;
}

void OrbitDialog::allowOk()
{
    // Exactly 1 is refused as well. An eccentricity of 1.2 is refused at Apoapsis but accepted at
    // Periapsis, which an open orbit does have.
    const bool impossible = place->currentIndex() == 1 && eccentricity->value() >= 1.0;
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!impossible);
    why->setVisible(impossible);
}
