#include "FrameRate.h"

#include <cstdio>
#include <ctime>

namespace {

/// Processor time of the whole process (every thread, the GL driver's too), in milliseconds.
double processMs()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

} // namespace

FrameRate::FrameRate() : enabled(qEnvironmentVariableIntValue("ORBITELLE_FPS") == 1)
{
}

void FrameRate::frameDrawn()
{
    ++totalFrames;
    if (!enabled)
        return;
    if (!clock.isValid()) {
        clock.start();
        startedMs = 0;
        startedProcessMs = processMs();
    }
    ++frames;
    const qint64 now = clock.elapsed();
    const qint64 span = now - startedMs;
    if (span < 1000)
        return;
    // A frame that follows an idle spell ends a long period; the rate still says what the view managed.
    const double processNow = processMs();
    std::fprintf(stderr,
                 "orbitelle: %d frames in %.2f s (%.1f frames per second, %.1f ms of processor time per frame); "
                 "%lld frames in %.1f s since the first\n",
                 frames, span / 1000.0, frames * 1000.0 / span, (processNow - startedProcessMs) / frames, totalFrames,
                 now / 1000.0);
    std::fflush(stderr);
    frames = 0;
    startedMs = now;
    startedProcessMs = processNow;
}
