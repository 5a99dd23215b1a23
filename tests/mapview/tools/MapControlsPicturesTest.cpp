// Pictures of the on-map controls at each layout level and with each pop-up open. Run under
// Xvfb with CORVANDEL_SCREENS set to a folder to keep them (tools/controls-screens.sh).

#include "MapToolsFixture.h"

#include "core/model/MapMembers.h"
#include "core/model/MarkerIcon.h"
#include "mapview/tools/MapCategoryFilter.h"
#include "mapview/tools/MapQuickAdd.h"
#include "mapview/tools/MapSearch.h"
#include "mapview/tools/wndMarkerChoose.h"

#include <QDir>
#include <QLineEdit>
#include <QPainter>

#include <gtest/gtest.h>

using core::model::MapPoint;

namespace {

// A facet picture with some land and water, so that the translucent controls show over it.
QImage world(QSize size)
{
    // The shapes are fractions of the size, so pictures of different sizes show the same scene.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(QColor(38, 74, 120));
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(86, 124, 62));
    g.drawEllipse(QRect(size.width() / 8, size.height() / 6, size.width() * 3 / 5, size.height() * 2 / 3));
    g.setBrush(QColor(150, 140, 96));
    g.drawEllipse(QRect(size.width() / 2, size.height() / 3, size.width() / 3, size.height() / 2));
    return picture;
}

class MapControlsPicturesTest : public MapToolsFixture {
protected:
    void SetUp() override
    {
        MapToolsFixture::SetUp();
        facets.addPictures(1, world(QSize(2400, 2400)), world(QSize(3400, 3400)));
        QImage pin(16, 16, QImage::Format_ARGB32);
        pin.fill(Qt::transparent);
        QPainter paint(&pin);
        paint.setRenderHint(QPainter::Antialiasing);
        paint.setBrush(QColor(230, 200, 60));
        paint.drawEllipse(QRect(1, 1, 14, 14));
        // The painter has to let go of the image before it is handed to the icon, so that the
        // drawing is complete.
        paint.end();
        core::app::App::instance()->Icons = {std::make_shared<core::model::MarkerIcon>("OTHER", "Other", pin)};
        core::app::App::instance()->enabledMaps = {1};
        knowCategories({"Towns", "Dungeons", "Shrines", "Moongates", "Banks"});
        // Two of the five categories are switched on, so the filter pop-up has entries in both
        // states to show.
        core::settings::TextDictionary<bool> shown;
        shown.insert("Towns", true);
        shown.insert("Moongates", true);
        canvas().SetVisibleMarkers(shown);
        canvas().setFacet(1);
        int i = 0;
        for (const char* name : {"Britain", "Britain Moongate", "Brit Bank", "Bucs Den", "Moonglow"}) {
            // Each marker lies 40 tiles east and 25 south of the last, from (1250, 1560) to (1410,
            // 1660), so they spread around the view's centre at (1300, 1600).
            addMarker(QString::fromLatin1(name), 1250 + 40 * i, 1560 + 25 * i, 2);
            ++i;
        }
        // The first three numbers are x, y and facet. The facet matches the one shown, so the own
        // position and the route can be drawn on it.
        canvas().Scene().UserMember = member("Me|1300,1600,1,100,0,0");
        canvas().Scene().Destination = addMarker("Destination", 1432, 1695, 2, core::model::InternalCategory);
        canvas().CenterOnPoint(MapPoint{1300, 1600}, 1);
    }

    /// The canvas as the screen shows it, kept as `name` when pictures are asked for.
    QImage shot(const QString& name, QWidget* widget = nullptr)
    {
        // Pending work is done before the repaint, so that the picture does not catch a state
        // halfway.
        settle();
        QWidget* target = widget ? widget : &canvas();
        target->repaint();
        const QImage picture = target->grab().toImage();
        const QString folder = qEnvironmentVariable("CORVANDEL_SCREENS");
        // Without a folder the picture is still painted and returned, so the test's checks do not
        // depend on the files.
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            EXPECT_TRUE(picture.save(QDir(folder).filePath(name + ".png"))) << name.toStdString();
        }
        return picture;
    }

    void showAt(QSize size)
    {
        // The size is set before centring, because the offset that brings a point to the middle
        // depends on the canvas's width and height.
        canvas().resize(size);
        canvas().CenterOnPoint(MapPoint{1300, 1600}, 1);
        controls().LoadSettings();
        canvas().Event_MouseMove(size.width() / 2, size.height() / 2);
        settle();
        canvas().repaint(); // the controls' places are those of this size
    }
};

TEST_F(MapControlsPicturesTest, EachLevelAndEachPopup)
{
    // The heights of 700, 240 and 170 pixels lead to levels 0, 1 and 2; below 200 the smallest
    // level is used.
    const std::pair<QSize, int> levels[] = {{QSize(1000, 700), 0}, {QSize(620, 240), 1}, {QSize(420, 170), 2}};
    QList<QImage> pictures;
    for (const auto& [size, level] : levels) {
        showAt(size);
        pictures << shot(QStringLiteral("level%1").arg(level));
        EXPECT_EQ(controls().LayoutLevel(), level);
    }
    EXPECT_NE(pictures.at(0).size(), pictures.at(1).size());

    // The pictures from here on are named for level 0, so the canvas goes back to the large size
    // first.
    showAt(QSize(1000, 700));
    controls().OpenFind();
    ASSERT_TRUE(controls().Search().IsOpen());
    controls().Search().Field()->setText("brit");
    const QImage searching = shot("level0-search");
    // Each pop-up is closed before the next opens; otherwise both would be in the next picture.
    controls().Search().Close();

    controls().Perform("filter");
    ASSERT_TRUE(controls().Filter().IsOpen());
    const QImage filtering = shot("level0-filter");
    controls().Filter().Close();
    EXPECT_NE(searching, filtering);

    // The first two numbers are the place on the canvas, the point is the tile that the new marker
    // is for.
    controls().OpenQuickAdd(500, 300, MapPoint{1300, 1600});
    controls().QuickAdd().Field()->setText("Camp");
    shot("level0-quickadd");
    controls().QuickAdd().Close();

    // Faded: the route line, the own position and nothing else.
    controls().SetWindowActive(false);
    // The default delay of 2000 ms and the fade of 300 ms are both over after 2400 ms, so a single
    // step reaches the end.
    clock->advanceMilliseconds(2400);
    controls().FadeStep();
    shot("level0-faded");
    // Brings the faded controls back, so that the canvas is not left faded for what follows.
    controls().Show();

    wndMarkerChoose* chooser = wndMarkerChoose::instance();
    chooser->setMap(&canvas());
    // The opening handler is called by hand, after the map is set and before the window is shown.
    chooser->Event_Opening();
    chooser->show();
    shot("chooser", chooser);
    // The chooser is one shared instance, so it is closed here rather than left open for a later
    // test.
    chooser->close();
}

} // namespace
