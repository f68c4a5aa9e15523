#include "TickShare.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A clock whose updates take `updateMs` each, on a clock of its own: the
/// ticks it was asked for, in order.
struct SlowClock {
    double updateMs;
    double now = 0;
    std::vector<double> ticks;
    TickShare share{[this](double n) {
                        ticks.push_back(n);
                        const int made = TickShare::updatesAt(n);
                        now += made * updateMs;
                        return made;
                    },
                    [this] { return now; }, 33};
};

} // namespace

TEST(TickShare, FewBodiesMakeEveryTickAtOnceHoweverLong)
{
    SlowClock clock{200};
    for (double speed : {10.0, 2.5, 0.0}) {
        clock.ticks.clear();
        EXPECT_EQ(clock.share.tick(speed, false), TickShare::updatesAt(speed));
        EXPECT_EQ(clock.ticks, std::vector<double>{speed});
        EXPECT_EQ(clock.share.owedUpdates(), 0);
    }
}

// Slow updates of many bodies: one per timeout, the tick's others at the next
// timeouts, before a new tick begins; none lost, none queued.
TEST(TickShare, SlowUpdatesOfManyBodiesComeOneAtATime)
{
    SlowClock clock{120};
    for (int timeout = 1; timeout <= 7; ++timeout) {
        EXPECT_EQ(clock.share.tick(3, true), 1) << timeout;
        EXPECT_EQ(clock.share.owedUpdates(), (3 - timeout % 3) % 3) << timeout;
    }
    EXPECT_EQ(clock.ticks, std::vector<double>(7, 1.0));
    clock.share.stop();
    EXPECT_EQ(clock.share.owedUpdates(), 0);
    // Speed 0 is a tick without updates, as ever.
    clock.ticks.clear();
    EXPECT_EQ(clock.share.tick(0, true), 0);
    EXPECT_EQ(clock.ticks, std::vector<double>{0.0});
}

// Fast updates of many bodies: after the first, timed alone, the rest of the
// tick and every later tick at once.
TEST(TickShare, FastUpdatesOfManyBodiesStayOneTick)
{
    SlowClock clock{2};
    EXPECT_EQ(clock.share.tick(10, true), 10);
    EXPECT_EQ(clock.share.tick(10, true), 10);
    EXPECT_EQ(clock.ticks, (std::vector<double>{1, 9, 10}));
    // Updates that have grown slow spread again within the period.
    clock.updateMs = 12;
    clock.ticks.clear();
    EXPECT_EQ(clock.share.tick(10, true), 10);
    EXPECT_EQ(clock.share.tick(10, true), 3);
    EXPECT_EQ(clock.ticks, (std::vector<double>{10, 1, 1, 1}));
}
