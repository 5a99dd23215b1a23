#pragma once

#include "kit/BaseCanvas.h"
#include "menus/controls/MapMenuBarItem.h"

#include <QHash>
#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

// The self-drawn strip across the top of a window that serves it as a menu bar and as the
// handle that moves it: a row of named items over a tiled background, the item under the
// pointer and the item being pressed highlighted, and the items that do not fit behind a
// chevron at the right end, which pops up their main menus. A click on an item is reported as
// Menu_Click; a drag anywhere outside the items and the chevron moves the window.
//
// Sizes and pointer positions are in points; the strip draws into a buffer of its size in
// device pixels (S, the scale factor, read at each use), and the items' X and Width are in
// those pixels.
class MapMenuBar : public Vexlinor::BaseCanvas {
    Q_OBJECT
public:
    using ItemRef = std::shared_ptr<MapMenuBarItem>;
    /// Pops up the main menus of `titles` (in order, each a submenu of one pop-up) at screen
    /// point `at`, and carries out the choice.
    using MainMenuPopUp = std::function<void(const QStringList& titles, QPoint at)>;

    explicit MapMenuBar(QWidget* parent = nullptr);

    /// How the chevron pops up the overflowed items' menus: set once by the program (the main
    /// window's menus live above this folder). Unset, nothing pops up.
    static void SetMainMenuPopUp(MainMenuPopUp popUp);

    /// The strip's items in display order; a host that changes them asks for a repaint.
    std::vector<ItemRef> Items;
    /// The items that did not fit at the last paint, in the order of Items.
    std::vector<ItemRef> ChevronItems;
    ItemRef MouseDownItem; // the item the current press began on
    ItemRef MouseOverItem;
    bool MouseDownChevron = false; // the current press began on the chevron
    bool MouseOverChevron = false;
    /// Where the last press was, in the strip's points.
    qint64 dragX = 0;
    qint64 dragY = 0;

    /// The item drawn at the last paint under point (x, y), both edges of an item included;
    /// null for none, and for y outside 1 to below the strip's height.
    ItemRef GetItemFromXY(double x, double y) const;
    /// Whether (x, y) falls on the chevron, which is there only while items overflow.
    bool InChevronZone(double x, double y) const;

    /// Draws the whole strip into the buffer of the current paint.
    void Repaint_();
    /// The buffer of the last paint; null before the first, and for a strip of no area.
    const QImage& picBuffer() const { return mPicBuffer; }
    /// Lays out the visible items (filling ChevronItems with those that do not fit) and draws
    /// the ones that fit, side by side.
    QImage DrawItems();
    /// One item's picture: its caption with a highlight while pressed or under the pointer.
    QImage DrawItem(const ItemRef& item) const;
    /// The chevron's picture, highlighted while pressed or under the pointer.
    QImage DrawChevron() const;
    /// The left edges of the background's tiles across a buffer `width` pixels wide: from 0
    /// while the edge is at most `width`, so the last tile may run past the end.
    static std::vector<int> TileLefts(int width, int tileWidth);

    /// Device pixels per point: the override when one is set (tests), else the screen's.
    double S() const;
    void setScaleFactorOverride(double scale) { mScaleOverride = scale; }

signals:
    /// A release over `item`: x is the item's left edge in points, y is 0.
    void Menu_Click(MapMenuBarItem* item, int x, int y);

protected:
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseDrag(int x, int y) override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseUp(int x, int y) override;
    void Event_MouseExit() override;
    void Event_Paint(QPainter& g) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void popUpOverflow(int x);
    /// The font of the captions, at the size drawn.
    QFont captionFont() const;
    static QString fontName();
    /// DrawItem's picture, kept for the next paints (text is costly to draw).
    QImage itemPicture(const ItemRef& item);

    /// The background tile stretched to `height` pixels, made again when the tile or the
    /// height changes.
    const QImage& stretchedTile(int height);

    QImage mPicBuffer;
    QImage mStretchedTile;
    QHash<QString, QImage> mItemPictures;
    qint64 mTileKey = 0;
    /// The items drawn at the last paint: only they answer the pointer.
    std::vector<ItemRef> mDrawnItems;
    double mScaleOverride = 0;
    // The window is moved by the pointer's travel on the screen since the press, from where the
    // window stood then: the window's position read during a drag may not yet show the last
    // move (X11 moves windows asynchronously).
    QPointF mPressGlobal;
    QPointF mPointerGlobal;
    QPoint mWindowAtPress;
};
