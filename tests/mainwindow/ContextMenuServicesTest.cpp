/*
 * Runs the commands of the map's context menu in the real main window and checks what they do to
 * the marker list, the pack file, the settings and the windows they open. Most tests set what lies
 * under the pointer in the map's interaction state and then evaluate an entry by its text. One
 * goes through the real pop-up, where a timer presses the keys while the menu's own event loop
 * runs.
 */
#include "MessageBoxAnswer.h"
#include "ModalScript.h"
#include "TestProfile.h"

#include "core/app/App.h"
#include "core/model/MapMarker.h"
#include "core/settings/AppSettings.h"
#include "mainwindow/wndMain.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapMenuEntry.h"
#include "markers/wndAddMarker.h"
#include "markers/wndToHTML.h"

#include <QLineEdit>
#include "startup/MarkerPackWriter.h"

#include "core/model/MapMembers.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

using core::app::App;
using namespace core::model;

namespace {

// Picks an entry of the real pop-up as the keyboard does, the arrow keys down to each text of
// `path` and Right into a submenu or Return on the entry, once a Leave has reached the map as
// showing a pop-up can send one (under X without a window manager).
class PopUpPicker : public QObject {
public:
    // Must be created before the menu is shown: ShowMenu returns only once the menu is closed, so
    // the picking has to happen from timer ticks inside it.
    PopUpPicker(QWidget& map, QStringList path) : mMap(map), mPath(std::move(path))
    {
        connect(&mTimer, &QTimer::timeout, this, &PopUpPicker::poll);
        mTimer.start(5);
    }
    // True once each text of the path was found; a missing entry leaves the path unfinished.
    bool picked() const { return mPath.isEmpty(); }

private:
    void poll()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible() || menu == mHandled || mPath.isEmpty())
            return;
        // A menu is dealt with once. A submenu is another QMenu, which a later tick finds as the
        // active pop-up and searches for the next text.
        mHandled = menu;
        if (!mLeft) {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(&mMap, &leave);
            mLeft = true;
        }
        QAction* wanted = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == mPath.first())
                wanted = action;
        // Closing the menu lets ShowMenu return, so a missing entry ends as a failure and not as a
        // test that hangs.
        if (!wanted) {
            ADD_FAILURE() << "no entry " << mPath.first().toStdString();
            menu->close();
            return;
        }
        // Taken off before any key is sent, since the chosen command can open a dialog whose event
        // loop ticks this timer again; with an empty path such a tick does nothing.
        mPath.removeFirst();
        // At most as many presses as there are entries, so that an entry the keys can't reach
        // doesn't keep the loop going.
        for (qsizetype i = 0; i < menu->actions().size() && menu->activeAction() != wanted; ++i)
            QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, wanted->menu() ? Qt::Key_Right : Qt::Key_Return);
    }

    QWidget& mMap;
    QStringList mPath;
    QTimer mTimer;
    // Becomes null when the menu is deleted, so a later menu at the same address isn't taken for
    // one already handled.
    QPointer<QMenu> mHandled;
    bool mLeft = false;
};

class ContextMenuServicesTest : public ProfileTest {
protected:
    void SetUp() override
    {
        profile.useResourceFolder();
        // Stored before the first use of the main window, which the tests create on demand through
        // map().
        profile.loadSettings().SetValue("CenterOnPlayer", false);
        QDir().mkpath(profile.resourceFolder() + "/Markers");
    }
    void TearDown() override
    {
        // Both windows are single instances that would outlive the test, so they are deleted here
        // for the next test to start with its own. Deleting null does nothing when a test opened
        // neither.
        delete wndToHTML::existing();
        delete wndMain::existing();
    }

    MapCanvas& map() { return *wndMain::instance()->cMap; }
    // Evaluates a command by its text without showing a menu. The entry lives only for the
    // duration of the call.
    void run(const QString& text)
    {
        const MapMenuEntry entry(text, {});
        map().Menu_Eval(&entry);
    }
    // A file that can't be opened gives an empty text, so a check that a name is absent means
    // something only after an earlier check that it was there.
    QString userPack() const
    {
        QFile file(profile.resourceFolder() + "/Markers/user.xml");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// The deletion has to reach both the pack file and the application's list, which the map shares.
TEST_F(ContextMenuServicesTest, TheMainWindowsMapDeletesThroughThePackWriter)
{
    auto camp = std::make_shared<MapMarker>(10, 20, MarkerFacet::Felucca, "OTHER", "Camp", "Camps", App::instance()->Icons);
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("Camps", camp));
    ASSERT_TRUE(userPack().contains("Camp"));
    ASSERT_TRUE(map().Scene().myMarkers->contains(camp)) << "the map draws the application's list";
    map().Interaction().MarkerOver = camp;
    run("Delete Marker");
    EXPECT_FALSE(userPack().contains("Camp"));
    EXPECT_TRUE(App::instance()->Markers.isEmpty());

    // A marker of no pack file stays where it is.
    auto corpse = std::make_shared<MapMarker>(1, 2, MarkerFacet::Felucca, "CORPSE", "Corpse", InternalCategory,
                                              App::instance()->Icons);
    App::instance()->Markers.append(corpse);
    map().Interaction().MarkerOver = corpse;
    run("Delete Marker");
    EXPECT_TRUE(App::instance()->Markers.contains(corpse));
}

// A marker whose element its pack does not hold stays on the map, as it would be back at the
// next start, and the user is told; the program's own markers, which no pack holds, quietly stay.
TEST_F(ContextMenuServicesTest, ADeletionThatFindsNoElementSaysSoAndKeepsTheMarker)
{
    const QByteArray pack = "<?xml version=\"1.0\"?>\n<Pack Name=\"user\" Revision=\"1.0\">\n"
                            "  <Marker Name=\"Camp\" X=\"10\" Y=\"20\" Icon=\"OTHER\" Facet=\"1\" Identifier=\"Camps\"/>\n"
                            "</Pack>\n";
    writeFile(profile.resourceFolder() + "/Markers/user.xml", pack);
    // Differs from the marker in the pack only by its X, 11 instead of 10, which is enough for the
    // deletion to find no equal element.
    auto stray = std::make_shared<MapMarker>(11, 20, MarkerFacet::Felucca, "OTHER", "Camp", "Camps", App::instance()->Icons);
    stray->UserFile = true;
    auto corpse = std::make_shared<MapMarker>(1, 2, MarkerFacet::Felucca, "CORPSE", "Corpse", InternalCategory,
                                              App::instance()->Icons);
    App::instance()->Markers = {stray, corpse};

    MessageBoxAnswer answer;
    map().Interaction().MarkerOver = stray;
    run("Delete Marker");
    ASSERT_EQ(answer.seen.size(), 1);
    EXPECT_TRUE(answer.seen[0].text.contains("could not be deleted")) << answer.seen[0].text.toStdString();
    EXPECT_TRUE(answer.seen[0].text.contains("holds no marker equal")) << answer.seen[0].text.toStdString();
    EXPECT_EQ(answer.seen[0].window, wndMain::instance());

    map().Interaction().MarkerOver = corpse;
    run("Delete Marker");
    // Still the one message from before: keeping the corpse raised none. The list and the bytes of
    // the pack are unchanged too.
    EXPECT_EQ(answer.seen.size(), 1);
    EXPECT_EQ(App::instance()->Markers, (QList<std::shared_ptr<MapMarker>>{stray, corpse}));
    EXPECT_EQ(readFile(profile.resourceFolder() + "/Markers/user.xml"), pack);
}

// The commands act on the marker or member the menu was built for, though the Leave that the
// pop-up brought made the map forget what lay under the pointer.
TEST_F(ContextMenuServicesTest, AnEntryPickedInTheRealPopUpActsOnWhatTheMenuWasBuiltFor)
{
    auto camp = std::make_shared<MapMarker>(10, 20, MarkerFacet::Felucca, "OTHER", "Camp", "Camps", App::instance()->Icons);
    ASSERT_TRUE(modGlobal::AddMarkerToFileNew("Camps", camp));

    // Has to be set again before each menu, because the Leave sent by the picker clears it while
    // the menu is open.
    map().Interaction().MarkerOver = camp;
    ModalScript script;
    QString edited;
    // Reads the description while the dialog is open, which shows which marker it was opened for,
    // then rejects the dialog so that the menu call can return.
    script.then([&](QWidget* dialog) {
        if (auto* adding = qobject_cast<wndAddMarker*>(dialog))
            edited = adding->fldDesc->text();
        qobject_cast<QDialog*>(dialog)->reject();
    });
    {
        PopUpPicker picker(map(), {"Edit Marker"});
        map().ShowMenu(0, 0);
        EXPECT_TRUE(picker.picked());
    }
    EXPECT_EQ(edited, "Camp");
    EXPECT_EQ(map().Interaction().MarkerOver, nullptr) << "the Leave reached the map";

    map().Interaction().MarkerOver = camp;
    {
        PopUpPicker picker(map(), {"Delete Marker"});
        map().ShowMenu(0, 0);
        EXPECT_TRUE(picker.picked());
    }
    EXPECT_FALSE(userPack().contains("Camp"));
    EXPECT_FALSE(App::instance()->Markers.contains(camp));

    auto alice = std::make_shared<MapMembers>("Alice|100,100,0,100,0,0", App::instance()->mySettings.get());
    // The size starts at 10, so the 0 picked below is a visible change, both in the member and in
    // the setting stored under its name.
    ASSERT_EQ(alice->HealthbarSize, 10);
    map().Interaction().PlayerOver = alice;
    {
        // Two texts take two menus: Right opens the submenu, and Return picks "0" in it.
        PopUpPicker picker(map(), {"Health Bar Size", "0"});
        map().ShowMenu(0, 0);
        EXPECT_TRUE(picker.picked());
    }
    EXPECT_EQ(alice->HealthbarSize, 0);
    EXPECT_EQ(App::instance()->mySettings->GetText("Alice_hbsize", "absent"), "0");
    EXPECT_EQ(map().Interaction().PlayerOver, nullptr);
}

TEST_F(ContextMenuServicesTest, TheMarkerWindowsOpenOverTheMainWindow)
{
    wndMain* window = wndMain::instance();
    map().Interaction().MousePosition = MapPoint{12, 34};
    ModalScript script;
    QString openedAt;
    script.then([&](QWidget* dialog) {
        auto* adding = qobject_cast<wndAddMarker*>(dialog);
        ASSERT_NE(adding, nullptr);
        EXPECT_EQ(adding->parentWidget(), window);
        // The flag holds only while the dialog is open; after the command it must be false again.
        EXPECT_TRUE(map().Interaction().OnMap);
        openedAt = adding->fldX->text() + "," + adding->fldY->text();
        adding->reject();
    });
    run("Add Marker Here");
    EXPECT_EQ(openedAt, "12,34");
    // The checks above run inside the script's step, so without this one a dialog that never
    // opened would go unnoticed.
    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_EQ(script.unexpected, 0);
    EXPECT_FALSE(map().Interaction().OnMap);

    map().Interaction().MarkerOver =
        std::make_shared<MapMarker>(5, 6, MarkerFacet::Trammel, "OTHER", "Gate", "Gates", App::instance()->Icons);
    run("Create HTML Link");
    ASSERT_NE(wndToHTML::existing(), nullptr);
    EXPECT_TRUE(wndToHTML::existing()->isVisible());
}

// The main window starts without a client selector, and the command is what brings it into being.
TEST_F(ContextMenuServicesTest, NextCharacterAsksTheMainWindowsClientSelector)
{
    EXPECT_EQ(wndMain::instance()->ClientSelector(), nullptr);
    run("Next Character");
    EXPECT_NE(wndMain::instance()->ClientSelector(), nullptr);
}

} // namespace
