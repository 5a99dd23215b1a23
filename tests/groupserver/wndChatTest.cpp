// The chat window: its page and lines, the send box with its tag removal and rate limit, and
// the notices a line of another member gives.
#include "GroupFixture.h"

#include "core/ui/WindowExtensions.h"
#include "groupserver/ChatLine.h"
#include "groupserver/ChatPage.h"
#include "menus/controls/MiniMapButton.h"
#include "platform/fake/FakeOwnWindows.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>

namespace {

// One run of text in a single format. The struct holds just the properties in which the time, the
// name and the text of a chat line differ.
struct Span {
    QString text;
    QString colour;
    bool bold;
};

// The parts of the page's last line, as drawn: texts with their colour and weight.
QList<Span> lastLine(wndChat& chat)
{
    QList<Span> spans;
    // AddMessage puts a new line at the end of the document, so the last block is the line that
    // was added last.
    const QTextBlock block = chat.ChatView->document()->lastBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        // Every caller checks this along the way: no part of a line may be a live link, even when
        // its text holds an a tag.
        EXPECT_FALSE(format.isAnchor()) << fragment.text().toStdString();
        // Runs of blanks are not parts. A line with an empty text therefore gives two spans, the
        // time and the name, and index 2 must not be read.
        if (fragment.text().trimmed().isEmpty())
            continue;
        spans.append({fragment.text(), format.foreground().color().name(), format.fontWeight() == QFont::Bold});
    }
    // The blank after the name joins the text, which has its format.
    if (spans.size() == 3 && spans[2].text.startsWith(' '))
        spans[2].text.remove(0, 1);
    return spans;
}

// Fixture for the window without a server. The window, its socket and its clock are reached
// through static functions, so each test must install its own socket and clock before it first
// calls chat().
class ChatWindowTest : public GroupTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the window gets its socket and clock.
        GroupTest::SetUp();
        socket.Host = &host;
        wndChat::setSocket(&socket);
        // The function reads the member at every call, so a test moves time by adding to now. It
        // captures the fixture and is valid only as long as the fixture lives.
        wndChat::setUnixClock([this] { return now; });
    }
    wndChat& chat() { return *wndChat::instance(); }
    /// Types `text` into the send box and presses Return.
    void send(const QString& text)
    {
        // The text is set as a whole, and only the Return key goes through the event handling
        // under test.
        chat().txtSend->setText(text);
        QTest::keyClick(chat().txtSend, Qt::Key_Return);
    }

    ClientSocket socket;
    // The fraction matters to the rate test: 0.25 + 0.7 = 0.95 stays within the first second, and
    // 0.4 more gives 1.35, which lies in the next one.
    double now = 1'700'000'000.25;
    // Stands in for the platform service during one test and records the flash requests of each
    // window.
    platform::ScopedService<platform::OwnWindows, platform::FakeOwnWindows> windows;
};

// A tag needs at least one character after the bracket, and neither a blank nor = may come first.
// Tags beginning with a stay, which keeps links but also abbr. In "<<b>>" the match starts at the
// outer bracket and takes "<<b>", leaving ">"; removing the inner tag first would leave "<>",
// which stays. Entities are not decoded.
TEST_F(ChatWindowTest, TagsAreRemovedButLinksAndLooseBracketsStay)
{
    const struct {
        const char* typed;
        const char* sent;
    } cases[] = {
        {"<b>word</b>", "word"},
        {"<B>Bold</B> move", "Bold move"},
        {"see <a href='http://x.org'>this</a>", "see <a href='http://x.org'>this</a>"},
        {"<abbr>ok</abbr>", "<abbr>ok</abbr>"},
        {"1 < 2", "1 < 2"},
        {"a < b > c", "a < b > c"},
        {"x <= y > z", "x <= y > z"},
        {"keep <br> blanks", "keep  blanks"},
        {"<1x>digits", "digits"},
        {"empty <> tag", "empty <> tag"},
        {"<p\r>kept", "<p\r>kept"},
        {"<<b>>", ">"},
        {"&amp; stays", "&amp; stays"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wndChat::stripHTML(QString::fromUtf8(c.typed)), QString::fromUtf8(c.sent)) << c.typed;
    // The beep is kept for the cut at the limit, which none of these short texts reaches.
    EXPECT_EQ(profile.soundPlayer().beeps, 0);
}

// The removal gives up after a fixed number of tags, so a huge text can't hold the window for
// ever. Of 100,100 tags 99 remain, so 100,001 were removed before the beep.
TEST_F(ChatWindowTest, AnEndlessRunOfTagsIsCutShortWithABeep)
{
    QString typed;
    for (int i = 0; i < 100'100; ++i)
        typed += QStringLiteral("<i>");
    const QString stripped = wndChat::stripHTML(typed);
    EXPECT_EQ(profile.soundPlayer().beeps, 1);
    // Each remaining tag has three characters, which makes 297. The rest is returned as it is, not
    // dropped.
    EXPECT_EQ(stripped.size(), 99 * 3);
}

TEST_F(ChatWindowTest, NamesAndTextsShowAsTheyCame)
{
    // Name and text hold tags, quotes and backslashes, the characters that would change the page
    // if they were put into it unescaped.
    const QString name = QStringLiteral("<b>Eve</b>\"\\");
    const QString text = QStringLiteral("<script>alert(1)</script> \"q\" \\ two\nlines <a href='x'>y</a>");
    chat().AddMessage(name, text, false);
    QList<Span> spans = lastLine(chat());
    ASSERT_EQ(spans.size(), 3);
    // Only the brackets of the time are checked, not the digits between them.
    EXPECT_TRUE(spans.at(0).text.startsWith('[') && spans.at(0).text.endsWith(']'));
    EXPECT_EQ(spans.at(0).colour, "#000000");
    EXPECT_TRUE(spans.at(0).bold);
    EXPECT_EQ(spans.at(1).text, name + ":");
    EXPECT_EQ(spans.at(1).colour, "#990000");
    EXPECT_TRUE(spans.at(1).bold);
    // A line break in the text becomes a line separator inside the same block. As a new block it
    // would split the message, and lastLine would see only its second half.
    EXPECT_EQ(spans.at(2).text, QString(text).replace('\n', QChar::LineSeparator));
    EXPECT_EQ(spans.at(2).colour, "#000000");
    EXPECT_FALSE(spans.at(2).bold);

    // The third argument marks an own line, which changes the colour of the name from red to
    // green.
    chat().AddMessage("Me", "mine", true);
    spans = lastLine(chat());
    ASSERT_EQ(spans.size(), 3);
    EXPECT_EQ(spans.at(1).text, "Me:");
    EXPECT_EQ(spans.at(1).colour, "#009900");
}

TEST_F(ChatWindowTest, ThePageIsWrittenToTheTemporaryFolder)
{
    // The first use of chat() creates the window, and the page file must exist from then on,
    // before any line is added.
    const QString page = chat().ChatFile;
    ASSERT_TRUE(page.endsWith(".html"));
    EXPECT_TRUE(page.startsWith(profile.temporary()));
    const QByteArray html = readFile(page);
    EXPECT_TRUE(html.contains("style=\"font:13px arial,sans-serif;background: rgb(219,175,115);\""));
    // The chat element is still empty here, as no message has been added.
    EXPECT_TRUE(html.contains("<div id=\"chat\"></div><a id=\"bottom\"></a>"));
    EXPECT_EQ(chat().windowTitle(), "Chat");
    EXPECT_EQ(chat().txtSend->placeholderText(), "Press Enter to Send...");
    EXPECT_EQ(chat().txtSend->maxLength(), 255);
}

TEST_F(ChatWindowTest, ALineOfAnotherMemberFlashesBeepsAndTellsTheGame)
{
    host.gameTextActive = true;
    chat().AddMessage("Bob", "hi", false);
    // One line gives exactly one flash request, and its argument is 5.
    EXPECT_EQ(windows->state(chat()).flashes, std::vector<std::int64_t>{5});
    EXPECT_EQ(profile.soundPlayer().beeps, 1);
    EXPECT_EQ(host.gameTexts, QStringList{"New Message from Bob"});

    // Own lines give none of the three; an active window is not flashed but still beeps.
    chat().AddMessage("Me", "mine", true);
    // The flag is set by hand, so the result doesn't depend on which window the desktop has made
    // active.
    chat().HasFocus = true;
    chat().AddMessage("Bob", "again", false);
    EXPECT_EQ(windows->state(chat()).flashes.size(), 1u);
    EXPECT_EQ(profile.soundPlayer().beeps, 2);

    // The settings are read again for every line.
    chat().HasFocus = false;
    // Beep and flash have separate settings, stored as text. Both are switched off while the
    // window is inactive, when the line would otherwise flash and beep.
    settings->SetValue("ChatBeep", "False");
    settings->SetValue("ChatFlash", "False");
    chat().AddMessage("Bob", "quiet", false);
    EXPECT_EQ(windows->state(chat()).flashes.size(), 1u);
    EXPECT_EQ(profile.soundPlayer().beeps, 2);
    // Bob sent three lines in all, but only two of them were told to the game.
    EXPECT_EQ(host.gameTexts.size(), 2);
}

TEST_F(ChatWindowTest, ClosingHidesTheWindowWithItsLinesUntilTheApplicationQuits)
{
    chat().AddMessage("Bob", "first", false);
    // The guarded pointer becomes null when the window is deleted, which is how the end of the
    // test tells hiding from deleting.
    QPointer<wndChat> window = &chat();
    window->close();
    EXPECT_FALSE(window->isVisible());
    // A line that arrives while the window is hidden is stored but must not bring the window back.
    window->AddMessage("Bob", "while hidden", false);
    EXPECT_FALSE(window->isVisible());
    // The same object is still in use, so its earlier lines are there when it is shown again.
    ASSERT_EQ(wndChat::instance(), window.data());
    window->show();
    EXPECT_TRUE(window->ChatView->document()->toPlainText().contains("Bob: while hidden"));

    // With this flag set, close() deletes the window instead of hiding it.
    App::instance()->isQuitting = true;
    window->close();
    // A deferred delete waits for the event loop, which doesn't run here, so it is delivered by
    // hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// A member who chats without end: the page keeps the newest lines, at most ChatPage::MostLines
// of them and ChatPage::MostCharacters characters, and the oldest go (down to LinesKept and
// CharactersKept at a time).
TEST_F(ChatWindowTest, AnEndlessChatKeepsTheNewestLinesUpToTheBounds)
{
    // The first case goes 25 lines past the line bound. The second has fewer lines, each with the
    // longest text a line shows, for the character bound.
    const struct {
        const char* name;
        int lines;
        qsizetype textLength;
    } cases[] = {
        {"short lines", ChatPage::MostLines + 25, 10},
        {"long lines", 300, ChatLine::MostShownCharacters},
    };
    // Five digits and a blank take 6 characters and the filler the rest, so length must be at
    // least 6: number 7 with length 10 gives "00007 tttt". The number shows a line's place: if 40
    // of 300 lines are kept, the first must hold 00260.
    const auto numbered = [](int i, qsizetype length) {
        return QStringLiteral("%1 ").arg(i, 5, 10, QLatin1Char('0')) + QString(length - 6, 't');
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.lines; ++i)
            chat().AddMessage("Bob", numbered(i, c.textLength), true); // as own lines: no notices
        QStringList kept;
        qsizetype characters = 0;
        const QTextDocument& page = *chat().ChatView->document();
        for (QTextBlock block = page.begin(); block.isValid(); block = block.next()) {
            // The page has blocks that are not chat lines, and these must not count towards the
            // bounds.
            if (ChatPage::IsLine(block)) {
                kept << block.text();
                // The length of a block includes its separator, so a line of n characters adds n +
                // 1. The check below adds 1 to the first line's size for the same reason; as all
                // lines of a case are equally long, that line stands for the last one removed.
                characters += block.length();
            }
        }
        // Stops here when nothing was kept, as first() below needs a line.
        ASSERT_FALSE(kept.isEmpty());
        EXPECT_LE(kept.size(), ChatPage::MostLines);
        EXPECT_LE(characters, ChatPage::MostCharacters);
        // No more went than that.
        EXPECT_TRUE(kept.size() >= ChatPage::LinesKept || characters + kept.first().size() + 1 > ChatPage::CharactersKept);
        // The kept lines are the newest, in their order.
        for (qsizetype k = 0; k < kept.size(); ++k)
            ASSERT_TRUE(kept.at(k).contains(numbered(int(c.lines - kept.size() + k), c.textLength))) << k;
        delete wndChat::existing(); // the next case on a new page
    }
}

TEST_F(ChatWindowTest, LinksOpenInTheBrowserAndLeaveThePage)
{
    // True means that the page must not follow the link. This one is held back without going to
    // the browser, as the list of opened addresses shows.
    EXPECT_TRUE(chat().ChatView_CancelLoad("(about)"));
    EXPECT_TRUE(chat().ChatView_CancelLoad("https://example.org/a?b=c"));
    // The scheme is compared without regard to case. A file address is let through to the page and
    // is not handed to the browser.
    EXPECT_FALSE(chat().ChatView_CancelLoad("FILE:///tmp/page.html"));
    EXPECT_EQ(profile.desktopServices().openedUrls, std::vector<std::string>{"https://example.org/a?b=c"});
}

TEST_F(ChatWindowTest, ThePinPutsTheWindowAboveAllOthersAndBack)
{
    QTest::mouseClick(chat().btnPinTop, Qt::LeftButton);
    EXPECT_TRUE(chat().IsOnTop);
    // Checks the state of the window itself as well as the flag, since the two could drift apart.
    EXPECT_TRUE(core::ui::WindowExtensions::Topmost(chat()));
    QTest::mouseClick(chat().btnPinTop, Qt::LeftButton);
    EXPECT_FALSE(chat().IsOnTop);
    EXPECT_FALSE(core::ui::WindowExtensions::Topmost(chat()));
    EXPECT_EQ(chat().btnPinTop->Text(), "Pin");
}

// The user's lines go to the program's group server and from there to another member.
class ChatOverServerTest : public ChatWindowTest {
protected:
    // Both clients share one settings store, and the name is taken from it at log-in. Each name
    // must therefore be set just before its own client logs in, or both members would have the
    // same one.
    void SetUp() override
    {
        ChatWindowTest::SetUp();
        selectNetwork("Guild", "secret", server.port());
        settings->SetValue("DisplayName", "Bob");
        // The other member has a host of its own, so its notices don't mix with those of the
        // client under test.
        other.Host = &otherHost;
        ASSERT_TRUE(logIn(other));
        settings->SetValue("DisplayName", "Ann");
        ASSERT_TRUE(logIn(socket));
    }
    /// Waits until the other member received `count` chat lines.
    bool heard(int count) { return QTest::qWaitFor([&] { return server.received(ServerCommand::Chat).size() >= count; }, 5000); }

    // Started with the same network name and password that SetUp selects, and constructed before
    // it, so that its port is known there.
    GroupServerPeer server{{"--network", "Guild", "--password", "secret"}};
    FakeHost otherHost;
    ClientSocket other;
};

TEST_F(ChatOverServerTest, ReturnSendsTheLineWithoutItsTagsAtMostOnceASecond)
{
    // Cleared first, so that a value found below can only come from this send.
    socket.LastMessage.reset();
    send("<b>word</b>");
    EXPECT_EQ(lastLine(chat()).at(1).text, "Me:");
    EXPECT_EQ(lastLine(chat()).at(2).text, "word");
    EXPECT_TRUE(chat().txtSend->text().isEmpty());
    EXPECT_TRUE(socket.LastMessage.has_value());
    // The count runs from the start of the test, not from the last call, hence 1, 2 and 3 in turn.
    ASSERT_TRUE(heard(1));
    EXPECT_EQ(server.received(ServerCommand::Chat).at(0), "word");

    now += 0.7; // the same whole second
    send("too soon");
    // A refused line stays in the box, so the user can send it again without retyping it.
    EXPECT_EQ(chat().txtSend->text(), "too soon");
    now += 0.4; // 1.1 s after the whole second of the last line
    // The Enter key of the number pad sends as well, here with the text left over from the refused
    // attempt.
    QTest::keyClick(chat().txtSend, Qt::Key_Enter);
    ASSERT_TRUE(heard(2));
    EXPECT_EQ(server.received(ServerCommand::Chat).at(1), "too soon");

    now += 1.5;
    // An empty line is not held back: it is shown and reaches the server as an empty command.
    send(QString());
    EXPECT_EQ(lastLine(chat()).size(), 2); // the time and "Me:", no text
    ASSERT_TRUE(heard(3));
    EXPECT_EQ(server.received(ServerCommand::Chat).at(2), QByteArray());
    // Another member's copy names the sender; it went to the same chat window.
    EXPECT_TRUE(QTest::qWaitFor([&] { return chat().ChatView->document()->toPlainText().contains("Ann: too soon"); }, 5000));
}

TEST_F(ChatOverServerTest, ALineTypedWhileTheLinkIsDownIsShownButNotSent)
{
    socket.IsDisconnecting = true;
    socket.Disconnect();
    send("lost");
    EXPECT_TRUE(chat().ChatView->document()->toPlainText().contains("Me: lost"));
    // There is no event to wait for when nothing should arrive, so a line sent by mistake gets 100
    // ms to show up.
    QTest::qWait(100);
    EXPECT_TRUE(server.received(ServerCommand::Chat).isEmpty());
}

} // namespace
