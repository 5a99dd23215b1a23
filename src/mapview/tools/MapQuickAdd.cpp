/*
 * Lays a small strip over the map, an icon button and a name field, and adds a marker at a given
 * spot from what is entered. Open makes the controls on first use, loads the icon from the
 * settings and focuses the field. The button leads through pickIcon to ChooseIcon, which saves the
 * icon so that the next Open starts with it. Return or Enter adds the marker and closes; Escape or
 * a lost focus closes without adding, except that focus checks are ignored while the icon menu
 * runs.
 */
#include "mapview/tools/MapQuickAdd.h"

#include "core/app/App.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/AppSettings.h"
#include "core/ui/KeyText.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapKeys.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

using core::app::App;
namespace Key = core::ui::KeyText;

namespace {

constexpr int kMaxWidth = 256;
constexpr int kGap = 2;

// The icon button: drawn by the pop-up, its press opens the icon menu.
class IconButtonWidget final : public QWidget {
public:
    std::function<void(QPainter&, QSize)> Paint;
    std::function<void(QPoint)> Pressed;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        if (Paint)
            Paint(g, size());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (Pressed)
            Pressed(event->globalPosition().toPoint());
    }
};


} // namespace

MapQuickAdd::~MapQuickAdd()
{
    // adopt made the map's window their parent, so they would otherwise outlive the pop-up, along
    // with the button's callbacks that capture this.
    delete mIconButton;
    delete mField;
}

QList<QWidget*> MapQuickAdd::ownControls() const
{
    QList<QWidget*> controls;
    if (mIconButton)
        controls << mIconButton.data();
    if (mField)
        controls << mField.data();
    return controls;
}

void MapQuickAdd::makeControls()
{
    auto* button = new IconButtonWidget;
    button->setToolTip(QStringLiteral("Marker icon"));
    button->Paint = [this](QPainter& g, QSize size) { PaintIconButton(g, size); };
    button->Pressed = [this](QPoint at) { pickIcon(at); };
    mIconButton = button;
    adopt(mIconButton);
    // Only the name field watches its focus: the button's press opens the menu instead.
    mIconButton->removeEventFilter(this);

    mField = new QLineEdit;
    mField->setFrame(false);
    mField->setPlaceholderText(QStringLiteral("New marker name"));
    adopt(mField);
}

void MapQuickAdd::Open(int x, int y, core::model::MapPoint spot)
{
    MapCanvas* map = Map();
    if (!map)
        return;
    if (!mIconButton || !mField)
        makeControls();
    mAt = QPoint(x, y);
    mSpot = spot;
    mField->setStyleSheet(fieldStyle(backColour(), textColour()));
    mIcon = MapOptions::QuickAddIcon.text(*App::instance()->mySettings);

    const QPoint origin = inWindow(QPoint(0, 0));
    const int w = std::min(kMaxWidth, map->width() - 16);
    // Centres the strip on x but keeps it 8 pixels inside the map. On a map 800 wide w is 256, so
    // x = 100 gives 8 instead of -28, and x = 790 gives 536 instead of 662. The origin turns
    // canvas coordinates into those of the window, the controls' parent.
    const int left = origin.x() + int(std::max(8.0, std::min(double(map->width() - 8 - w), x - w / 2.0)));
    // Ten pixels below the point, but no lower than 32 above the map's bottom edge: with a height
    // of 600, y = 595 gives 568.
    const int top = origin.y() + std::max(8, std::min(map->height() - 32, y + 10));
    mIconButton->setGeometry(left, top, ButtonWidth, StripHeight);
    mField->setGeometry(left + ButtonWidth + kGap, top, w - ButtonWidth - kGap, StripHeight);

    mField->clear();
    mIconButton->show();
    mIconButton->raise();
    mIconButton->update();
    mField->show();
    mField->raise();
    markOpen();
    mField->setFocus(Qt::OtherFocusReason);
}

void MapQuickAdd::PaintIconButton(QPainter& g, QSize size) const
{
    if (!Map())
        return;
    g.fillRect(QRect(QPoint(0, 0), size), backColour().toQColor());
    // The icon is a square with 3 pixels free above and below, and the small triangle is placed
    // from its size. A button 26 high has s = 20, so the triangle spans 28 to 35 with its tip at y
    // = 15.
    const int s = size.height() - 6;
    for (const auto& icon : std::as_const(App::instance()->Icons)) {
        if (icon && icon->Name.compare(mIcon, Qt::CaseInsensitive) == 0 && !icon->Image.isNull()) {
            g.drawImage(QRect(4, 3, s, s), icon->Image);
            break;
        }
    }
    const double c = (size.height() - 4) / 2.0;
    g.setRenderHint(QPainter::Antialiasing, true);
    g.setPen(Qt::NoPen);
    g.setBrush(textColour().toQColor());
    g.drawPolygon(QPolygonF({QPointF(s + 8, c), QPointF(s + 15, c), QPointF(s + 11.5, c + 4)}));
}

// Returns null when there is no icon to offer. The entries show Display but carry Name as their
// data, which is what pickIcon passes on and what the check mark is compared with, ignoring case.
std::unique_ptr<QMenu> MapQuickAdd::IconMenu() const
{
    auto menu = std::make_unique<QMenu>();
    for (const auto& icon : std::as_const(App::instance()->Icons)) {
        if (!icon)
            continue;
        // A name from the resource folder: no "&" of its is a mnemonic.
        QAction* item = menu->addAction(QPixmap::fromImage(icon->Image), QString(icon->Display).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(icon->Name);
        item->setCheckable(true);
        item->setChecked(icon->Name.compare(mIcon, Qt::CaseInsensitive) == 0);
    }
    if (menu->actions().isEmpty())
        return nullptr;
    return menu;
}

void MapQuickAdd::ChooseIcon(const QString& name)
{
    mIcon = name;
    MapOptions::QuickAddIcon.write(*App::instance()->mySettings, mIcon);
    if (mIconButton)
        mIconButton->update();
}

void MapQuickAdd::pickIcon(QPoint at)
{
    const auto menu = IconMenu();
    if (!menu)
        return;
    // The menu runs its own event loop, in which a CheckFocus started by the field's lost focus
    // can fire. The flag makes it return, so the pop-up stays open during the choice.
    mPicking = true;
    QAction* chosen = RunMenu ? RunMenu(*menu, at) : menu->exec(at);
    mPicking = false;
    if (chosen)
        ChooseIcon(chosen->data().toString());
    // The pop-up may have been closed while the menu ran, so the field gets the focus back only if
    // it is still open.
    if (IsOpen() && mField)
        mField->setFocus(Qt::OtherFocusReason);
}

bool MapQuickAdd::keyDown(QWidget*, const QString& key)
{
    // Relies on eventFilter, which passes on no empty key.
    const char16_t code = key.at(0).unicode();
    if (code == Key::Return || code == Key::Enter) {
        const QString name = mField->text().trimmed();
        // A blank name adds nothing, but the pop-up closes all the same.
        if (MapCanvas* map = Map(); map && !name.isEmpty())
            map->QuickAddMarker(name, mSpot, mIcon);
        Close();
        return true;
    }
    if (code == Key::Escape) {
        Close();
        return true;
    }
    return false;
}

// Narrower than the base check: the focus has to be on the name field itself, and focus on the
// icon button does not keep the pop-up open.
void MapQuickAdd::CheckFocus()
{
    if (!IsOpen() || mPicking)
        return;
    MapCanvas* map = Map();
    if (!map || map->window()->focusWidget() != mField)
        Close();
}
