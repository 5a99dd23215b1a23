#pragma once

#include "core/settings/Colour.h"

#include <QList>
#include <QObject>
#include <QPointer>

class MapCanvas;
class QWidget;

// A pop-up that the on-map controls lay over the map: the search box, the category filter and
// quick add. It only ever belongs to one map, which it reaches through a weak reference; a map
// that is gone makes it do nothing. It makes its controls in the map's window at its first
// opening, above the map, and only hides them when it closes. 100 ms after one of its controls
// lost the keyboard focus it closes unless the focus went to another of its own controls;
// closing gives the map the focus and redraws it.
class MapPopup : public QObject {
public:
    explicit MapPopup(MapCanvas* map);
    ~MapPopup() override;

    /// True while the pop-up is shown.
    bool IsOpen() const { return mOpen; }
    /// Hides the pop-up's controls; when it was open, gives the map the focus and redraws it.
    virtual void Close();
    /// The map, or null when it is gone.
    MapCanvas* Map() const { return mMap.data(); }

protected:
    void markOpen() { mOpen = true; }
    /// The pop-up's own controls, in the order they were made; empty before the first opening.
    virtual QList<QWidget*> ownControls() const = 0;
    /// A key pressed in one of the pop-up's controls, as one character (core::ui::KeyText);
    /// true when the pop-up consumed it.
    virtual bool keyDown(QWidget* control, const QString& key) = 0;
    /// 100 ms after a control lost the focus: closes unless the focus is on one of the pop-up's
    /// controls.
    virtual void CheckFocus();
    /// Watches `control`'s keys and focus, and puts it in the map's window above the map.
    void adopt(QWidget* control);
    /// The map's window, where the controls live.
    QWidget* window() const;
    /// Canvas point `p` in the coordinates of the map's window.
    QPoint inWindow(QPoint p) const;
    /// The on-map controls' colours of texts and backgrounds.
    core::settings::Colour backColour() const;
    core::settings::Colour textColour() const;
    /// The style sheet of a borderless one-line field in these colours.
    static QString fieldStyle(core::settings::Colour back, core::settings::Colour text);
    /// `c` drawn with `transparency` (0 opaque, 255 clear) in place of its own.
    static QColor withTransparency(core::settings::Colour c, int transparency);

    bool eventFilter(QObject* watched, QEvent* event) override;

    QPointer<MapCanvas> mMap;

private:
    bool mOpen = false;
};
