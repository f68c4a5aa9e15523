#pragma once

#include <QString>
#include <QValidator>

#include <limits>
#include <optional>

// The panel writes and reads numbers as the world file does: C locale, a point
// before the decimals, no group separators, whatever the user's locale is. A
// German desktop must not turn "1,5" into 15 or 0.

/// The panel's text of `value`: six significant digits in Qt's general format
/// ("20", "0.5", "1.23457e+06").
QString panelNumberText(double value);

/// The finite value that `text` spells (blanks around it allowed): an optional
/// sign, digits with at most one point, an optional exponent. Nothing for
/// anything else: "1,5", "1e", "", "inf", "0x10", "1e999".
std::optional<double> panelNumber(const QString& text);

/// Accepts what panelNumber reads when the value lies in [bottom, top]. Any
/// other text is Intermediate, never Invalid: a keystroke refused outright
/// would vanish without a word (a comma dropped from "1,5" leaves "15"), while
/// an intermediate text stays in the field, uncommitted, for the field to mark.
class PanelNumberValidator : public QValidator {
    Q_OBJECT

public:
    explicit PanelNumberValidator(QObject* parent, double bottom = -std::numeric_limits<double>::infinity(),
                                  double top = std::numeric_limits<double>::infinity());

    State validate(QString& input, int& pos) const override;

    double bottom() const { return low; }
    double top() const { return high; }

private:
    double low;
    double high;
};
