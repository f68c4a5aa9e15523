/*
 * Draws a one-line progress display that rewrites itself in place. A start call records the goal
 * and the clock, step() draws whenever a redraw is due, and finish() wipes the line. A total above
 * zero selects progress by updates, and zero selects progress by simulated time. Wording the line
 * is kept apart from the clock and the stream.
 */
#include "ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBarWidth = 24;
// Short runs finish before a bar would help; it would only flicker.
constexpr std::chrono::milliseconds kQuietStart(1000);
constexpr std::chrono::milliseconds kRedrawInterval(100);

// Rounds before splitting, so 59.6 gives 1:00 and not 0:60; 3725 gives 1:02:05.
std::string clockText(double seconds)
{
    const long long s = std::llround(seconds);
    char buffer[48];
    if (s >= 3600)
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%lld:%02lld", s / 60, s % 60);
    return buffer;
}

} // namespace

std::string progressLine(const Progress& p)
{
    const double fraction = std::isfinite(p.fraction) ? std::clamp(p.fraction, 0.0, 1.0) : 0.0;
    // At 0.5 this is 12: twelve '=', one '>' and eleven spaces. At 1.0 it is 24, and no '>' is
    // drawn.
    const int filled = static_cast<int>(fraction * kBarWidth);
    std::string bar = "[";
    for (int i = 0; i < kBarWidth; ++i)
        bar += i < filled ? '=' : (i == filled ? '>' : ' ');
    bar += ']';

    char text[256];
    std::string line = bar;
    // The percentage is cut down, not rounded: 0.999 shows as 99%.
    std::snprintf(text, sizeof text, " %3d%%", static_cast<int>(fraction * 100));
    line += text;
    if (p.updatesTotal > 0)
        std::snprintf(text, sizeof text, "  %lld/%lld updates", p.updatesDone, p.updatesTotal);
    else
        std::snprintf(text, sizeof text, "  time %.6g/%.6g  %lld updates", p.simulatedTime, p.untilTime,
            p.updatesDone);
    line += text;
    std::snprintf(text, sizeof text, "  %.0f updates/s", p.updatesPerSecond);
    line += text;
    if (p.secondsLeft >= 0 && std::isfinite(p.secondsLeft))
        line += "  " + clockText(p.secondsLeft) + " left";
    return line;
}

ProgressBar::ProgressBar(bool enabled, std::FILE* stream) : enabled(enabled), stream(stream)
{
}

ProgressBar::~ProgressBar()
{
    finish();
}

bool ProgressBar::stderrIsTerminal()
{
    return isatty(STDERR_FILENO) == 1;
}

void ProgressBar::startUpdates(long long totalUpdates)
{
    total = totalUpdates;
    untilTime = 0.0;
    started = Clock::now();
    nextDraw = started + kQuietStart;
}

void ProgressBar::startUntil(double time)
{
    total = 0;
    untilTime = time;
    started = Clock::now();
    nextDraw = started + kQuietStart;
}

void ProgressBar::step(long long updatesDone, double simulatedTime)
{
    if (!enabled)
        return;
    const Clock::time_point now = Clock::now();
    if (now < nextDraw)
        return;
    // Counted from now, not from the time that was due, so a slow update is not followed by a
    // burst of draws.
    nextDraw = now + kRedrawInterval;
    draw(updatesDone, simulatedTime, now);
}

void ProgressBar::draw(long long updatesDone, double simulatedTime, Clock::time_point now)
{
    const double seconds = std::chrono::duration<double>(now - started).count();
    Progress p;
    p.updatesDone = updatesDone;
    p.updatesTotal = total;
    p.simulatedTime = simulatedTime;
    p.untilTime = untilTime;
    // A time goal of 0 counts as reached, which also avoids dividing by zero.
    p.fraction = total > 0 ? static_cast<double>(updatesDone) / total
                           : (untilTime > 0 ? simulatedTime / untilTime : 1.0);
    p.updatesPerSecond = seconds > 0 ? updatesDone / seconds : 0.0;
    // Assumes the rest goes at the pace so far: 10 seconds for a quarter of the run leaves 10 *
    // 0.75 / 0.25 = 30. Otherwise secondsLeft stays -1 and the line omits it.
    if (p.fraction > 0 && p.fraction <= 1)
        p.secondsLeft = seconds * (1 - p.fraction) / p.fraction;
    // Carriage return and erase-to-end: the bar rewrites its own line.
    std::fprintf(stream, "\r%s\x1b[K", progressLine(p).c_str());
    std::fflush(stream);
    shown = true;
}

void ProgressBar::finish()
{
    // Keeps escape codes off a stream that never had a bar, and makes a second call, such as the
    // destructor's, do nothing.
    if (!shown)
        return;
    std::fprintf(stream, "\r\x1b[K");
    std::fflush(stream);
    shown = false;
}
