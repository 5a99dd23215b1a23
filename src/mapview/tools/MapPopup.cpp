/*
 * Runs the shared life of a pop-up over the map, from taking in the controls a subclass makes to
 * hiding them when the focus leaves. adopt moves a control into the map's window and installs this
 * object as its event filter. eventFilter then hands key presses to the subclass's keyDown and
 * turns a lost focus into a delayed CheckFocus, which may call Close. The subclass must call
 * markOpen when it shows its controls, since CheckFocus does nothing before that.
 */
#include "mapview/tools/MapPopup.h"

#include "core/ui/KeyText.h"
#include "mapview/MapCanvas.h"
#include "mapview/tools/MapOverlayControls.h"

#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kFocusCheckMs = 100;

const MapOverlayControls* layerOf(const MapCanvas* map)
{
    // Null when the map's overlay is of another type; backColour and textColour then use their
    // fixed colours.
    return map ? dynamic_cast<const MapOverlayControls*>(&const_cast<MapCanvas*>(map)->Overlay_()) : nullptr;
}

} // namespace

MapPopup::MapPopup(MapCanvas* map) : mMap(map) {}

MapPopup::~MapPopup() = default;

void MapPopup::Close()
{
    for (QWidget* control : ownControls())
        control->hide();
    if (!mOpen)
        return;
    // Cleared before the map takes the focus, so a focus check still pending from the hidden
    // controls finds the pop-up closed and does not take the focus again.
    mOpen = false;
    if (MapCanvas* map = Map()) {
        map->setFocus(Qt::OtherFocusReason);
        map->update();
    }
}

void MapPopup::CheckFocus()
{
    MapCanvas* map = Map();
    if (!mOpen || !map)
        return;
    if (!ownControls().contains(map->window()->focusWidget()))
        Close();
}

void MapPopup::adopt(QWidget* control)
{
    control->setParent(window());
    control->installEventFilter(this);
    control->hide();
}

QWidget* MapPopup::window() const
{
    return Map() ? Map()->window() : nullptr;
}

QPoint MapPopup::inWindow(QPoint p) const
{
    // Needs a live map, so callers test Map() first.
    return Map()->mapTo(Map()->window(), p);
}

core::settings::Colour MapPopup::backColour() const
{
    const MapOverlayControls* layer = layerOf(Map());
    return layer ? layer->BackColor : core::settings::Colour(20, 20, 20);
}

core::settings::Colour MapPopup::textColour() const
{
    const MapOverlayControls* layer = layerOf(Map());
    return layer ? layer->TextColor : core::settings::Colour(255, 255, 255);
}

QString MapPopup::fieldStyle(core::settings::Colour back, core::settings::Colour text)
{
    const QColor b = back.toQColor(), t = text.toQColor();
    return QStringLiteral("QLineEdit { border: none; background: rgba(%1,%2,%3,%4); color: rgba(%5,%6,%7,%8); }")
        .arg(b.red()).arg(b.green()).arg(b.blue()).arg(b.alpha())
        .arg(t.red()).arg(t.green()).arg(t.blue()).arg(t.alpha());
}

QColor MapPopup::withTransparency(core::settings::Colour c, int transparency)
{
    return core::settings::Colour(c.red(), c.green(), c.blue(), transparency).toQColor();
}

bool MapPopup::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control)
        return false;
    if (event->type() == QEvent::FocusOut) {
        QPointer<MapPopup> self(this);
        QTimer::singleShot(kFocusCheckMs, this, [self] {
            if (self)
                self->CheckFocus();
        });
    } else if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const QString key = core::ui::KeyText::FromKey(keyEvent->key(), keyEvent->text());
        // Empty keys are held back, which lets keyDown read the first character unchecked. A key
        // that is not consumed goes on to the control itself.
        if (!key.isEmpty() && keyDown(control, key))
            return true;
    }
    return false;
}
