#pragma once

#include <QElapsedTimer>

/// Counts the frames the view draws and, when the environment variable
/// ORBITELLE_FPS is set to 1, prints the count to standard error about once
/// a second with the process's processor time per frame (all threads, the GL
/// driver's included): a user's check of how fast the view keeps up, not a log.
class FrameRate {
public:
    FrameRate();
    /// Call once per drawn frame.
    void frameDrawn();
    /// Frames drawn since the view was made.
    long long framesDrawn() const { return totalFrames; }

    bool enabled = false;

private:
    QElapsedTimer clock;
    int frames = 0;
    long long totalFrames = 0;
    qint64 startedMs = 0;
    double startedProcessMs = 0;
};
