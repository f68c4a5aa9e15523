#pragma once
// A document opened from a small world of the tests' own, and what undo must
// give back of a world: its file text, its trace lines and what the file
// leaves out.

#include "HistorySegment.h"
#include "SunMoonAndPebbles.h"
#include "World.h"
#include "WorldDocument.h"
#include "WorldText.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

/// The world's state as far as undo and the files keep it.
struct Seen {
    std::string text;
    std::vector<double> traces;
    double elapsedTime = 0;
    int nextId = 0;

    explicit Seen(const World& world) : text(worldText(world)), elapsedTime(world.elapsedTime), nextId(world.nextId)
    {
        for (ListNode* node = world.traces->getHead(); node; node = node->next) {
            const HistorySegment& s = *segmentOf(node);
            traces.insert(traces.end(), {s.start.x, s.start.y, s.end.x, s.end.y, double(s.colorR)});
        }
    }
    bool operator==(const Seen& o) const
    {
        return text == o.text && traces == o.traces && elapsedTime == o.elapsedTime && nextId == o.nextId;
    }
    bool operator!=(const Seen& o) const { return !(*this == o); }
};

inline std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << seen.traces.size() / 5 << " trace pieces, elapsed " << seen.elapsedTime << ", next id "
               << seen.nextId << "\n" << seen.text;
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// A document with the star, the moon and the pebbles (SunMoonAndPebbles.h)
/// opened, in a folder of the test's own.
class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(writeBytes(fixturePath(), QByteArray::fromStdString(sunMoonAndPebblesText())));
        openFixture();
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString fixturePath() const { return path("fixture.orbitelle"); }
    void openFixture()
    {
        QString message;
        ASSERT_TRUE(doc.open(fixturePath(), nullptr, &message)) << message.toStdString();
    }
    World& world() { return doc.world(); }
    void select(const char* name)
    {
        const Body* body = world().getBody(name);
        ASSERT_TRUE(body) << name;
        world().selectedId = body->id;
    }
    /// A run of `ticks` ticks, as Start, the clock and Stop make it.
    void run(int ticks)
    {
        doc.startRun();
        for (int i = 0; i < ticks; ++i)
            doc.tick();
        doc.stopRun();
    }
    int steps() const { return doc.history()->count(); }

    QTemporaryDir dir;
    WorldDocument doc;
};
