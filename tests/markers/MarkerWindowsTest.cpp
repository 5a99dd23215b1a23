#include "../mapview/MapCanvasFixture.h"

#include "MessageBoxAnswer.h"

#include "core/app/App.h"
#include "core/links/MarkerLink.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/TextDictionary.h"
#include "markers/MarkerAnchor.h"
#include "markers/wndAddMarker.h"
#include "markers/wndToHTML.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

using core::app::App;
using namespace core::model;

namespace {

std::shared_ptr<MapMarker> place(qint64 x, qint64 y, qint64 facet, const QString& description,
                                 const QString& category = "Shops", const QString& icon = "OTHER")
{
    return std::make_shared<MapMarker>(x, y, MarkerFacet(facet), icon, description, category, App::instance()->Icons);
}

// The target of an anchor, read back as the program reads a marker link.
std::optional<core::links::MarkerLink> linkOf(const QString& anchor)
{
    const auto href = QRegularExpression("href=\"([^\"]*)\"").match(anchor);
    if (!href.hasMatch())
        return std::nullopt;
    return core::links::MarkerLink::FromParameters(core::links::MarkerLink::Parameters(href.captured(1)));
}

TEST(MarkerAnchorTest, TheLinkReaderGivesBackTheMarkersPlaceAndFacet)
{
    struct Case {
        QString description;
        qint64 markerFacet;
        qint64 linkFacet;
    };
    const Case cases[] = {
        {"Bank", 0, 1},          // Felucca and Trammel come back on Trammel
        {"Fish & Chips", 1, 0},
        {"a=b&c=d", 2, 1},
        {"Straße der Zwölf", 3, 2},
        {"100% sure?", 6, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        const QString anchor = MarkerAnchor::Html(*place(1234, -56, c.markerFacet, c.description));
        EXPECT_FALSE(anchor.contains('\n'));
        EXPECT_TRUE(anchor.startsWith("<a href=\"zvmarker://name="));
        const auto link = linkOf(anchor);
        ASSERT_TRUE(link);
        EXPECT_EQ(link->Description, c.description);
        EXPECT_EQ(link->X, 1234);
        EXPECT_EQ(link->Y, -56);
        EXPECT_EQ(link->Facet, c.linkFacet);
    }
}

TEST(MarkerAnchorTest, TheTextEscapesWhatHtmlReserves)
{
    EXPECT_EQ(MarkerAnchor::Html(*place(1, 2, 1, "Tom & <Jerry>")),
              "<a href=\"zvmarker://name=Tom%20%26%20%3CJerry%3E&x=1&y=2&facet=0\">Tom &amp; &lt;Jerry&gt;</a>");
    EXPECT_EQ(MarkerAnchor::HtmlText("\"quoted\" 'single'"), "\"quoted\" 'single'");
}

class MarkerWindowsTest : public MapCanvasFixture {
protected:
    void SetUp() override
    {
        MapCanvasFixture::SetUp();
        App& app = *App::instance();
        QImage picture(16, 16, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        app.Icons = {std::make_shared<MarkerIcon>("OTHER", "Other", picture),
                     std::make_shared<MarkerIcon>("bank", "Bank", picture)};
        app.MarkerIDs = std::make_shared<core::settings::TextDictionary<QString>>();
        app.MarkerIDs->insert("Shops", profile.resourceFolder() + "/Markers/Shops.xml");
        app.MarkerIDs->insert("Banks", profile.resourceFolder() + "/Markers/Banks.xml");
        canvas().Scene().myMarkers = &app.Markers;
        QDir().mkpath(profile.resourceFolder() + "/Markers");
    }
    void TearDown() override
    {
        if (wndToHTML* open = wndToHTML::existing())
            delete open;
        MapCanvasFixture::TearDown();
    }

    /// Opens the dialog at a spot of the map and fills in a valid new marker.
    std::unique_ptr<wndAddMarker> spotDialog(const QString& description, MapPoint at = MapPoint{10, 10})
    {
        canvas().Interaction().OnMap = true;
        canvas().Interaction().MousePosition = at;
        auto dialog = std::make_unique<wndAddMarker>(canvas());
        dialog->fldDesc->setText(description);
        dialog->pmIdentifier->setEditText("Camps");
        dialog->lstIcon->setCurrentRow(0);
        return dialog;
    }

    QString userPack() const
    {
        QFile file(profile.resourceFolder() + "/Markers/user.xml");
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(MarkerWindowsTest, TheLinkWindowShowsTheAnchorOfTheMarkerUnderThePointerAndCopiesItWhole)
{
    wndToHTML::ShowFor(canvas());
    settle();
    EXPECT_EQ(wndToHTML::existing(), nullptr) << "no marker: nothing shown";

    const auto fish = place(10, 20, 1, "Fish & Chips");
    canvas().Interaction().MarkerOver = fish;
    wndToHTML::ShowFor(canvas());
    wndToHTML* window = wndToHTML::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Marker to HTML");
    EXPECT_EQ(window->txtHTML->toPlainText(), MarkerAnchor::Html(*fish));

    canvas().Interaction().MarkerOver = place(30, 40, 1, "Other");
    wndToHTML::ShowFor(canvas());
    EXPECT_EQ(wndToHTML::existing(), window);
    EXPECT_EQ(window->txtHTML->toPlainText(), MarkerAnchor::Html(*fish)) << "the marker it was opened for";

    QGuiApplication::clipboard()->setText("before");
    window->txtHTML->selectAll();
    window->txtHTML->textCursor().clearSelection();
    window->PushButton1->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), MarkerAnchor::Html(*fish));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(wndToHTML::existing(), nullptr);

    QGuiApplication::clipboard()->setText("before");
    wndToHTML::ShowFor(canvas());
    wndToHTML::existing()->close();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "before") << "the close box copies nothing";
}

TEST_F(MarkerWindowsTest, TheAddMarkerWindowFillsItselfForItsOpener)
{
    // Edit: the marker under the pointer, its category and icon rows found without regard to case.
    const auto bank = place(700, 800, 4, "Bank of Malas", "banks", "BANK");
    canvas().Interaction().MarkerOver = bank;
    canvas().Interaction().isEdit = true;
    {
        wndAddMarker dialog(canvas());
        EXPECT_EQ(dialog.editMarker, bank);
        EXPECT_EQ(dialog.fldDesc->text(), "Bank of Malas");
        EXPECT_EQ(dialog.fldX->text(), "700");
        EXPECT_EQ(dialog.fldY->text(), "800");
        EXPECT_EQ(dialog.pmFacet->currentText(), "Malas");
        EXPECT_EQ(dialog.pmIdentifier->currentText(), "Banks");
        ASSERT_NE(dialog.lstIcon->currentItem(), nullptr);
        EXPECT_EQ(dialog.lstIcon->currentItem()->text(), "Bank");
    }
    // A spot on the map: the tile under the pointer, the facet shown.
    canvas().Interaction().isEdit = false;
    canvas().Interaction().OnMap = true;
    canvas().Interaction().MousePosition = MapPoint{123, 45};
    {
        wndAddMarker dialog(canvas());
        EXPECT_EQ(dialog.editMarker, nullptr);
        EXPECT_EQ(dialog.fldX->text(), "123");
        EXPECT_EQ(dialog.fldY->text(), "45");
        EXPECT_TRUE(dialog.fldDesc->text().isEmpty());
        EXPECT_EQ(dialog.pmFacet->currentText(), "Felucca/Trammel");
        EXPECT_TRUE(dialog.pmIdentifier->currentText().isEmpty());
        EXPECT_EQ(dialog.pmIdentifier->count(), 2);
        EXPECT_EQ(dialog.pmIdentifier->itemText(0), "Banks");
    }
    // The own character's place, once a source has reported one.
    canvas().Interaction().OnMap = false;
    canvas().Scene().UserMember = member("Me|1500,1600,0,100,0,0");
    canvas().Scene().UserMember->PositionKnown = false;
    {
        wndAddMarker dialog(canvas());
        EXPECT_TRUE(dialog.fldX->text().isEmpty());
        EXPECT_TRUE(dialog.fldY->text().isEmpty());
    }
    canvas().Scene().UserMember->PositionKnown = true;
    wndAddMarker dialog(canvas());
    EXPECT_EQ(dialog.fldX->text(), "1500");
    EXPECT_EQ(dialog.fldY->text(), "1600");
}

TEST_F(MarkerWindowsTest, OkAddsANewMarkerOrReplacesTheEditedOneInTheUsersPack)
{
    MessageBoxAnswer answer(Qt::Key_Return);
    const auto adding = spotDialog("Camp & Fire", MapPoint{321, 654});
    adding->buttonOK->click();
    EXPECT_EQ(adding->result(), QDialog::Accepted);
    ASSERT_EQ(App::instance()->Markers.size(), 1);
    const auto camp = App::instance()->Markers.first();
    EXPECT_EQ(camp->X, 321);
    EXPECT_EQ(camp->Description, "Camp & Fire");
    EXPECT_EQ(camp->Identifier, "Camps");
    EXPECT_TRUE(camp->UserFile);
    EXPECT_TRUE(userPack().contains("Camp &amp; Fire"));
    EXPECT_TRUE(App::instance()->HasID("camps"));
    EXPECT_TRUE(canvas().Options().VisibleMarkers.contains("Camps"));

    canvas().Interaction().MarkerOver = camp;
    canvas().Interaction().isEdit = true;
    wndAddMarker editing(canvas());
    editing.fldDesc->setText("Old Camp");
    editing.buttonOK->click();
    ASSERT_EQ(App::instance()->Markers.size(), 1);
    EXPECT_EQ(App::instance()->Markers.first()->Description, "Old Camp");
    EXPECT_NE(App::instance()->Markers.first(), camp);
    EXPECT_FALSE(userPack().contains("Camp &amp; Fire"));
    EXPECT_TRUE(userPack().contains("Old Camp"));
    EXPECT_TRUE(answer.seen.isEmpty());
}

TEST_F(MarkerWindowsTest, AMarkerThatCannotBeStoredIsReportedAndNothingChanges)
{
    QDir(profile.resourceFolder() + "/Markers").removeRecursively();
    MessageBoxAnswer answer(Qt::Key_Return);
    const auto dialog = spotDialog("Lost");
    dialog->buttonOK->click();
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    ASSERT_EQ(answer.seen.size(), 1);
    EXPECT_TRUE(answer.seen[0].text.startsWith("The marker could not be stored: "));
    EXPECT_TRUE(App::instance()->Markers.isEmpty());
    EXPECT_FALSE(App::instance()->HasID("Camps"));
}

TEST_F(MarkerWindowsTest, OkRefusesWhatCannotMakeAMarkerAndKeepsTheDialogOpen)
{
    struct Case {
        const char* message;
        std::function<void(wndAddMarker&)> spoil;
    };
    const Case cases[] = {
        {"You must select an icon for the marker.", [](wndAddMarker& d) { d.lstIcon->setCurrentRow(-1); }},
        {"You must select a category for the marker.", [](wndAddMarker& d) { d.pmIdentifier->setEditText(""); }},
        {"A category name cannot hold the character \"|\".",
         [](wndAddMarker& d) { d.pmIdentifier->setEditText("Left|Right"); }},
        {"You must define coordinates for the marker.", [](wndAddMarker& d) { d.fldY->clear(); }},
        {"", [](wndAddMarker& d) { d.fldDesc->clear(); }},
        {"", [](wndAddMarker& d) { d.fldX->setText("0"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        MessageBoxAnswer answer(Qt::Key_Return);
        const auto dialog = spotDialog("Spot");
        // Placed away from the middle of the screen, where a box of no window would open.
        dialog->move(20, 20);
        dialog->show();
        c.spoil(*dialog);
        dialog->buttonOK->click();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        ASSERT_EQ(answer.seen.size(), QString(c.message).isEmpty() ? 0 : 1);
        if (!answer.seen.isEmpty()) {
            EXPECT_EQ(answer.seen[0].text, c.message);
            EXPECT_EQ(answer.seen[0].window, dialog.get()) << "the dialog's own box";
            EXPECT_TRUE(answer.seen[0].overWindow);
        }
        EXPECT_TRUE(App::instance()->Markers.isEmpty());
    }
}

} // namespace
