/*
 * Puts marker text files and the parsers around them through tables of inputs, using real files in
 * a test profile. Markers go through MarkerExportFile into bytes and come back through
 * MarkerReader, so both directions are held to the same six tab-separated fields. Outside programs
 * read the export too, which keeps writer and reader from agreeing on a shared mistake. Category
 * completion is tested first as a plain function, then through key presses in a combo box.
 */
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/model/MarkerIcon.h"
#include "core/model/MarkerReader.h"
#include "core/model/MarkerText.h"
#include "markers/CategoryCompletion.h"
#include "markers/MarkerExportFile.h"
#include "markers/PasteImportLine.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using core::app::App;
using namespace core::model;

namespace {

std::shared_ptr<MapMarker> marker(const QString& icon, qint64 x, qint64 y, qint64 facet, const QString& description,
                                  const QString& identifier)
{
    return std::make_shared<MapMarker>(x, y, MarkerFacet(facet), icon, description, identifier, MarkerIconList{});
}

// The markers `reader` delivers for `files`, waiting for its Finished.
QList<std::shared_ptr<MapMarker>> readBack(const QString& path, QStringList* failures = nullptr)
{
    MarkerReader reader({});
    QList<std::shared_ptr<MapMarker>> found;
    QObject::connect(&reader, &MarkerReader::MarkerFound, [&](std::shared_ptr<MapMarker> m) { found << m; });
    if (failures)
        QObject::connect(&reader, &MarkerReader::Failed, [&](const QString& why) { *failures << why; });
    // wait() succeeds only for a signal that comes while it runs, so Finished has to arrive
    // through the event loop after LoadFiles has returned. The connections stand before LoadFiles
    // so that no early marker is missed.
    QSignalSpy finished(&reader, &MarkerReader::Finished);
    reader.LoadFiles({path});
    // EXPECT, since ASSERT cannot stand in a function that returns a value; after a timeout the
    // markers found so far are returned.
    EXPECT_TRUE(finished.wait(10000));
    return found;
}

// Runs an outside program over `input`; its exit code and output. A missing program fails.
struct ProgramRun {
    int exitCode = -1;
    QByteArray output;
};
ProgramRun run(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        ADD_FAILURE() << program.toStdString() << " could not be started (tools/install-deps.sh installs it)";
        return {};
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(30000);
    // The error stream follows standard output, so a Python traceback shows in the failure text,
    // and any warning would break an exact comparison.
    return {process.exitCode(), process.readAllStandardOutput() + process.readAllStandardError()};
}

class MarkerFilesTest : public ProfileTest {};

} // namespace

TEST_F(MarkerFilesTest, TheExportIsByteExactAndReadsBackAsTheSameMarkers)
{
    // Between them: a negative coordinate, characters of two, three and four UTF-8 bytes, and
    // empty texts that must still leave their tabs.
    const QList<std::shared_ptr<MapMarker>> markers{
        marker("bank", 1967, 946, 0, "North Gate", "Cities"),
        marker("OTHER", -3, 0, 6, "Ünïcödé ☕ 🐉", "Mine & Yours"),
        marker("point of interest", 5, 6, 2, "", ""),
    };
    // The first line is no count: it stays 4 for three markers and for none. Some literals are
    // split because a hex escape takes in every hex digit after it, so \xAF and c written together
    // would be read as one number.
    const QByteArray expected = "4\r\n"
                                "bank\t1967\t946\t0\tNorth Gate\tCities\r\n"
                                "OTHER\t-3\t0\t6\t\xC3\x9Cn\xC3\xAF" "c\xC3\xB6" "d\xC3\xA9 \xE2\x98\x95 \xF0\x9F\x90\x89\tMine & Yours\r\n"
                                "point of interest\t5\t6\t2\t\t\r\n";
    EXPECT_EQ(MarkerExportFile::Text(markers), expected);
    EXPECT_EQ(MarkerExportFile::Text({}), QByteArray("4\r\n"));

    const QString path = profile.root() + "/out.txt";
    QString error;
    ASSERT_TRUE(MarkerExportFile::Write(path, markers, &error)) << error.toStdString();
    EXPECT_EQ(readFile(path), expected);
    const auto back = readBack(path);
    ASSERT_EQ(back.size(), markers.size());
    for (qsizetype i = 0; i < back.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i]->strIcon(), markers[i]->strIcon());
        EXPECT_EQ(back[i]->X, markers[i]->X);
        EXPECT_EQ(back[i]->Y, markers[i]->Y);
        EXPECT_EQ(back[i]->Facet.value(), markers[i]->Facet.value());
        EXPECT_EQ(back[i]->Description, markers[i]->Description);
        EXPECT_EQ(back[i]->Identifier, markers[i]->Identifier);
    }
}

TEST_F(MarkerFilesTest, ABreakInsideAFieldIsWrittenAsABlankSoEveryMarkerStaysOneLine)
{
    // Each break character becomes one blank of its own: the CR LF in "two\r\nlines" leaves two.
    // Kept as it is, a tab would add a field and a line end would cut the marker in two.
    const QList<std::shared_ptr<MapMarker>> markers{
        marker("bank", 1, 2, 1, "tab\there", "Ci\rties"),
        marker("bank\n", 3, 4, 1, "two\r\nlines", "Shops"),
        marker("bank", 5, 6, 1, "plain", "Shops"),
    };
    const QByteArray text = MarkerExportFile::Text(markers);
    EXPECT_EQ(text, QByteArray("4\r\n"
                               "bank\t1\t2\t1\ttab here\tCi ties\r\n"
                               "bank \t3\t4\t1\ttwo  lines\tShops\r\n"
                               "bank\t5\t6\t1\tplain\tShops\r\n"));
}

// What other programs make of an export: `file` sees CR LF text, iconv takes it as UTF-8, and
// Python's csv reads six fields a line with tabs and no quoting.
TEST_F(MarkerFilesTest, OutsideReadersTakeTheExportAsTabSeparatedUtf8WithCrLf)
{
    const QString path = profile.root() + "/export.txt";
    ASSERT_TRUE(MarkerExportFile::Write(path,
                                        {marker("bank", 1, -2, 3, "Say \"hi\", 'you' & <me>; é 🐉", "Cities"),
                                         marker("OTHER", 10, 20, 0, "quote\"at\"end\"", "A,B")},
                                        nullptr));
    EXPECT_TRUE(run("file", {path}).output.contains("CRLF"));
    EXPECT_EQ(run("iconv", {"-f", "UTF-8", "-t", "UTF-8", path}).exitCode, 0);
    // newline='' keeps Python from translating line ends before csv sees them, and QUOTE_NONE
    // makes quotation marks plain text. Fields 4 and 5 are description and category; rows[0] is
    // the leading line, so rows[1] is the first marker.
    const ProgramRun csv = run("python3", {"-c", R"(import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), delimiter='\t', quoting=csv.QUOTE_NONE))
assert rows[0] == ['4'], rows[0]
for row in rows[1:]:
    assert len(row) == 6, row
print(rows[1][4]); print(rows[2][4]); print(rows[2][5])
)", path});
    EXPECT_EQ(csv.exitCode, 0) << csv.output.toStdString();
    EXPECT_EQ(QString::fromUtf8(csv.output), QString("Say \"hi\", 'you' & <me>; é 🐉\nquote\"at\"end\"\nA,B\n"));
}

TEST_F(MarkerFilesTest, AFailedExportLeavesTheOldFileAndSaysWhy)
{
    writeFile(profile.root() + "/blocker", "a file, not a folder");
    const QString kept = profile.root() + "/kept.txt";
    writeFile(kept, "old");
    const struct {
        QString path;
        const char* what;
    } cases[] = {
        {profile.root() + "/blocker/out.txt", "a file where the folder should be"},
        {profile.root() + "/missing/out.txt", "a missing folder"},
        {profile.root() + "/kept.txt/", "a path that names a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString error;
        EXPECT_FALSE(MarkerExportFile::Write(c.path, {marker("bank", 1, 2, 1, "x", "y")}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(readFile(kept), QByteArray("old"));
}

TEST_F(MarkerFilesTest, MarkerTextIsUtf8OrWindows1252WithAnyLineEnd)
{
    // The choice holds for the whole text: one byte that does not fit UTF-8 makes all of it
    // Windows-1252, where \x80 is the euro sign. A leading byte-order mark is dropped either way,
    // and empty input counts as UTF-8.
    const struct {
        QByteArray bytes;
        QString text;
        bool windows1252;
    } decodings[] = {
        {"plain", "plain", false},
        {"\xEF\xBB\xBF" "Caf\xC3\xA9", "Café", false},
        {"Caf\xE9 \x80 \x96 \x93x\x94", "Café € – “x”", true},
        {"\xEF\xBB\xBF" "Caf\xE9", "Café", true},     // a mark, then bytes that are no UTF-8
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D", true}, // the codes 1252 leaves unset
        {"", "", false},
    };
    for (const auto& d : decodings) {
        SCOPED_TRACE(d.bytes.toStdString());
        const MarkerText::Decoded decoded = MarkerText::Decode(d.bytes);
        EXPECT_EQ(decoded.Text, d.text);
        EXPECT_EQ(decoded.Windows1252, d.windows1252);
    }
    // CR LF is one line end but LF CR is two, so "a\n\rb" has an empty line in the middle. A line
    // end closes its line and opens no further one: "\r" gives one empty line, and "" gives none.
    const struct {
        QString text;
        QStringList lines;
    } splits[] = {
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\r", {""}},
        {"", {}},
    };
    for (const auto& s : splits)
        EXPECT_EQ(MarkerText::Lines(s.text), s.lines) << s.text.toStdString();
}

// Files as others write them, each read whole by the reader.
TEST_F(MarkerFilesTest, TheReaderTakesFilesAsOthersWriteThem)
{
    // A line that is no marker is passed over and the lines after it are still read. In the legacy
    // form, sign and icon stand before a colon, then x, y and facet divided by blanks; the rest of
    // the line, blanks included, is the description.
    const struct {
        const char* what;
        QByteArray bytes;
        QStringList descriptions;
    } files[] = {
        {"an export", "4\r\nbank\t1\t2\t0\tNorth\tCities\r\nbank\t3\t4\t1\tSouth\tCities\r\n", {"North", "South"}},
        {"legacy icons with blanks", "-point of interest: 1967 946 0 North Gate\n+bank: 1 2 3 The Bank\nno marker here\n",
         {"North Gate", "The Bank"}},
        {"a byte-order mark", "\xEF\xBB\xBF" "bank\t1\t2\t0\tFirst\tC\r\n", {"First"}},
        {"Windows-1252", "bank\t1\t2\t0\tCaf\xE9\tC\r\n", {"Café"}},
        {"CR, LF and CR LF", "bank\t1\t2\t0\tA\tC\rbank\t1\t2\t0\tB\tC\nbank\t1\t2\t0\tC\tC\r\n", {"A", "B", "C"}},
        {"a five-field tab line", "bank\t1\t2\t0\tshort\r\nbank\t1\t2\t0\tkept\tC\r\n", {"kept"}},
        {"a legacy line without numbers", "+bank: north of the gate\n+bank: 1 2 0 kept\n", {"kept"}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        const QString path = profile.root() + "/in.txt";
        writeFile(path, f.bytes);
        QStringList descriptions;
        for (const auto& m : readBack(path))
            descriptions << m->Description;
        EXPECT_EQ(descriptions, f.descriptions);
    }
    // Letters in a tab line's numbers read 0; a legacy line whose y is no number is no marker.
    writeFile(profile.root() + "/numbers.txt", "bank\tabc\t-12.9\tx\tLetters\tC\n-bank: -3.7 y 2 Legacy\n");
    // -12.9 is cut towards zero and gives -12, not -13.
    const auto numbers = readBack(profile.root() + "/numbers.txt");
    ASSERT_EQ(numbers.size(), 1);
    EXPECT_EQ(numbers[0]->X, 0);
    EXPECT_EQ(numbers[0]->Y, -12);
    EXPECT_EQ(numbers[0]->Facet.value(), 0);
    EXPECT_EQ(numbers[0]->Description, "Letters");
}

TEST_F(MarkerFilesTest, PastedLinesGiveTheirNumbersAndTheFirstBracketedName)
{
    // Single blanks divide the tokens; the first is skipped and the next three are x, y and facet,
    // so fewer than four refuse the line. The second case splits into "12", "", "1967", "946",
    // "1": x reads 0 and the others move along by one. A tab divides nothing. The description runs
    // from the first "[" to the next one or the end, and is a lone "[" when there is no bracket or
    // two stand together.
    const struct {
        QString line;
        bool read;
        qint64 x, y, facet;
        QString description;
    } cases[] = {
        {"12 1967 946 1 [North Gate]", true, 1967, 946, 1, "[North Gate]"},
        {"12  1967 946 1 [x]", true, 0, 1967, 946, "[x]"},  // two blanks leave an empty token
        {"id 12.9 -3.5 7 [a] [b]", true, 12, -3, 7, "[a] "},
        {"id abc 5 -1 name", true, 0, 5, -1, "["},
        {"id 1 2 3 [[double", true, 1, 2, 3, "["},
        {"id 1 2 3 [open", true, 1, 2, 3, "[open"},
        {"id 1e3 2 3 [exp]", true, 1000, 2, 3, "[exp]"},
        {"id\t1\t2\t3 [tab]", false, 0, 0, 0, ""},
        {"id 1 2", false, 0, 0, 0, ""},
        {"", false, 0, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        const auto read = PasteImportLine::Read(c.line);
        ASSERT_EQ(read.has_value(), c.read);
        if (!read)
            continue;
        EXPECT_EQ(read->X, c.x);
        EXPECT_EQ(read->Y, c.y);
        EXPECT_EQ(read->Facet, c.facet);
        EXPECT_EQ(read->Description, c.description);
    }
    // Unlike MarkerText::Lines, a final line end leaves an empty last line here.
    EXPECT_EQ(PasteImportLine::Lines("a\r\nb\rc\nd\n"), QStringList({"a", "b", "c", "d", ""}));
    EXPECT_EQ(PasteImportLine::RefusalText("x y"), "Error importing ZID line.  Improper format. \n\nx y");
}

TEST_F(MarkerFilesTest, CompletionTakesTheFirstCategoryBeginningWithTheText)
{
    // "Banks" and "bakery" both begin with "ba": the earlier row wins, letter case ignored, and
    // the row's own spelling is returned. "Shopsx" is longer than the row it resembles and finds
    // nothing.
    const QStringList rows{"Banks", "bakery", "Cities", "Shops"};
    const struct {
        QString text;
        std::optional<QString> completed;
    } cases[] = {
        {"ba", "Banks"}, {"BAK", "bakery"}, {"cit", "Cities"}, {"", "Banks"}, {"x", std::nullopt}, {"Shopsx", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const auto completed = CategoryCompletion::Complete(rows, c.text);
        ASSERT_EQ(completed.has_value(), c.completed.has_value());
        if (completed) {
            EXPECT_EQ(completed->Text, *c.completed);
            // The part that was not typed gets selected: for "ba" the selection starts at 2 and
            // covers "nks".
            EXPECT_EQ(completed->SelectionStart, c.text.size());
        }
    }
}

TEST_F(MarkerFilesTest, TypingCompletesBackspaceDeletesAndAnEmptiedTextTakesTheFirstRow)
{
    QComboBox box;
    CategoryCompletion completion(&box, {"Shops", "Banks", "Cities"});
    ASSERT_EQ(box.count(), 3);
    EXPECT_EQ(box.itemText(0), "Banks"); // sorted
    EXPECT_EQ(box.completer(), nullptr);
    box.show();
    QLineEdit* edit = box.lineEdit();
    edit->setFocus();

    // The typed "c" takes on the row's spelling, and the completed rest is selected so that the
    // next key replaces it.
    QTest::keyClicks(edit, "c");
    EXPECT_EQ(edit->text(), "Cities");
    EXPECT_EQ(edit->selectedText(), "ities");
    QTest::keyClick(edit, Qt::Key_Backspace); // takes the selection away, completes nothing
    EXPECT_EQ(edit->text(), "C");
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "");
    QTest::keyClicks(edit, "SH");
    EXPECT_EQ(edit->text(), "Shops");
    edit->selectAll();
    // Delete and Backspace differ: Backspace above left the text empty, whereas Delete on the
    // whole text brings in the first row, all of it selected because nothing of it was typed.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), "Banks");
    EXPECT_EQ(edit->selectedText(), "Banks");
    box.setEditText("ban"); // set, not typed: completed all the same
    EXPECT_EQ(edit->text(), "Banks");
    EXPECT_EQ(edit->selectedText(), "ks");
}
