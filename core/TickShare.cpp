#include "TickShare.h"

#include <climits>
#include <cmath>
#include <utility>

TickShare::TickShare(std::function<int(double)> tickAt, std::function<double()> nowMs, double periodMs)
    : tickAt(std::move(tickAt)), nowMs(std::move(nowMs)), periodMs(periodMs)
{
}

int TickShare::updatesAt(double speed)
{
    if (!(speed > 0))
        return 0;
    return speed >= INT_MAX ? INT_MAX : static_cast<int>(std::ceil(speed));
}

int TickShare::tick(double speed, bool many)
{
    if (owed == 0) {
        // A tick without updates, or of a world of few bodies: as it always was.
        if (!many || updatesAt(speed) == 0)
            return tickAt(speed);
        owed = updatesAt(speed);
    }
    const double start = nowMs();
    int made = 0;
    while (owed > 0) {
        // At once what the last update's time says fits in what is left of
        // the period; one at a time otherwise (and the first, untimed).
        const double left = periodMs - (nowMs() - start);
        const bool fits = updateMs >= 0 && updateMs * owed <= left;
        const int n = fits ? owed : 1;
        const double before = nowMs();
        const int done = tickAt(n);
        updateMs = (nowMs() - before) / n;
        made += done;
        owed = done < n ? 0 : owed - n;
        if (nowMs() - start >= periodMs)
            break;
    }
    return made;
}
