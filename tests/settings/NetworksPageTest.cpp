/*
 * Drives the settings window's Networks page the way a user would and compares three views of the
 * result: the page's own widgets, the application's in-memory network list, and the bytes of
 * networks.xml. Records travel as pipe-joined strings, so a whole list can be compared at once.
 * The table test replays a short list of steps for each case on a newly opened window. The other
 * two tests follow an edit ended with Escape, and edits that outlive Cancel until a later OK. The
 * list belongs to the application singleton, so it has to be set before the page is opened.
 */
#include "SettingsPagesFixture.h"

#include "core/model/NetworkList.h"
#include "settings/NetworksPage.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

using core::app::App;

namespace {

// "Name|Alias|Address|Port|Password"
QString describe(const ServerInfo& n)
{
    // Fields are not escaped, so test data must not contain the bar. An empty password leaves a
    // trailing bar, as in "A|a|1|1|".
    return QStringList{n.Name, n.Alias, n.Address, QString::number(n.Port), n.Password}.join('|');
}

// The inverse of describe(). The constructor takes the alias before the name, hence field 1 ahead
// of field 0. Missing fields become empty strings, and a missing port becomes 0.
std::shared_ptr<ServerInfo> network(const QString& text)
{
    const QStringList f = text.split('|');
    return std::make_shared<ServerInfo>(f.value(1), f.value(0), f.value(2), f.value(3).toLongLong(), f.value(4));
}

// One user action. `row` and `text` count for Edit only, `index` for Choose only; the other kinds
// need nothing more.
struct Step {
    enum Kind { Edit, Choose, Remove, Reopen } kind;
    QString row = {};
    QString text = {};
    int index = 0;
};
Step edit(const char* row, const char* text) { return {Step::Edit, QString::fromUtf8(row), QString::fromUtf8(text)}; }
Step choose(int index) { return {Step::Choose, {}, {}, index}; }
const Step removeIt{Step::Remove};
const Step reopen{Step::Reopen};

// What the rows show while "(New)" is chosen, in display order: name, alias, address, port,
// password.
const QStringList kNewRows{"New Network", "New Network", "0.0.0.0", "12000", ""};

// The first members set up the start, `steps` are replayed in order, and the rest is what must
// hold afterwards.
struct NetworkCase {
    const char* name;
    QStringList networks;
    int selected; // an index of `networks`; -1 none
    std::vector<Step> steps;
    QStringList chooser;
    // A chooser index, one above the place in the list because "(New)" takes index 0: network 1
    // sits at 2. It is -1 when nothing is chosen.
    int current;
    QStringList rows;
    QStringList after;
    bool removeEnabled;
};

class NetworksPageTest : public SettingsPagesTest {
protected:
    QStringList chooserTexts() const
    {
        QStringList texts;
        for (int i = 0; i < window->pmNetworks->count(); ++i)
            texts << window->pmNetworks->itemText(i);
        return texts;
    }
    // The placeholder keeps a missing header apart from a header without rows, which is what the
    // reopening case expects.
    QStringList rowValues() const
    {
        const PropertyListHeaderPtr header = window->gplNetwork->FindHeader("Connection Info");
        return header ? values(*header) : QStringList{"<no header>"};
    }
    QStringList networks() const
    {
        QStringList texts;
        for (const auto& n : App::instance()->Networks)
            texts << describe(*n);
        return texts;
    }
    // The row is looked up anew for each edit, since a rename makes the rows again and a child
    // kept from before would no longer be in the list.
    void editRow(const QString& name, const QString& text)
    {
        VexlinPropertyList& list = *window->gplNetwork;
        editInPlace(list, rowOf(list, child(list, "Connection Info", name)), text);
    }
};

TEST_F(NetworksPageTest, ChoosingEditingAndRemovingNetworks)
{
    const QStringList ab{"A|a|1.2.3.4|2000|pw", "B|b|5.6.7.8|3000|"};
    // Under "(New)" the order of typing must not matter: fields typed before the name end up in
    // the same single record, and a second name renames that record instead of adding another.
    const NetworkCase cases[] = {
        {"none", {}, -1, {}, {"(New)"}, 0, kNewRows, {}, false},
        {"selected", ab, 1, {}, {"(New)", "A", "B"}, 2, {"B", "b", "5.6.7.8", "3000", ""}, ab, true},
        {"fields then name",
         {},
         -1,
         {edit("Address", "10.0.0.1"), edit("Port", "2593"), edit("Password", "secret"), edit("Network Name", "Home")},
         {"(New)", "Home"},
         1,
         {"Home", "New Network", "10.0.0.1", "2593", "secret"},
         {"Home|New Network|10.0.0.1|2593|secret"},
         true},
        {"name first",
         {},
         -1,
         {edit("Network Name", "Home"), edit("Address", "10.0.0.1"), edit("Alias", "Mine")},
         {"(New)", "Home"},
         1,
         {"Home", "Mine", "10.0.0.1", "12000", ""},
         {"Home|Mine|10.0.0.1|12000|"},
         true},
        {"name twice",
         {},
         -1,
         {edit("Network Name", "Home"), edit("Network Name", "Away")},
         {"(New)", "Away"},
         1,
         {"Away", "New Network", "0.0.0.0", "12000", ""},
         {"Away|New Network|0.0.0.0|12000|"},
         true},
        // The rename makes the rows again: the port typed before shows as stored.
        {"rename in place",
         {"A|a|1|1|", "B|b|2|2|", "C|c|3|3|"},
         1,
         {edit("Port", "12.9"), edit("Network Name", "Bee")},
         {"(New)", "A", "Bee", "C"},
         2,
         {"Bee", "b", "2", "12", ""},
         {"A|a|1|1|", "Bee|b|2|12|", "C|c|3|3|"},
         true},
        // The row keeps the text as typed until the rows are made again.
        {"port 12.9", ab, 0, {edit("Port", "12.9")}, {"(New)", "A", "B"}, 1, {"A", "a", "1.2.3.4", "12.9", "pw"},
         {"A|a|1.2.3.4|12|pw", ab[1]}, true},
        {"port -5", ab, 0, {edit("Port", "-5"), choose(2), choose(1)}, {"(New)", "A", "B"}, 1,
         {"A", "a", "1.2.3.4", "-5", "pw"}, {"A|a|1.2.3.4|-5|pw", ab[1]}, true},
        {"(New) after a network", ab, 0, {choose(0), removeIt}, {"(New)", "A", "B"}, 0, kNewRows, ab, true},
        {"removing the only one", {"A|a|1|1|"}, 0, {removeIt}, {"(New)"}, 0, kNewRows, {}, true},
        {"removing a later one", ab, 1, {removeIt}, {"(New)", "A"}, 0, kNewRows, {ab[0]}, true},
        // The removed network stays the application's: on reopening no row is chosen.
        {"a removed selected network on reopening", ab, 0, {removeIt, reopen}, {"(New)", "B"}, -1, {}, {ab[1]},
         false},
    };
    for (const NetworkCase& c : cases) {
        SCOPED_TRACE(c.name);
        App& app = *App::instance();
        // The application object outlives each case, so records left by the previous one have to
        // go first.
        app.Networks.clear();
        for (const QString& text : c.networks)
            app.Networks << network(text);
        app.SelectedNetwork = c.selected >= 0 ? app.Networks.at(c.selected) : nullptr;
        // Holds the record itself, so the later check compares identity, and the record stays
        // alive even when a step removes it from the list.
        const std::shared_ptr<ServerInfo> selected = app.SelectedNetwork;
        const QByteArray before = readFile(QDir(profile.resourceFolder()).filePath("networks.xml"));
        openOn(4);
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Edit: editRow(step.row, step.text); break;
            // Setting the index already chosen signals nothing. That is why the "port -5" case
            // goes to 2 and back to 1: only a real change makes the rows again.
            case Step::Choose: window->pmNetworks->setCurrentIndex(step.index); break;
            case Step::Remove: QTest::mouseClick(window->btnRem, Qt::LeftButton); break;
            case Step::Reopen:
                window->btnCancel->click();
                // No event loop runs here to carry out the window's deferred deletion. Without
                // this the old window would still exist when the page is opened again.
                QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                openOn(4);
                break;
            }
            // Return ends an in-place edit and nothing else.
            ASSERT_TRUE(window && window->isVisible());
        }
        EXPECT_EQ(chooserTexts(), c.chooser);
        EXPECT_EQ(window->pmNetworks->currentIndex(), c.current);
        EXPECT_EQ(rowValues(), c.rows);
        EXPECT_EQ(networks(), c.after);
        // Showing "(New)" does not by itself disable the button: after the only network is removed
        // it is still enabled, while a page opened with no network has it disabled.
        EXPECT_EQ(window->btnRem->isEnabled(), c.removeEnabled);
        EXPECT_EQ(app.SelectedNetwork, selected) << "the page never chooses the application's network";
        EXPECT_EQ(readFile(QDir(profile.resourceFolder()).filePath("networks.xml")), before) << "no file written";
        // Each chooser row carries the very record of the list.
        for (int i = 1; i < window->pmNetworks->count(); ++i)
            EXPECT_TRUE(app.Networks.contains(window->pmNetworks->itemData(i).value<std::shared_ptr<ServerInfo>>()));
        closeWindow();
    }
}

TEST_F(NetworksPageTest, EscapeDropsAnEditAndClosesNothing)
{
    App::instance()->Networks = {network("A|a|1|1|pw")};
    App::instance()->SelectedNetwork = App::instance()->Networks.first();
    wndSettings& w = openOn(4);
    VexlinPropertyList& list = *w.gplNetwork;
    editInPlace(list, rowOf(list, child(list, "Connection Info", "Address")), "9.9.9.9", Qt::Key_Escape);
    // Had Escape closed the window, its pending deletion would happen here and the next check
    // would find it gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(wndSettings::existing(), &w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(App::instance()->Networks.first()->Address, "1");
    EXPECT_EQ(text("DisplayName"), "NewUser") << "OK was not pressed";
}

TEST_F(NetworksPageTest, CancelKeepsTheEditsInMemoryAndALaterOkWritesThem)
{
    App& app = *App::instance();
    app.Networks = {network("A|a|1.2.3.4|2000|old")};
    // The file must exist with the old password first, so that an unchanged file after Cancel
    // means something.
    core::model::SaveNetworks(profile.resourceFolder(), app.Networks);
    const QString file = QDir(profile.resourceFolder()).filePath("networks.xml");
    const QByteArray before = readFile(file);
    app.SelectedNetwork = app.Networks.first();

    openOn(4);
    editRow("Password", "n3w secret");
    // Index 0 is "(New)", so the next two edits make a second record instead of changing the
    // first.
    window->pmNetworks->setCurrentIndex(0);
    editRow("Password", "second");
    editRow("Network Name", "Second");
    window->btnCancel->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Cancel does not roll the list back: both edits are still in the application's records,
    // though the file is as it was.
    EXPECT_EQ(networks(), QStringList({"A|a|1.2.3.4|2000|n3w secret", "Second|New Network|0.0.0.0|12000|second"}));
    EXPECT_EQ(readFile(file), before);

    openOn(4);
    EXPECT_EQ(chooserTexts(), QStringList({"(New)", "A", "Second"}));
    window->btnOK->click();
    std::shared_ptr<ServerInfo> chosen;
    QStringList readBack;
    for (const auto& n : core::model::LoadNetworks(profile.resourceFolder(), settings, chosen))
        readBack << describe(*n);
    // The records read back equal those in memory, passwords included, so the file's form of the
    // password can be turned back into the text.
    EXPECT_EQ(readBack, networks());
    EXPECT_FALSE(readFile(file).contains("n3w secret")) << "no password in clear";
}

} // namespace
