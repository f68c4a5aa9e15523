#pragma once

#include "Units.h"

#include <QObject>
#include <QString>

#include <vector>

class QLabel;
class QLineEdit;
class QStatusBar;
class QWidget;
class World;
class WorldDocument;

/// The world's units in the window: the unit of each number of the panel
/// shown beside its field (the field's text stays a plain number), and a
/// word in the status bar while G, edited by hand, no longer matches the
/// units the world names.
class UnitsDisplay : public QObject {
    Q_OBJECT

public:
    /// Puts its word about G into `statusBar`.
    UnitsDisplay(const WorldDocument& document, QStatusBar* statusBar, QObject* parent);

    /// Shows the unit of `quantity` at the right end of `field`, after its
    /// text, which stays a plain number.
    void withUnit(QLineEdit* field, Quantity quantity);
    /// Shows the units of the document's world beside the fields and in the
    /// status bar (at every refresh of the panel).
    void refresh();

    /// The label beside `field`, null when it has none (tests).
    QLabel* unitLabelOf(const QWidget* field) const;
    /// The status bar's word about a G that does not match.
    QLabel* mismatchLabel() const { return mismatch; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place(QLineEdit* field, QLabel* label) const;

    const WorldDocument& document;
    struct Beside {
        QLineEdit* field;
        QLabel* label;
        Quantity quantity;
    };
    std::vector<Beside> besides;
    QLabel* mismatch = nullptr;
};

/// `number` followed by the unit of `quantity` in `units`, "12.5 d"; the
/// number alone when the world names no units.
QString withUnitText(const QString& number, Units units, Quantity quantity);
