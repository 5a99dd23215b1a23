/*
 * Lays out the menu bar strip and the small map button in each of their looks, mostly by setting
 * their state fields directly, so no real pointer is needed. The overflow strip is the exception:
 * 300 ms into the event loop it gets a real press and release on its chevron, and the registered
 * callback builds and runs the pop-up. The optional shot follows at 1200 ms, while that menu is
 * still open. The picture service and the callback are set up before any widget is made.
 */
#include "kit_gallery_menus.h"

#include "menus/controls/MapMenuBar.h"
#include "menus/controls/MiniMapButton.h"
#include "platform/ResourcePictures.h"
#include "platform/Services.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// The build draws the program's pictures beside the program, not beside the gallery.
class BuildPictures final : public platform::ResourcePictures {
public:
    // A file that is missing or can't be decoded gives a null image, as QImageReader returns it.
    QImage read(const QString& fileName) override
    {
        return QImageReader(QDir(QStringLiteral(CORVANDEL_PICTURES_DIR)).filePath(fileName)).read();
    }
    // Only the last name is tried, with no fallback to the earlier ones; an empty list gives a
    // null image.
    QImage readList(const QStringList& fileNames) override
    {
        return fileNames.isEmpty() ? QImage() : read(fileNames.last());
    }
};

const QStringList TopTitles{"File", "Find", "Markers", "View", "Go"};

QLabel* caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

// Each strip gets items of its own, so a state set on one strip never shows on another that has
// the same captions.
MapMenuBar* strip(QWidget* parent, int y, int width, const QStringList& captions)
{
    auto* bar = new MapMenuBar(parent);
    bar->setGeometry(20, y, width, 28);
    for (const QString& text : captions)
        bar->Items.push_back(std::make_shared<MapMenuBarItem>(text));
    return bar;
}

// Hands back the strip's own shared item, not a copy, so it can be compared by identity with what
// is in Items. The caption must match exactly, case included; without a match the result is null.
MapMenuBar::ItemRef itemOf(const MapMenuBar& bar, const QString& text)
{
    for (const MapMenuBar::ItemRef& item : bar.Items)
        if (item->Caption == text)
            return item;
    return nullptr;
}

MiniMapButton* button(QWidget* parent, int x, int y)
{
    auto* b = new MiniMapButton(parent);
    b->setGeometry(x, y, 100, 25);
    b->setFontFace(QStringLiteral("System"));
    b->setText(QStringLiteral("Pin"));
    return b;
}

/// A press and a release at the strip's point (x, y), as the pointer gives them.
void click(MapMenuBar& bar, QPoint at)
{
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // The held buttons describe the state after the event: left is down during the press and
        // no longer at the release.
        const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, QPointF(at), QPointF(at), QPointF(bar.mapToGlobal(at)), Qt::LeftButton, held,
                          Qt::NoModifier);
        QApplication::sendEvent(&bar, &event);
    }
}

} // namespace

int showMenusGallery(const QString& shot)
{
    // Held in a local so that the service stays in place until the event loop has ended.
    platform::ScopedService<platform::ResourcePictures, BuildPictures> pictures;

    // The overflow's pop-up: one submenu per title, as the main window's menus come.
    MapMenuBar::SetMainMenuPopUp([](const QStringList& titles, QPoint at) {
        QMenu root;
        std::vector<std::unique_ptr<QMenu>> menus;
        for (const QString& title : titles) {
            // addMenu doesn't take ownership of a submenu, so the vector keeps them alive while
            // the pop-up runs.
            menus.push_back(std::make_unique<QMenu>(title));
            menus.back()->addAction(QStringLiteral("(the %1 menu)").arg(title));
            root.addMenu(menus.back().get());
        }
        // exec blocks here but runs an event loop of its own, so the shot's timer still fires with
        // the menu open.
        root.exec(at);
    });

    QWidget window;
    window.setWindowTitle(QStringLiteral("Map menus"));
    window.resize(700, 420);

    caption(&window, QStringLiteral("Menu bar strip at rest"), 20, 10);
    strip(&window, 30, 640, TopTitles);
    caption(&window, QStringLiteral("Pointer over View"), 20, 70);
    MapMenuBar* hover = strip(&window, 90, 640, TopTitles);
    hover->MouseOverItem = itemOf(*hover, QStringLiteral("View"));
    caption(&window, QStringLiteral("Markers pressed (the pointer over it)"), 20, 130);
    MapMenuBar* pressed = strip(&window, 150, 640, TopTitles);
    pressed->MouseDownItem = itemOf(*pressed, QStringLiteral("Markers"));
    // A pressed item also has the pointer over it, so both fields hold the same item.
    pressed->MouseOverItem = pressed->MouseDownItem;
    caption(&window, QStringLiteral("Too narrow: View and Go behind the chevron, its pop-up open"), 20, 190);
    // Same titles at 200 pixels instead of 640, which pushes the last ones behind the chevron.
    MapMenuBar* overflow = strip(&window, 210, 200, TopTitles);

    caption(&window, QStringLiteral("Map button: normal, pointer over, pressed, disabled"), 20, 300);
    button(&window, 20, 320);
    button(&window, 140, 320)->IsMouseOver = true;
    MiniMapButton* held = button(&window, 260, 320);
    held->IsMouseDown = true;
    held->IsMouseOver = true;
    button(&window, 380, 320)->setEnabled(false);

    window.show();
    // The chevron pressed and released, as the pointer does it; the pop-up stays open.
    QTimer::singleShot(300, [overflow] { click(*overflow, QPoint(overflow->width() - 6, 14)); });
    if (!shot.isEmpty()) {
        QTimer::singleShot(1200, [&] {
            const QPixmap picture = QGuiApplication::primaryScreen()->grabWindow(0, 0, 0, 720, 440);
            picture.save(shot);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
