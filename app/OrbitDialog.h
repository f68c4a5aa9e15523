#pragma once

#include "OrbitByNumbers.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;

/// "Orbit around NAME": the orbit of the selected body about its primary by
/// its numbers (OrbitByNumbers.h): the eccentricity (0 is the circular
/// orbit), whether the body is at periapsis or apoapsis, the direction, and
/// whether the primary takes the opposite momentum so that the pair's centre
/// of mass moves on as before (on at first). An apoapsis needs an
/// eccentricity below 1: OK waits for one, and says why.
class OrbitDialog : public QDialog {
    Q_OBJECT

public:
    OrbitDialog(const QString& primaryName, QWidget* parent);

    OrbitRequest request() const;

    QDoubleSpinBox* eccentricity = nullptr;
    QComboBox* place = nullptr;
    QComboBox* direction = nullptr;
    QCheckBox* keepCentreOfMass = nullptr;
    QLabel* why = nullptr;
    QDialogButtonBox* buttons = nullptr;

private:
    void allowOk();
};
