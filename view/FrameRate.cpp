#include "FrameRate.h"

#include <cstdio>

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
    }
    ++frames;
    const qint64 now = clock.elapsed();
    const qint64 span = now - startedMs;
    if (span < 1000)
        return;
    // A frame that follows an idle spell ends a long period; the rate still says what the view managed.
    std::fprintf(stderr, "orbitelle: %d frames in %.2f s (%.1f frames per second); %lld frames in %.1f s since the first\n",
                 frames, span / 1000.0, frames * 1000.0 / span, totalFrames, now / 1000.0);
    std::fflush(stderr);
    frames = 0;
    startedMs = now;
}
