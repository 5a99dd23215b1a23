/*
 * Runs the pop-up and the colour dialog as calls that wait for the user, with a dismissal coming
 * back as null or no value.
 */
#include "mapview/MapMenuServices.h"

#include "mapview/MapPopupMenu.h"

#include <QColorDialog>

const MapMenuEntry* MapMenuServices::PopUp(const MapMenuEntry& root, QPoint at, QWidget* parent)
{
    MapPopupMenu menu(root, parent);
    // The entry returned belongs to the tree under root, so it outlives this local menu.
    return menu.Exec(at);
}

std::optional<QColor> MapMenuServices::ChooseColor(const QColor& start, const QString& prompt, QWidget* parent)
{
    const QColor chosen = QColorDialog::getColor(start, parent, prompt);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}
