// The clock's ticks as the document makes them: the updates, the document
// marked, the series sampled from what the tick computed, and the series
// started afresh whenever the world is replaced or a run undone.

#include "DocumentFixture.h"

#include <QTime>

#include <cmath>
#include <functional>

TEST_F(DocumentTest, ATickUpdatesSamplesAndMarks)
{
    doc.setModified(false);
    world().simSpeed = 3;
    std::vector<int> heard;
    QObject::connect(&doc, &WorldDocument::ticked, [&heard](int updates) { heard.push_back(updates); });
    const double e0 = world().getEnergy();
    const Vector p0 = world().getMomentum();
    for (int sampled = 1; sampled <= 4; ++sampled) {
        EXPECT_EQ(doc.tick(), 3);
        const Measurements& row = doc.series().buckets().back().last;
        const double energy = world().getEnergy();
        const Vector p = world().getMomentum();
        EXPECT_EQ(doc.series().startRow().energy, e0);
        EXPECT_EQ(row.update, 3LL * sampled);
        EXPECT_EQ(row.time, world().elapsedTime);
        EXPECT_EQ(row.energy, energy);
        EXPECT_EQ(doc.series().value(GraphChannel::EnergyError, row), std::fabs(energy - e0) / std::fabs(e0));
        EXPECT_EQ(doc.series().value(GraphChannel::MomentumChange, row), std::hypot(p.x - p0.x, p.y - p0.y));
    }
    EXPECT_EQ(heard, (std::vector<int>{3, 3, 3, 3}));
    EXPECT_EQ(doc.updatesMade(), 12);
    EXPECT_TRUE(doc.isModified());
    // No speed, no update; the document is marked all the same.
    world().simSpeed = 0;
    doc.setModified(false);
    EXPECT_EQ(doc.tick(), 0);
    EXPECT_TRUE(doc.isModified());
    EXPECT_EQ(doc.updatesMade(), 12);
}

TEST_F(DocumentTest, TheSeriesStartsAfreshAfterNewOpenAndRestore)
{
    const std::vector<std::pair<const char*, std::function<void()>>> commands = {
        {"New", [&] {
             doc.newDocument();
             doc.readText(sunMoonAndPebblesText());
         }},
        {"Open", [&] { openFixture(); }},
        {"Restore", [&] { doc.restore(doc.snapshots().firstKey()); }},
    };
    for (const auto& [what, command] : commands) {
        SCOPED_TRACE(what);
        openFixture();
        for (int i = 0; i < 20; ++i)
            doc.tick();
        ASSERT_TRUE(doc.series().started());
        int restarts = 0;
        QObject guard;
        QObject::connect(&doc, &WorldDocument::seriesRestarted, &guard, [&restarts] { ++restarts; });
        command();
        EXPECT_FALSE(doc.series().started());
        EXPECT_TRUE(doc.series().buckets().empty());
        EXPECT_GE(restarts, 1);
        // Changed before the clock runs again: the start is the world the clock finds.
        world().getBody("Sun")->mass = 2;
        const double e0 = world().getEnergy();
        const double t0 = world().elapsedTime;
        for (int i = 0; i < 5; ++i)
            doc.tick();
        EXPECT_EQ(doc.series().startRow().energy, e0);
        EXPECT_EQ(doc.series().startRow().time, t0);
        EXPECT_EQ(doc.series().startRow().update, 0LL);
        EXPECT_EQ(doc.series().buckets().size(), std::size_t(5));
    }
}
