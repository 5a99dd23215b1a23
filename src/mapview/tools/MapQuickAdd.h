#pragma once

#include "core/model/MapPoint.h"
#include "mapview/tools/MapPopup.h"

#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>

class QMenu;

// The quick-add pop-up, opened by a Shift+click on the map: an icon button showing the icon
// the new marker gets, and a name field. Return adds a marker of the user's own with that name
// and icon at the pressed map point (the map's QuickAddMarker) and closes; the icon button's
// menu chooses the icon and remembers it as "quickaddicon"; Escape or the focus going
// elsewhere closes without adding.
class MapQuickAdd final : public MapPopup {
public:
    static constexpr int ButtonWidth = 36;
    static constexpr int StripHeight = 24;

    using MapPopup::MapPopup;
    ~MapQuickAdd() override;

    /// Opens beside canvas point (x, y) to name a marker at map point `spot`.
    void Open(int x, int y, core::model::MapPoint spot);
    /// The canvas point it was opened at, and the map point the marker would mark.
    QPoint At() const { return mAt; }
    core::model::MapPoint MapPoint() const { return mSpot; }
    /// The name of the icon the new marker gets.
    QString Icon() const { return mIcon; }
    QLineEdit* Field() const { return mField; }
    QWidget* IconButton() const { return mIconButton; }

    /// The icon menu, built afresh: one checkable item per marker icon, its data the icon's
    /// name; null when no icons are loaded.
    std::unique_ptr<QMenu> IconMenu() const;
    /// Takes the icon chosen in the icon menu: shown at once and stored as "quickaddicon".
    void ChooseIcon(const QString& name);
    /// Shows the icon menu at `at` (screen) and takes its choice. Replaceable for tests, which
    /// cannot answer a menu's own event loop.
    std::function<QAction*(QMenu& menu, QPoint at)> RunMenu;

    /// Paints the icon button into `g`, a surface of `size`.
    void PaintIconButton(QPainter& g, QSize size) const;

protected:
    QList<QWidget*> ownControls() const override;
    bool keyDown(QWidget* control, const QString& key) override;
    void CheckFocus() override;

private:
    void makeControls();
    void pickIcon(QPoint at);

    QPointer<QWidget> mIconButton;
    QPointer<QLineEdit> mField;
    QPoint mAt;
    core::model::MapPoint mSpot;
    QString mIcon;
    bool mPicking = false;
};
