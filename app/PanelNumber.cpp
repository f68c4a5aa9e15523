/*
 * Writes doubles as the panel's text and reads them back, independent of the user's locale. The
 * validator accepts just what panelNumber() reads within its bounds, so an accepted text can be
 * read again.
 */
#include "PanelNumber.h"

#include <QByteArray>

#include <cctype>
#include <charconv>
#include <cmath>

QString panelNumberText(double value)
{
    return QString::number(value, 'g', 6);
}

std::optional<double> panelNumber(const QString& text)
{
    const QByteArray bytes = text.trimmed().toLatin1();
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    bool negative = false;
    // from_chars takes no leading plus, so the sign is read here: "-2.5" is parsed as 2.5 and
    // negated at the end.
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    // from_chars would also take "inf", "nan" and a second sign; a number
    // typed into the panel starts with a digit or the point.
    if (p == end || !(std::isdigit(static_cast<unsigned char>(*p)) || *p == '.'))
        return std::nullopt;
    double magnitude = 0;
    const std::from_chars_result result = std::from_chars(p, end, magnitude, std::chars_format::general);
    // Stopping before the end refuses "1,5", of which only the 1 was read.
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(magnitude))
        return std::nullopt;
    return negative ? -magnitude : magnitude;
}

PanelNumberValidator::PanelNumberValidator(QObject* parent, double bottom, double top)
    : QValidator(parent), low(bottom), high(top)
{
}

QValidator::State PanelNumberValidator::validate(QString& input, int&) const
{
    const std::optional<double> value = panelNumber(input);
    return value && *value >= low && *value <= high ? Acceptable : Intermediate;
}
