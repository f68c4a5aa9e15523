/*
 * Turns the stored number of megabytes into bytes, keeping the default when there are no settings
 * or the text is no whole number.
 */
#include "TimelineSettings.h"

#include "Settings.h"

#include <QSettings>
#include <QVariant>

#include <algorithm>

std::size_t readTimelineBudget()
{
    long long megabytes = kTimelineMegabytes;
    if (const std::unique_ptr<QSettings> settings = openSettings()) {
        bool ok = false;
        const qlonglong stored = settings->value("timeline/budgetMegabytes").toString().toLongLong(&ok);
        if (ok)
            megabytes = std::clamp<long long>(stored, kLeastTimelineMegabytes, kMostTimelineMegabytes);
    }
    // A shift by 20 multiplies by 1048576, so 16 becomes 16777216.
    return static_cast<std::size_t>(megabytes) << 20;
}
