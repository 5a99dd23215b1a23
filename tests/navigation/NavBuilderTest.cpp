/*
 * Runs the grid builder on reproducible random facets and checks what its callers rely on: the
 * same bytes for any number of workers, progress records in a fixed pattern, and an old file left
 * intact when a build is cancelled or fails. Two small subclasses inject the trouble, one by
 * setting the cancel flag from a progress record, the other by throwing inside a worker. Tests
 * that expect success and a sound file use the inherited build(); those that need their own
 * builder or feedback go through buildWith().
 */
#include "NavFixtures.h"

#include "core/app/RuntimeException.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <new>
#include <random>

using namespace NavFixtures;
using namespace core::app;
using GameFileWriters::Cell;
using Record = RecordingFeedback::Record;

namespace {

// Cancels as soon as a record whose message starts with `cancelAt` is posted.
class CancellingFeedback : public RecordingFeedback {
public:
    explicit CancellingFeedback(const QString& at) : cancelAt(at) {}
    void PostUpdate(qint64 facet, qint64 percent, const QString& message, qint64 step) override
    {
        // Recorded before the flag is set, so the record that triggers the cancel is itself in the
        // list and can be checked as the last one.
        RecordingFeedback::PostUpdate(facet, percent, message, step);
        if (message.startsWith(cancelAt))
            cancel = true;
    }
    QString cancelAt;
};

// A builder one of whose workers fails in the given stage.
class FailingBuilder : public NavBuilder {
public:
    explicit FailingBuilder(int stage) : mStage(stage) {}
    void RunStage(int stage, qint64 fromIndex, qint64 toIndex, int slot) override
    {
        // Slot 0 alone throws, so there is a single failure however many workers run.
        if (stage == mStage && slot == 0)
            throw std::bad_alloc();
        NavBuilder::RunStage(stage, fromIndex, toIndex, slot);
    }

private:
    int mStage;
};

// A rough facet of random heights, land and statics, from a seed.
Facet randomFacet(qint64 width, qint64 height, quint32 seed)
{
    // The same seed gives the same facet: the generator's sequence is fixed by the standard, %
    // avoids the library's own distributions, and the braced lists draw their numbers from left to
    // right.
    Facet facet;
    facet.width = width;
    facet.height = height;
    std::mt19937 random(seed);
    std::vector<Cell> cells(size_t(width * height));
    // Land ids 1 to 5, which are all the fixtures' land kinds, at heights from -10 to 19.
    for (Cell& cell : cells)
        cell = Cell{quint16(1 + random() % 5), qint8(int(random() % 30) - 10)};
    // The cells are captured by value because the function outlives this call inside the returned
    // facet.
    facet.land = [cells, width](qint64 x, qint64 y) { return cells[size_t(y * width + x)]; };
    // One static for every six tiles, with ids 1 to 9 and heights from -20 to 59. Tiles may
    // repeat, which stacks statics on one another.
    for (int i = 0; i < int(width * height / 6); ++i)
        facet.statics.append({qint64(random() % width), qint64(random() % height), quint16(1 + random() % 9),
                              qint8(int(random() % 80) - 20)});
    return facet;
}

class NavBuilderTest : public GridTest {
protected:
    // Hands back the builder's own result and lets its exceptions through. Unlike build(), it
    // neither checks the file's layout nor loads it.
    bool buildWith(NavBuilder& builder, RecordingFeedback& feedback, const Facet& facet)
    {
        QByteArray index, statics;
        facet.staticsFiles(index, statics);
        return builder.Build(facet.map(), index, statics, TileData(), facet.width, facet.height, gridFile(), feedback, 0);
    }
    void writeOld()
    {
        QFile file(gridFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("old grid");
    }
};

TEST_F(NavBuilderTest, WorkersShareTheIndexesInContiguousAscendingRanges)
{
    using Range = std::pair<qint64, qint64>;
    auto ranges = [](qint64 count, int workers) {
        QList<Range> all;
        for (int slot = 0; slot < workers; ++slot)
            all << NavBuilder::SlotRange(count, slot, workers);
        return all;
    };
    // Both ends are inclusive. Slot s runs from count * s / workers to count * (s + 1) / workers -
    // 1, rounded down: slot 1 of 8 over 181 goes from 22 to 45 - 1 = 44. An empty range ends one
    // below its start.
    EXPECT_EQ(ranges(181, 8), QList<Range>({{0, 21}, {22, 44}, {45, 66}, {67, 89}, {90, 112}, {113, 134},
                                            {135, 157}, {158, 180}}));
    // Slots 0, 2 and 5 get nothing and start no worker.
    EXPECT_EQ(ranges(5, 8), QList<Range>({{0, -1}, {0, 0}, {1, 0}, {1, 1}, {2, 2}, {3, 2}, {3, 3}, {4, 4}}));
    EXPECT_EQ(ranges(10, 1), QList<Range>({{0, 9}}));

    // The smaller of the item count and the limit, but at least 1 even when there are no items.
    EXPECT_EQ(NavBuilder::WorkerCount(1, 8), 1);
    EXPECT_EQ(NavBuilder::WorkerCount(0, 8), 1);
    EXPECT_EQ(NavBuilder::WorkerCount(15, 8), 8);
    EXPECT_EQ(NavBuilder::WorkerCount(4, 8), 4);
    EXPECT_EQ(NavBuilder::WorkerCount(15, 3), 3);
}

TEST_F(NavBuilderTest, TheFileIsTheSameForAnyNumberOfWorkers)
{
    // 96 tiles make 12 block columns, more than the eight workers of the last round.
    const Facet facet = randomFacet(96, 64, 7);
    build(facet, 1);
    const QByteArray one = ReadAll(gridFile());
    // ReadAll() returns nothing for a file it cannot open, and two such results would compare
    // equal below.
    ASSERT_FALSE(one.isEmpty());
    for (int workers = 2; workers <= 8; ++workers) {
        build(facet, workers);
        ASSERT_EQ(ReadAll(gridFile()), one) << workers << " workers";
    }
}

TEST_F(NavBuilderTest, EachStageReportsItsStartAndStepsWithinItsRange)
{
    // One worker over 10 block columns: the step is a multiple of 10 below 100.
    Facet facet = randomFacet(80, 80, 3);
    NavBuilder builder;
    builder.MaxWorkers = 1;
    RecordingFeedback feedback;
    ASSERT_TRUE(buildWith(builder, feedback, facet));

    ASSERT_GE(feedback.records.size(), 2);
    EXPECT_EQ(feedback.records.first(), (Record{0, 91, "Mapping Felucca for routes...", 0}));
    // The start of the second stage splits the list in two. A missing record gives -1, which the
    // assertion below catches before the index is used.
    const qsizetype linking = feedback.records.indexOf(Record{0, 95, "Linking Felucca regions...", 0});
    ASSERT_GT(linking, 0);
    for (qsizetype i = 1; i < feedback.records.size(); ++i) {
        if (i == linking)
            continue;
        const Record& r = feedback.records[i];
        SCOPED_TRACE(i);
        const qint64 first = i < linking ? 91 : 95;
        EXPECT_EQ(r.message, i < linking ? "Mapping Felucca for routes..." : "Linking Felucca regions...");
        EXPECT_EQ(r.step % 10, 0);
        EXPECT_LT(r.step, 100);
        // The step is a percentage of the stage, scaled to three points and rounded down: in the
        // first stage step 50 gives 91 + 150 / 100 = 92 and step 90 gives 93.
        EXPECT_EQ(r.percent, first + 3 * r.step / 100);
    }
}

TEST_F(NavBuilderTest, ACancelInEitherStageWritesNothingAndKeepsTheOldFile)
{
    const Facet facet = randomFacet(64, 64, 11);
    // Each word is the start of that stage's progress message, which is what CancellingFeedback
    // compares.
    for (const char* stage : {"Mapping", "Linking"}) {
        SCOPED_TRACE(stage);
        // The previous round leaves its "old grid" behind, which would spoil the check that no
        // file appears.
        QFile::remove(gridFile());
        NavBuilder first;
        CancellingFeedback cancelling(stage);
        EXPECT_FALSE(buildWith(first, cancelling, facet));
        EXPECT_FALSE(QFileInfo::exists(gridFile()));
        // A cancel during mapping must end the build before the linking stage announces itself.
        if (QString(stage) == "Mapping")
            EXPECT_EQ(cancelling.records.last().message, "Mapping Felucca for routes...");

        writeOld();
        // A new builder and a new feedback, since the cancel flag of the first one stays set.
        NavBuilder second;
        CancellingFeedback again(stage);
        EXPECT_FALSE(buildWith(second, again, facet));
        EXPECT_EQ(ReadAll(gridFile()), "old grid");
        EXPECT_EQ(QDir(mFolder.path()).entryList(QDir::Files).size(), 1) << "no temporary file is left";
    }
}

TEST_F(NavBuilderTest, AFailingWorkerFailsTheBuildAndWritesNothing)
{
    const Facet facet = randomFacet(64, 64, 5);
    for (const int stage : {2, 3}) {
        SCOPED_TRACE(stage);
        writeOld();
        FailingBuilder builder(stage);
        RecordingFeedback feedback;
        // The exception must reach the caller of Build() with its type kept, although a worker's
        // stage raised it.
        EXPECT_THROW(buildWith(builder, feedback, facet), std::bad_alloc);
        EXPECT_EQ(ReadAll(gridFile()), "old grid");
        const bool linked = feedback.records.contains(Record{0, 95, "Linking Felucca regions...", 0});
        // The linking record appears only if stage 2 was completed, so its presence tells which
        // stage failed.
        EXPECT_EQ(linked, stage == 3);
    }
}

TEST_F(NavBuilderTest, InputsThatCannotMakeAGridAreErrors)
{
    Facet facet;
    NavBuilder builder;
    Quiet quiet;
    // The default facet is 8 x 8. The three calls pass empty tile data, then a width of 16 that
    // the map does not cover, then a width that is no multiple of 8.
    EXPECT_THROW(builder.Build(facet.map(), {}, {}, {}, 8, 8, gridFile(), quiet, 0), InvalidArgumentException);
    EXPECT_THROW(builder.Build(facet.map(), {}, {}, TileData(), 16, 8, gridFile(), quiet, 0), InvalidArgumentException);
    EXPECT_THROW(builder.Build(facet.map(), {}, {}, TileData(), 12, 8, gridFile(), quiet, 0), InvalidArgumentException);
    // The inputs must be refused before the first progress record and before a file is created.
    EXPECT_TRUE(quiet.records.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(gridFile()));
}

} // namespace
