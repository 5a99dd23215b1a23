/*
 * Runs the map converter on small generated game files and checks the records it posts, the files
 * it leaves and the facets it lists as converted or failed. The fixture's run() sets the folders,
 * connects to both signals, starts the converter and waits for its end, so a test sets its options
 * before run() and reads the results after it. The members records and finished gather what the
 * signals bring; a test that runs several converters must clear both before each run. The last
 * test needs no files and no run: it calls PostUpdate and ReportStep directly.
 */
#include "GameFolderFixture.h"
#include "JpegTables.h"
#include "RecordingFeedback.h"

#include "gamefiles/UOMapConverter.h"
#include "gamefiles/modFacets.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <tuple>

namespace {

using Record = RecordingFeedback::Record;

// Cancels the run as soon as a record whose message starts with `cancelAt` is posted, on the
// converter's own thread, so that the cancel lands in exactly that stage.
class CancellingConverter : public UOMapConverter {
public:
    QString cancelAt;
    void PostUpdate(qint64 facet, qint64 percent, const QString& message, qint64 step) override
    {
        // The record is posted before the cancel is requested, so the record that triggers the
        // cancel still reaches the test.
        UOMapConverter::PostUpdate(facet, percent, message, step);
        // Every string starts with the empty string, so without the isEmpty() check a converter
        // with no cancelAt would cancel at its first record.
        if (!cancelAt.isEmpty() && message.startsWith(cancelAt))
            RequestCancel();
    }
};

class UOMapConverterTest : public GameFolderTest {
protected:
    // Runs the converter to its end, keeping every record and noting when Finished came.
    void run(UOMapConverter& converter)
    {
        converter.UOFolder = classic();
        converter.ECFolder = enhanced();
        converter.OutputFolder = maps();
        // Connections made without a receiver object run in the thread that emits. The members
        // records and finished have no lock, so the converter has to emit in the test's thread.
        QObject::connect(&converter, &UOMapConverter::Progress, [this](qint64 f, qint64 p, const QString& m, qint64 s) {
            EXPECT_EQ(finished, 0) << "a record after the end";
            records << Record{f, p, m, s};
        });
        QObject::connect(&converter, &UOMapConverter::Finished, [this] { ++finished; });
        converter.Start();
        // A failed ASSERT leaves only run(), not the test that called it; the checks after run()
        // then still execute on whatever was gathered. The minute is a limit against hanging, not
        // an expected duration.
        ASSERT_TRUE(QTest::qWaitFor([this] { return finished > 0; }, 60000));
        ASSERT_TRUE(converter.Wait(60000));
        // Delivers whatever is still queued after the thread has ended, so a record that comes too
        // late meets the check on finished above instead of being lost unseen.
        QCoreApplication::processEvents();
    }
    // Sorted by name, so the expected lists can be written out in a fixed order: "Felucca.jpg"
    // comes before "Felucca_rot.jpg" because the dot sorts before the underscore.
    QStringList mapsFiles() const { return QDir(maps()).entryList(QDir::Files, QDir::Name); }
    // The records that open a stage: the first of each message.
    QList<Record> stageRecords() const
    {
        // Each record is compared with the last one kept, not with all of them. Ten records with
        // the same message in a row give one stage, but a message that returns after a different
        // one opens a new stage.
        QList<Record> stages;
        for (const Record& r : records)
            if (stages.isEmpty() || stages.last().message != r.message)
                stages << r;
        return stages;
    }

    QList<Record> records;
    // A count rather than a flag, so that a second Finished would show up as 2.
    int finished = 0;
};

TEST_F(UOMapConverterTest, TwoFacetsReportEveryStageInOrderAndTheEndLast)
{
    put(classic(), "facet00.mul", facetImage());
    put(classic(), "facet01.mul", facetImage());
    UOMapConverter converter;
    converter.Facets = {0, 1};
    run(converter);

    // The last number is the step: 0 opens a stage that measures its progress, and -1 marks a
    // record without a measure. Later steps of the reading stage carry the same message, so
    // stageRecords() drops them.
    const QList<Record> expected{
        {0, 0, "Reading facet00.mul...", 0},
        {0, 40, "Saving Felucca.jpg...", -1},
        {0, 60, "Rotating Felucca...", -1},
        {0, 90, "Saving Felucca_rot.jpg...", -1},
        {0, 100, "Felucca finished (from CC facet00.mul).", -1},
        {1, 0, "Reading facet01.mul...", 0},
        {1, 40, "Saving Trammel.jpg...", -1},
        {1, 60, "Rotating Trammel...", -1},
        {1, 90, "Saving Trammel_rot.jpg...", -1},
        {1, 100, "Trammel finished (from CC facet01.mul).", -1},
    };
    EXPECT_EQ(stageRecords(), expected);
    // Within a facet the percentage may stand still but not fall. Pairs that span two facets are
    // skipped, because there it drops from 100 back to 0.
    for (int i = 1; i < records.size(); ++i)
        if (records[i].facet == records[i - 1].facet)
            EXPECT_GE(records[i].percent, records[i - 1].percent) << i;
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(converter.ConvertedFacets(), QList<qint64>({0, 1}));
    EXPECT_TRUE(converter.FailedFacets().isEmpty());
    EXPECT_EQ(mapsFiles(), QStringList({"Felucca.jpg", "Felucca_rot.jpg", "Trammel.jpg", "Trammel_rot.jpg"}));
}

TEST_F(UOMapConverterTest, TheQualitySetBeforeTheRunIsTheQualityOfBothFiles)
{
    put(classic(), "facet00.mul", facetImage());
    UOMapConverter converter;
    converter.Facets = {0};
    converter.JPEGQuality = 55;
    run(converter);
    // The plain and the rotated picture are saved in separate stages, so each file is checked for
    // the quality by itself.
    EXPECT_TRUE(JpegTables::WrittenAtQuality(readFile(QDir(maps()).filePath("Felucca.jpg")), 55));
    EXPECT_TRUE(JpegTables::WrittenAtQuality(readFile(QDir(maps()).filePath("Felucca_rot.jpg")), 55));
}

TEST_F(UOMapConverterTest, MapDataIsDrawnAndTheRouteGridIsBuiltAfterTheImages)
{
    putFacet7MapData();
    UOMapConverter converter;
    converter.Facets = {7};
    run(converter);

    // Drawing covers 0 to 40 percent in whole numbers: step 33 gives 40 * 33 / 100 = 13 and step
    // 66 gives 26. All three drawing records are listed, since this test does not go through
    // stageRecords().
    const QList<Record> expected{
        {7, 0, "Loading Facet 7 map data...", -1},
        {7, 0, "Drawing Facet 7...", 0},
        {7, 13, "Drawing Facet 7...", 33},
        {7, 26, "Drawing Facet 7...", 66},
        {7, 40, "Saving Facet 7.jpg...", -1},
        {7, 60, "Rotating Facet 7...", -1},
        {7, 90, "Saving Facet 7_rot.jpg...", -1},
        {7, 91, "Mapping Facet 7 for routes...", 0},
        {7, 95, "Linking Facet 7 regions...", 0},
        {7, 100, "Facet 7 finished (from CC map7.mul).", -1},
    };
    // The steps of the route stages come as the builder's workers advance; each stays in its
    // stage's range below 100.
    QList<Record> stages;
    for (const Record& r : records) {
        if (r.message.startsWith("Mapping") && r.step > 0) {
            // Integer division keeps mapping between 91 and 93: step 50 gives 91 + 150 / 100 = 92,
            // and step 99 gives 91 + 297 / 100 = 93. Linking runs from 95 to 97 in the same way,
            // so neither reaches the 100 of the finished record.
            EXPECT_TRUE(r.step < 100 && r.percent == 91 + 3 * r.step / 100) << r.step;
            continue;
        }
        if (r.message.startsWith("Linking") && r.step > 0) {
            EXPECT_TRUE(r.step < 100 && r.percent == 95 + 3 * r.step / 100) << r.step;
            continue;
        }
        stages << r;
    }
    EXPECT_EQ(stages, expected);
    EXPECT_EQ(converter.ConvertedFacets(), QList<qint64>({7}));
    EXPECT_TRUE(modFacets::NavIsCurrent(QDir(maps()).filePath("Facet 7.nav"), QSize(24, 512)));
}

TEST_F(UOMapConverterTest, AFacetWhosePicturesAreCurrentGetsOnlyItsRouteGrid)
{
    putFacet7MapData();
    // The text is no picture at all, so reading the same bytes back after the run proves that the
    // converter did not write these files again.
    put(maps(), "Facet 7.jpg", "drawn before");
    put(maps(), "Facet 7_rot.jpg", "drawn before");
    for (const bool routes : {true, false}) {
        SCOPED_TRACE(routes);
        // The first pass leaves a route grid behind. Without this removal the second pass, which
        // builds none, would find the old one and the NavIsCurrent check would fail.
        QFile::remove(QDir(maps()).filePath("Facet 7.nav"));
        records.clear();
        finished = 0;
        UOMapConverter converter;
        converter.Facets = {7};
        // The facet stands in both lists: Facets says what the run handles, and GridOnlyFacets
        // takes the pictures out of that work.
        converter.GridOnlyFacets = {7};
        converter.BuildRoutes = routes;
        run(converter);

        QList<Record> stages;
        // Keeps the records that open a stage or have no measure; the steps in between depend on
        // how the work advances and are checked in the test before.
        for (const Record& r : records)
            if (r.step <= 0)
                stages << r;
        // With routes off as well nothing is left to do, yet the facet still gets its finished
        // record, this time without a source file, and still counts as converted.
        const QList<Record> expected = routes ? QList<Record>{{7, 91, "Mapping Facet 7 for routes...", 0},
                                                              {7, 95, "Linking Facet 7 regions...", 0},
                                                              {7, 100, "Facet 7 finished (from CC map7.mul).", -1}}
                                              : QList<Record>{{7, 100, "Facet 7 finished.", -1}};
        EXPECT_EQ(stages, expected);
        EXPECT_EQ(readFile(QDir(maps()).filePath("Facet 7.jpg")), "drawn before");
        EXPECT_EQ(readFile(QDir(maps()).filePath("Facet 7_rot.jpg")), "drawn before");
        EXPECT_EQ(modFacets::NavIsCurrent(QDir(maps()).filePath("Facet 7.nav"), QSize(24, 512)), routes);
        EXPECT_EQ(converter.ConvertedFacets(), QList<qint64>({7}));
    }
}

TEST_F(UOMapConverterTest, AFailingFacetIsReportedAndTheNextOneIsConverted)
{
    put(classic(), "facet00.mul", facetImage());
    put(classic(), "facet01.mul", "not a facet image");
    UOMapConverter converter;
    // Facet 3 has no file, facet 1 has one that cannot be read as an image, and facet 0 is good.
    // The good one comes last, so it shows that the run goes on after both kinds of failure.
    converter.Facets = {3, 1, 0};
    run(converter);

    ASSERT_FALSE(records.isEmpty());
    EXPECT_EQ(records.first(), (Record{3, -1, "No map files for Malas in the Classic or Enhanced Client folders.", -1}));
    // Facet 1 may post ordinary records before it fails, so its failure is searched for by the
    // percentage of -1 rather than expected at a fixed place.
    const auto failed = std::find_if(records.begin(), records.end(), [](const Record& r) { return r.facet == 1 && r.percent == -1; });
    ASSERT_NE(failed, records.end());
    EXPECT_TRUE(failed->message.contains("facet01.mul")) << failed->message.toStdString();
    EXPECT_EQ(records.last(), (Record{0, 100, "Felucca finished (from CC facet00.mul).", -1}));
    EXPECT_EQ(converter.FailedFacets(), QList<qint64>({3, 1}));
    EXPECT_EQ(converter.ConvertedFacets(), QList<qint64>({0}));
}

TEST_F(UOMapConverterTest, AnEmptyListOrACancelBeforeTheStartPostsOnlyTheEnd)
{
    put(classic(), "facet00.mul", facetImage());
    // The first pass leaves Facets empty. The second has work to do but is cancelled before Start,
    // so Start must not clear a request made earlier.
    for (const bool cancelFirst : {false, true}) {
        records.clear();
        finished = 0;
        UOMapConverter converter;
        if (cancelFirst) {
            converter.Facets = {0};
            converter.RequestCancel();
        }
        run(converter);
        EXPECT_TRUE(records.isEmpty());
        EXPECT_EQ(finished, 1);
        EXPECT_TRUE(converter.ConvertedFacets().isEmpty());
        EXPECT_TRUE(mapsFiles().isEmpty());
    }
}

TEST_F(UOMapConverterTest, ACancelInEachStageKeepsWhatIsDoneAndRecordsNothing)
{
    struct Case {
        QString cancelAt;
        qint64 facet;
        QStringList files;      // what the Maps folder then holds
        bool finishedRecord;    // the facet's finished record is still posted
    };
    // A cancel during drawing leaves nothing, but one during reading or the first save still
    // leaves the plain picture. From the rotation on, both pictures are completed and the finished
    // record comes, yet the facet is not listed as converted. A cancelled route stage leaves no
    // .nav file.
    const QList<Case> cases{
        {"Drawing", 7, {}, false},
        {"Reading", 0, {"Felucca.jpg"}, false},
        {"Saving Felucca.jpg", 0, {"Felucca.jpg"}, false},
        {"Rotating", 0, {"Felucca.jpg", "Felucca_rot.jpg"}, true},
        {"Saving Felucca_rot.jpg", 0, {"Felucca.jpg", "Felucca_rot.jpg"}, true},
        {"Mapping", 7, {"Facet 7.jpg", "Facet 7_rot.jpg"}, true},
        {"Linking", 7, {"Facet 7.jpg", "Facet 7_rot.jpg"}, true},
    };
    put(classic(), "facet00.mul", facetImage());
    put(classic(), "facet01.mul", facetImage());
    putFacet7MapData();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancelAt.toStdString());
        // Clears what the previous case left, so that the folder listing below shows the files of
        // this case alone.
        for (const QString& file : mapsFiles())
            QFile::remove(QDir(maps()).filePath(file));
        records.clear();
        finished = 0;
        CancellingConverter converter;
        converter.cancelAt = c.cancelAt;
        // Facet 1 is queued behind the cancelled one and has a valid file, so the absence of its
        // records shows that the cancel ends the whole run and not just one facet.
        converter.Facets = {c.facet, 1};
        run(converter);

        EXPECT_EQ(mapsFiles(), c.files); // no temporary file either
        EXPECT_TRUE(converter.ConvertedFacets().isEmpty());
        EXPECT_TRUE(converter.FailedFacets().isEmpty());
        EXPECT_TRUE(std::none_of(records.begin(), records.end(), [](const Record& r) { return r.facet == 1; }));
        ASSERT_FALSE(records.isEmpty());
        EXPECT_EQ(records.last().percent == 100, c.finishedRecord);
        EXPECT_EQ(finished, 1);
    }
}

TEST(UOMapConverterStepTest, AStepIsPostedOnlyWhenItChanges)
{
    UOMapConverter converter;
    QList<Record> records;
    QObject::connect(&converter, &UOMapConverter::Progress,
                     [&](qint64 f, qint64 p, const QString& m, qint64 s) { records << Record{f, p, m, s}; });
    // Sets the facet and the message that the ReportStep calls below repeat, since those pass only
    // a percentage and a step.
    converter.PostUpdate(2, 60, "Rotating Ilshenar...", -1);
    converter.ReportStep(61, 5);
    // Step 5 was already posted, so this call is dropped together with its new percentage: 62
    // never appears, and the next record is 63 with step 6.
    converter.ReportStep(62, 5);
    converter.ReportStep(63, 6);
    QCoreApplication::processEvents();
    const QList<Record> expected{{2, 60, "Rotating Ilshenar...", -1}, {2, 61, "Rotating Ilshenar...", 5},
                                 {2, 63, "Rotating Ilshenar...", 6}};
    EXPECT_EQ(records, expected);
}

} // namespace
