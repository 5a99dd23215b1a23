#include "FakeTrackedCharacter.h"
#include "UOAssistFixture.h"

#include "tracking/ClientSelect.h"

#include <functional>

namespace {

// The selector with UOAssist stand-ins on the desktop. Characters are shown by the name in
// their game window's title (a link's own name is known only once its thread ran) or, for the
// other kinds, by their ClientName.
class ScanScene : public UOAssistScene {
public:
    ScanScene()
    {
        // Builds the slot for one signal. label() runs while the signal is being raised, so the
        // text holds the name the character had at that moment.
        auto show = [this](const QString& what) {
            return [this, what](ClientSelect*, const std::shared_ptr<TrackedCharacter>& c) {
                events << what + label(c);
            };
        };
        QObject::connect(&selector, &ClientSelect::ClientAdded, show("Added "));
        QObject::connect(&selector, &ClientSelect::ClientRemoved, show("Removed "));
        QObject::connect(&selector, &ClientSelect::FollowedChanged, show("Followed "));
    }

    // Hands over the links that are still listed, before the selector is destroyed. A link dropped
    // earlier is no longer in Clients(), so a test that drops one and still holds it adds it to
    // `links` itself.
    ~ScanScene()
    {
        for (const auto& c : selector.Clients())
            if (auto link = std::dynamic_pointer_cast<UOA_API>(c))
                links.push_back(link);
    }

    /// Opens a UOAssist beside a game client titled with the name.
    StandInUOAssist& openUOAssist(const QString& name)
    {
        uoas.push_back(std::make_unique<StandInUOAssist>(*desktop, "Ultima Online - " + name + " (Shard)"));
        // The message window is the key because a link carries the same handle in OverridehWnd;
        // label() goes from link to name that way.
        names[uoas.back()->messageWindow()] = name;
        return *uoas.back();
    }
    void closeUOAssist(const QString& name)
    {
        for (const auto& uoa : uoas)
            if (names.value(uoa->messageWindow()) == name)
                uoa->close();
    }

    QString label(const std::shared_ptr<TrackedCharacter>& c) const
    {
        if (!c)
            return "none";
        // Links are looked up by window and not by ClientName(), which gives a placeholder such as
        // "Client 1" until the link's thread has run. A "?" means a window that openUOAssist() did
        // not make.
        if (const auto link = std::dynamic_pointer_cast<UOA_API>(c))
            return names.value(link->OverridehWnd, "?");
        return selector.ClientName(c);
    }
    QStringList listed() const
    {
        QStringList list;
        for (const auto& c : selector.Clients())
            list << label(c);
        return list;
    }
    std::shared_ptr<TrackedCharacter> listedAs(const QString& name) const
    {
        for (const auto& c : selector.Clients())
            if (label(c) == name)
                return c;
        return nullptr;
    }

    // Held by pointer so that the references openUOAssist() returns stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<StandInUOAssist>> uoas;
    QMap<platform::WindowHandle, QString> names;
    ClientSelect selector;
    QStringList events;
};

// ScanScene is kept apart from the gtest fixture so that the table test can build a new one for
// each row.
class ClientSelectScanTest : public ::testing::Test, public ScanScene {};

TEST(ClientSelectEdgeCases, ListingAndFollowing)
{
    using Script = std::function<void(ScanScene&)>;
    struct Row {
        const char* what;
        Script before; // its events are not counted
        Script act;
        QStringList events;
        QStringList listed;
        const char* followed;
    };
    // One Ann serves several rows; the lambdas copy the shared pointer, and each row adds her to a
    // new selector.
    const auto ann = makeCharacter("Ann");
    const Row rows[] = {
        {"SelectNext on an empty list scans", [](auto& t) { t.openUOAssist("Alice"); },
         [](auto& t) { t.selector.SelectNext(); }, {"Added Alice", "Followed Alice"}, {"Alice"}, "Alice"},
        {"an empty desktop lists nothing", [](auto&) {}, [](auto& t) { t.selector.SelectNext(); }, {}, {}, "none"},
        {"two UOAssist windows give two links in search order, once",
         [](auto& t) {
             t.openUOAssist("Older");
             t.openUOAssist("Newer"); // in front, so found first
         },
         [](auto& t) {
             // The second scan meets the same two windows and must raise nothing: the expected
             // events hold one "Added" for each window and a single "Followed", which comes after
             // both.
             t.selector.FindClients();
             t.selector.FindClients();
         },
         {"Added Newer", "Added Older", "Followed Newer"}, {"Newer", "Older"}, "Newer"},
        {"the followed link's window closes while another is listed",
         [](auto& t) {
             // Alice is opened last, so she is found first and followed; Bob is the one left to
             // take over when her window closes.
             t.openUOAssist("Bob");
             t.openUOAssist("Alice");
             t.selector.FindClients();
         },
         [](auto& t) {
             t.closeUOAssist("Alice");
             t.selector.FindClients();
         },
         {"Removed Alice", "Followed Bob"}, {"Bob"}, "Bob"},
        {"the last followed character's source goes",
         [](auto& t) {
             t.openUOAssist("Alice");
             t.selector.FindClients();
         },
         [](auto& t) {
             t.closeUOAssist("Alice");
             t.selector.FindClients();
         },
         {"Removed Alice", "Followed none"}, {}, "none"},
        {"a link that is not followed closes",
         [](auto& t) {
             t.openUOAssist("Bob");
             t.openUOAssist("Alice");
             t.selector.FindClients();
         },
         [](auto& t) {
             t.closeUOAssist("Bob");
             t.selector.FindClients();
         },
         {"Removed Bob"}, {"Alice"}, "Alice"},
        {"Follow with an unlisted character or the followed one raises nothing",
         [](auto& t) {
             t.openUOAssist("Alice");
             t.selector.FindClients();
         },
         [](auto& t) {
             // The stranger was never added to this selector, so following him must leave Alice
             // followed.
             t.selector.Follow(makeCharacter("Stranger"));
             t.selector.Follow(t.selector.Followed());
         },
         {}, {"Alice"}, "Alice"},
        {"a loopback character added while nothing is followed is followed",
         [](auto&) {}, [ann](auto& t) { t.selector.AddBrowserCharacter(ann); }, {"Added Ann", "Followed Ann"},
         {"Ann"}, "Ann"},
        {"a scan keeps a followed loopback character and lists the links after it",
         [ann](auto& t) {
             // Ann is followed at once because nobody was; the later scan adds Alice behind her
             // without changing who is followed.
             t.selector.AddBrowserCharacter(ann);
             t.openUOAssist("Alice");
         },
         [](auto& t) { t.selector.FindClients(); }, {"Added Alice"}, {"Ann", "Alice"}, "Ann"},
        {"StopAll leaves the list and the followed character",
         [ann](auto& t) {
             // The scan follows Alice, adding Ann does not change that, and SelectNext() then
             // moves from Alice to Ann, so Ann is followed before StopAll() runs.
             t.openUOAssist("Alice");
             t.selector.FindClients();
             t.selector.AddBrowserCharacter(ann);
             t.selector.SelectNext();
         },
         [](auto& t) { t.selector.StopAll(); }, {}, {"Alice", "Ann"}, "Ann"},
    };
    for (const Row& row : rows) {
        ScanScene scene; // a fresh profile, desktop and selector for each row
        row.before(scene);
        scene.events.clear();
        row.act(scene);
        EXPECT_EQ(scene.events, row.events) << row.what;
        EXPECT_EQ(scene.listed(), row.listed) << row.what;
        EXPECT_EQ(scene.label(scene.selector.Followed()), row.followed) << row.what;
    }
}

TEST_F(ClientSelectScanTest, TheScanLogsTheWindowsItFindsAndMisses)
{
    StandInUOAssist& alice = openUOAssist("Alice");
    selector.FindClients();
    const QString window = QString::number(alice.messageWindow());
    closeUOAssist("Alice");
    selector.FindClients();
    const QStringList lines = log();
    // The first scan finds and follows the link under its placeholder name; the second finds the
    // window gone and follows nobody, so the last line ends after "Following ".
    const QStringList expected{"Searching for UOA windows...", "Found UOA Window: " + window,
                               "Following Client 1", "Searching for UOA windows...", "UOA window closed: " + window,
                               "Following "};
    // Other parts write to the same log, so only the selector's own kinds of line are kept, in
    // their order. The stop message is checked apart, without fixing its place.
    QStringList selectorLines = lines;
    selectorLines.removeIf([&](const QString& l) {
        return !l.startsWith("Searching") && !l.startsWith("Found UOA") && !l.startsWith("UOA window")
            && !l.startsWith("Following");
    });
    EXPECT_EQ(selectorLines, expected);
    EXPECT_TRUE(lines.contains("Singaling UOA stop."));
}

TEST_F(ClientSelectScanTest, ALinkStartsAfterItIsListedAndStopsWhenItsWindowCloses)
{
    StandInUOAssist& alice = openUOAssist("Alice");
    bool startedBeforeListed = false;
    QObject::connect(&selector, &ClientSelect::ClientAdded, [&](ClientSelect*, const auto& c) {
        // Read inside the signal, since after FindClients() returns the link is already running
        // and the order could no longer be seen.
        startedBeforeListed = std::dynamic_pointer_cast<UOA_API>(c)->IsRunning();
    });
    selector.FindClients();
    EXPECT_FALSE(startedBeforeListed);
    const auto link = std::dynamic_pointer_cast<UOA_API>(selector.Clients().value(0));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->IsRunning());
    EXPECT_EQ(selector.ClientName(link), "Client 1"); // its thread has not run yet
    link->Resume();
    EXPECT_EQ(selector.ClientName(link), "Alice");

    // Dropped: its hidden window is no longer registered, and its thread ends at its next pass.
    alice.close();
    selector.FindClients();
    // The local `link` keeps the object alive after the selector has dropped it, so its window
    // handle can still be asked for.
    EXPECT_EQ(modProc::InstanceFor(link->wnd_Proc->Handle()), nullptr);
    pass(*link);
    EXPECT_FALSE(link->IsRunning());
    // The selector no longer lists this link, so the scene's destructor would not collect it.
    links.push_back(link);
}

} // namespace
