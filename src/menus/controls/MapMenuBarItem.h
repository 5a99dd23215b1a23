#pragma once

#include <QString>
#include <QtGlobal>

// One named item of the menu bar strip (MapMenuBar). Its caption is also the top title whose
// menu the strip's overflow chevron pops up for it.
class MapMenuBarItem {
public:
    explicit MapMenuBarItem(const QString& caption, bool visible = true) : Caption(caption), Visible(visible) {}

    QString Caption;
    /// Whether the item takes part in the strip's layout.
    bool Visible = true;
    /// The width of the item's picture and its left edge, in the strip's buffer pixels; set by
    /// each layout, 0 until the first.
    qint64 Width = 0;
    qint64 X = 0;
};
