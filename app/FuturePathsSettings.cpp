/*
 * Reads and writes the user's future paths choice under two settings keys. Reading starts from the
 * struct's defaults and replaces a field only when its stored text is usable.
 */
#include "FuturePathsSettings.h"

#include "FuturePathsLayer.h"
#include "Settings.h"

#include <QSettings>
#include <QVariant>

#include <algorithm>

namespace {

const char kShownKey[] = "futurePaths/shown";
const char kStepsKey[] = "futurePaths/steps";

} // namespace

FuturePathsChoice readFuturePathsChoice()
{
    FuturePathsChoice choice;
    const std::unique_ptr<QSettings> settings = openSettings();
    if (!settings)
        return choice;
    const QVariant shown = settings->value(kShownKey);
    // An INI file gives texts back: "true" and "false" only, nothing else counts.
    if (shown.toString() == QLatin1String("true"))
        choice.shown = true;
    bool ok = false;
    // The number goes through text so that ok tells a malformed or missing value, which keeps 300,
    // from a real one: -5 becomes 0.
    const qlonglong steps = settings->value(kStepsKey).toString().toLongLong(&ok);
    if (ok)
        choice.steps = std::clamp<long long>(steps, 0, FuturePathsLayer::kMaxSteps);
    return choice;
}

void writeFuturePathsChoice(const FuturePathsChoice& choice)
{
    if (const std::unique_ptr<QSettings> settings = openSettings()) {
        settings->setValue(kShownKey, choice.shown);
        settings->setValue(kStepsKey, choice.steps);
    }
}
