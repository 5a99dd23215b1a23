/*
 * Checks how marker and server links travel into the program, either on its own command line or
 * through the hand-over file that a second start writes. HandOverReader reads that file, deletes
 * it and acts on the text: a marker link goes to the callback, a server link to the question and
 * then to the network list. In the fixture, FakeLinkActions answers the question and records
 * messages and stored networks. The test of the real question box uses ModalScript instead. The
 * last tests start this executable again as a genuine second process.
 */
#include "FakeLinkActions.h"
#include "ModalScript.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/app/RuntimeException.h"
#include "core/links/HandOverFile.h"
#include "core/links/HandOverReader.h"
#include "core/links/InviteLink.h"
#include "core/links/LinkActions.h"
#include "core/links/MarkerLink.h"
#include "core/links/StartupLinks.h"
#include "core/model/NetworkList.h"
#include "groupserver/records/ServerInfo.h"
#include "startup/wndSplash.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QRegularExpression>

using namespace core::app;
using namespace core::links;

namespace {

// The %20 must come back as a space: the tests expect the description "Gate Key".
const QString gateLink = QStringLiteral("zvmarker://name=Gate%20Key&x=1496&y=1720&facet=1");
// The password contains + and /, which have a meaning of their own in links, so a slip in encoding
// or decoding would change it.
const ServerInfo invite(QString(), QStringLiteral("My Net"), QStringLiteral("group.example.org"), 12000,
                        QStringLiteral("s3cr+t/pw"));

class LinkHandlingTest : public ProfileTest {
protected:
    void SetUp() override
    {
        // The log needs both the resource folder and LogAll, and many tests here read it.
        profile.useResourceFolder();
        App::instance()->LogAll = true;
    }

    void TearDown() override
    {
        if (wndSplash* splash = wndSplash::existing())
            delete splash;
    }

    // Path() may use the platform's separators, while the paths of QDir and the profile use
    // forward slashes.
    QString handOverPath() const { return QDir::fromNativeSeparators(HandOverFile::Path()); }

    void startWith(const QString& argument)
    {
        profile.commandLine().args = {argument.toStdString()};
        App::instance()->Event_Opening();
    }

    platform::ScopedService<LinkActions, FakeLinkActions> actions;
    QList<MarkerLink> placed;
    // The callback appends to placed, which is declared first and therefore outlives the reader.
    HandOverReader reader{[this](const MarkerLink& link) { placed << link; }};
};

TEST_F(LinkHandlingTest, HandOverFileLiesInTheUsersOwnApplicationData)
{
    HandOverFile::Write("\"" + gateLink + "\"");
    EXPECT_TRUE(handOverPath().startsWith(profile.applicationData() + "/"));
    // Write adds the CR LF itself; the quotes come from the caller.
    EXPECT_EQ(readFile(handOverPath()), "\"" + gateLink.toUtf8() + "\"\r\n");
    // Hidden files are counted too, so a leftover temporary file would be noticed.
    EXPECT_EQ(QDir(profile.applicationData()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(LinkHandlingTest, QuotedMarkerLinkIsPlacedAndTheFileDeleted)
{
    HandOverFile::Write("\"" + gateLink + "\"");
    reader.Read();
    ASSERT_EQ(placed.size(), 1);
    EXPECT_EQ(placed[0].Description, "Gate Key");
    EXPECT_EQ(placed[0].X, 1496);
    EXPECT_EQ(placed[0].Y, 1720);
    EXPECT_EQ(placed[0].Facet, 1);
    EXPECT_EQ(App::instance()->OpenProtocol->value("facet"), "1");
    EXPECT_FALSE(QFile::exists(handOverPath()));
    // The reader drops the first character, taken to be the opening quote, and logs the rest. The
    // closing quote and the carriage return therefore still stand at the end of the line.
    EXPECT_TRUE(profile.logMessages().contains("Found Command-Line Parameter: " + gateLink + "\"\r"));
    EXPECT_TRUE(profile.logMessages().contains("Adding marker from URL Protocol."));
}

TEST_F(LinkHandlingTest, TextsThatPlaceNothing)
{
    const struct {
        const char* name;
        QByteArray content;
        const char* logged; // a line the log must hold, or null
    } cases[] = {
        {"unquoted link loses its first letter", gateLink.toUtf8() + "\r\n", "Found Command-Line Parameter: vmarker://"},
        {"marker link without x", "\"zvmarker://name=a&y=1&facet=1\"\r\n", "Ignoring a marker link without 'x'."},
        {"empty file", "", nullptr},
        {"one character", "\"", nullptr},
    };
    for (const auto& c : cases) {
        writeFile(handOverPath(), c.content);
        reader.Read(); // throws nothing: a bad link never reaches the error handler
        EXPECT_TRUE(placed.isEmpty()) << c.name;
        // The file goes even when its text is of no use, otherwise the reader would meet it again
        // at the next look.
        EXPECT_FALSE(QFile::exists(handOverPath())) << c.name;
        if (c.logged) {
            const QStringList log = profile.logMessages();
            EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const QString& l) { return l.startsWith(c.logged); }))
                << c.name;
        }
    }
    EXPECT_TRUE(actions->questions.isEmpty());
}

TEST_F(LinkHandlingTest, TextWithBothSchemesIsAMarkerLinkOnly)
{
    // The other scheme's name appears inside a value. The text must be handled once, as a marker,
    // and must not raise the server question as well.
    HandOverFile::Write("\"zvmarker://name=zvserver&x=1&y=2&facet=3\"");
    reader.Read();
    ASSERT_EQ(placed.size(), 1);
    EXPECT_EQ(placed[0].Description, "zvserver");
    EXPECT_TRUE(actions->questions.isEmpty());
}

TEST_F(LinkHandlingTest, OnlyTheNewestOfTwoHandOversIsPlaced)
{
    HandOverFile::Write("\"zvmarker://name=First&x=1&y=1&facet=0\"");
    HandOverFile::Write("\"zvmarker://name=Second&x=2&y=2&facet=0\"");
    // The second Write replaced the first file, so this read places "Second" and deletes it. The
    // read after it finds no file and must do nothing.
    reader.Read();
    reader.Read();
    ASSERT_EQ(placed.size(), 1);
    EXPECT_EQ(placed[0].Description, "Second");
}

TEST_F(LinkHandlingTest, FileThatCannotBeDeletedIsActedOnOnce)
{
    const QDateTime written = QDateTime::currentDateTime();
    // The false says that the file could not be deleted, so a later look would find the same text
    // and time again.
    const HandOverFile::Contents stuck{"\"" + gateLink + "\"\r\n", written, false};
    for (int look = 0; look < 3; ++look)
        reader.Handle(stuck);
    EXPECT_EQ(placed.size(), 1);
    EXPECT_EQ(profile.logMessages().filter("Found Command-Line Parameter").size(), 1);

    // A newer hand-over replaces the stuck file and is acted on.
    reader.Handle({"\"zvmarker://name=Next&x=1&y=1&facet=0\"\r\n", written.addSecs(3), false});
    ASSERT_EQ(placed.size(), 2);
    EXPECT_EQ(placed[1].Description, "Next");
}

TEST_F(LinkHandlingTest, UnreadableFileIsAnIOErrorAndStays)
{
    // handOverPath() exists afterwards but cannot be opened for reading, which separates an
    // unreadable file from a missing one.
    QDir().mkpath(handOverPath()); // a folder in the file's place cannot be read as one
    EXPECT_THROW(reader.Read(), IOException);
    EXPECT_TRUE(QFileInfo::exists(handOverPath()));
    EXPECT_TRUE(placed.isEmpty());
}

TEST_F(LinkHandlingTest, HandedOverServerLinkIsAddedAfterTheQuestionOnce)
{
    App* app = App::instance();
    app->Networks << std::make_shared<ServerInfo>("", "Home", "home.example.org", 12000, "pw");
    // The same link comes twice. The second pass finds the network listed and gives a message
    // without asking again.
    for (int i = 0; i < 2; ++i) {
        HandOverFile::Write("\"" + InviteLink::Write(invite) + "\"");
        reader.Read();
    }
    ASSERT_EQ(actions->questions.size(), 1);
    EXPECT_TRUE(actions->questions[0].contains("My Net"));
    EXPECT_TRUE(actions->questions[0].contains("group.example.org"));
    EXPECT_TRUE(actions->questions[0].contains("12000"));
    ASSERT_EQ(app->Networks.size(), 2);
    EXPECT_EQ(app->Networks[1]->Password, invite.Password);
    EXPECT_EQ(actions->file.size(), 2);
    EXPECT_EQ(actions->messages.first(), "Network 'My Net' added.");
    EXPECT_EQ(actions->messages.size(), 2); // the second time: already listed
    // section("w=", 1) is the part of the link after "w=", the encoded password. It must not
    // appear in the log.
    EXPECT_FALSE(readFile(profile.logFile()).contains(InviteLink::Write(invite).section("w=", 1).toUtf8()));
    // The logged link stops right after "&w=", so the line shows which server was offered but not
    // its password.
    EXPECT_TRUE(profile.logMessages().filter("Found Command-Line Parameter: zvserver://n=My%20Net").first().endsWith("&w="));
}

TEST_F(LinkHandlingTest, ServerLinkDeclinedAddsNothing)
{
    // Makes the fake answer No. The reader must then change neither the list in memory nor the
    // file, and show no message.
    actions->answer = false;
    HandOverFile::Write("\"" + InviteLink::Write(invite) + "\"");
    reader.Read();
    EXPECT_EQ(actions->questions.size(), 1);
    EXPECT_TRUE(App::instance()->Networks.isEmpty());
    EXPECT_TRUE(actions->file.isEmpty());
    EXPECT_TRUE(actions->messages.isEmpty());
}

TEST_F(LinkHandlingTest, StartWithAMarkerLinkFillsOpenProtocol)
{
    startWith(gateLink);
    App* app = App::instance();
    EXPECT_EQ(app->LinkText, "\"" + gateLink + "\"");
    ASSERT_TRUE(app->OpenProtocol);
    EXPECT_EQ(app->OpenProtocol->value("name"), "Gate Key");
    EXPECT_EQ(app->OpenProtocol->value("facet"), "1");
    // This is the check that the second process below also relies on before it hands its link
    // over.
    EXPECT_TRUE(StartupLinks::CarriesLink());
    const QStringList log = profile.logMessages();
    EXPECT_TRUE(log.contains("CLI: \"" + gateLink + "\""));
    EXPECT_TRUE(log.contains("Adding ZVMARKER"));

    // The start just stores the link's values in OpenProtocol. The marker is placed by this
    // separate call, which gets the callback to place it with.
    StartupLinks::PlaceMarker([this](const MarkerLink& link) { placed << link; });
    ASSERT_EQ(placed.size(), 1);
    EXPECT_EQ(placed[0].X, 1496);
}

TEST_F(LinkHandlingTest, StartWithAServerLinkAddsItToTheFileAfterTheQuestion)
{
    // Two networks are stored beforehand, so the new one must be appended as file[2] with the
    // others kept.
    actions->file << ServerInfo("", "Home", "home.example.org", 12000, "pw") << invite;
    startWith(InviteLink::Write(ServerInfo("", "Other", "other.example.org", 12001, "hunter2")));
    EXPECT_EQ(actions->questions.size(), 1);
    ASSERT_EQ(actions->file.size(), 3);
    EXPECT_EQ(actions->file[2].Name, "Other");
    EXPECT_EQ(actions->file[2].Password, "hunter2");
    EXPECT_TRUE(App::instance()->Networks.isEmpty()); // the splash loader reads the file afresh
    EXPECT_EQ(actions->messages, QStringList{"Network 'Other' added."});
    EXPECT_FALSE(App::instance()->OpenProtocol);
    EXPECT_TRUE(profile.logMessages().contains("Adding ZVSERVER"));
    const QByteArray log = readFile(profile.logFile());
    // The link carries the password as Base64, so that form is searched for. The next check shows
    // that the line was logged with an empty value.
    EXPECT_FALSE(log.contains(QByteArray("hunter2").toBase64()));
    EXPECT_TRUE(log.contains("&w=\n"));
}

TEST_F(LinkHandlingTest, StartWithAListedServerLinkAsksNothing)
{
    // Here the network is listed only in the file, not in App's list, so the start must compare
    // the link with the file.
    actions->file << invite;
    startWith(InviteLink::Write(invite));
    EXPECT_TRUE(actions->questions.isEmpty());
    EXPECT_EQ(actions->file.size(), 1);
}

TEST_F(LinkHandlingTest, StartWithoutLinkLogsTheQuotedProgram)
{
    profile.systemInfo().exePath = "/opt/c/corvandel";
    App::instance()->Event_Opening();
    EXPECT_TRUE(profile.logMessages().contains("CLI: /opt/c/corvandel\""));
    EXPECT_FALSE(StartupLinks::CarriesLink());
    EXPECT_FALSE(App::instance()->OpenProtocol);
}

// A link whose name would push the rest of the question off the screen: the question shows
// the name on one line and shortened, the address and port always, and No is its default
// button. A Yes stores the name as the link gives it.
TEST(ServerLinkQuestionTest, AHostileNameCannotHideTheAddressOrTheButtons)
{
    TestProfile profile;
    profile.useResourceFolder();
    profile.loadSettings();
    // 14 letters, 120 line breaks, a terminal escape sequence, a tab and 300 times x: 439
    // characters in all.
    const QString name = "Friendly Guild" + QString("\n").repeated(120) + "\x1b[2J\t" + QString(300, 'x');
    const ServerInfo offered(QString(), name, "evil.example.net", 12345, "pw");
    HandOverReader reader{[](const MarkerLink&) {}};

    QString question;
    QString defaultButton;
    int height = 0;
    ModalScript dialogs;
    // Runs while the real box is open. The texts are copied out because the box is gone after
    // Return, which presses whichever button is the default.
    dialogs.then([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        ASSERT_TRUE(box);
        question = box->text();
        defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
        height = box->sizeHint().height();
        QTest::keyClick(box, Qt::Key_Return);
    });
    HandOverFile::Write("\"" + InviteLink::Write(offered) + "\"");
    reader.Read();
    EXPECT_EQ(dialogs.unexpected, 0);
    EXPECT_EQ(defaultButton, "No");
    EXPECT_TRUE(App::instance()->Networks.isEmpty()); // Return answered No
    EXPECT_TRUE(question.contains("Address: evil.example.net\nPort: 12345")) << question.toStdString();
    // Everything up to the first real line break. The name's own breaks must be shown as a
    // backslash and n, or this would end after "Friendly Guild".
    const QString shownName = question.section('\n', 0, 0);
    EXPECT_TRUE(shownName.startsWith("Do you want to add the network 'Friendly Guild\\n\\n")) << shownName.toStdString();
    // The ellipsis character marks the cut. Without shortening, the line would be far longer than
    // the 160 allowed below.
    EXPECT_TRUE(shownName.contains(QChar(0x2026))) << shownName.toStdString();
    EXPECT_LT(shownName.size(), 160);
    EXPECT_FALSE(question.contains(QChar(0x1b)));
    EXPECT_FALSE(question.contains('\t'));
    // The height the box asks for, in pixels, with its text and buttons included.
    EXPECT_LT(height, 400);

    // The second offer is accepted: Yes answers the question and OK closes the confirmation.
    dialogs.press("Yes").press("OK");
    HandOverFile::Write("\"" + InviteLink::Write(offered) + "\"");
    reader.Read();
    ASSERT_EQ(App::instance()->Networks.size(), 1);
    EXPECT_EQ(App::instance()->Networks[0]->Name, name);
    const auto stored = core::model::LoadNetworks(App::instance()->fResource(), App::instance()->mySettings.get(), App::instance()->SelectedNetwork);
    ASSERT_FALSE(stored.isEmpty());
    // Shortening is for display only; the full name must survive saving and loading, line breaks
    // included.
    EXPECT_EQ(stored.last()->Name, name);
    // The two questions and one confirmation. The confirmation, shown[2], must also keep the name
    // on a single line.
    ASSERT_EQ(dialogs.shown.size(), 3);
    EXPECT_FALSE(dialogs.shown[2].text.contains('\n')) << dialogs.shown[2].text.toStdString();
}

// The second start, run as a process of its own by the test below: it reads its real
// command line and hands its link over as the single-instance step does, then ends.
TEST(SecondStartProcess, HandsItsLinkOver)
{
    // In a normal run of all tests there is no link to hand over, so the test skips itself unless
    // the parent has set this variable.
    if (qEnvironmentVariableIsEmpty("CORVANDEL_SECOND_START"))
        GTEST_SKIP() << "runs only as the second process of SecondProcessHandsItsLinksToTheFirst";
    // No TestProfile is made here: the command line is the real one, and the hand-over folder
    // follows from the environment set by the parent.
    StartupLinks::ReadCommandLine();
    ASSERT_TRUE(StartupLinks::CarriesLink());
    HandOverFile::Write(App::instance()->LinkText);
}

TEST_F(LinkHandlingTest, SecondProcessHandsItsLinksToTheFirst)
{
    // Returns nothing because ASSERT_TRUE can only be used in a function returning void. A failed
    // assertion therefore leaves just the lambda, and the test goes on.
    const auto runSecondStart = [&](const QString& link) {
        QProcess second;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("CORVANDEL_SECOND_START", "1");
        // With these two variables the child finds the same application-data folder as this
        // profile, so its file lands where the reader looks.
        env.insert("XDG_DATA_HOME", profile.applicationData());
        env.insert("HOME", profile.root());
        second.setProcessEnvironment(env);
        // googletest handles its own filter flag, and the link stays on the command line for the
        // child to read.
        second.start(QCoreApplication::applicationFilePath(),
                     {"--gtest_filter=SecondStartProcess.HandsItsLinkOver", link});
        ASSERT_TRUE(second.waitForFinished(30000));
        // A failed assertion in the child gives a non-zero exit code, and its output is then shown
        // as the reason.
        EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardOutput().toStdString();
    };

    runSecondStart(gateLink);
    ASSERT_TRUE(QFile::exists(handOverPath()));
    reader.Read();
    ASSERT_EQ(placed.size(), 1);
    EXPECT_EQ(placed[0].Description, "Gate Key");
    EXPECT_FALSE(QFile::exists(handOverPath()));

    // The first file has been read and deleted by now, so what the reader finds next must come
    // from this second child.
    runSecondStart(InviteLink::Write(invite));
    reader.Read();
    EXPECT_EQ(actions->questions.size(), 1);
    ASSERT_EQ(App::instance()->Networks.size(), 1);
    // The password has passed through the link, another process's command line and the file, and
    // must still be the same.
    EXPECT_EQ(App::instance()->Networks[0]->Password, invite.Password);
    EXPECT_EQ(actions->file.size(), 1);
}

} // namespace
