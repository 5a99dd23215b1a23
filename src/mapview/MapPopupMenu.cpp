/*
 * Turns a tree of menu entries into a QMenu, going down into submenus by recursion, and remembers
 * which entry each plain action came from, so that Exec can answer with an entry in place of Qt's
 * action.
 */
#include "mapview/MapPopupMenu.h"

#include "mapview/MapMenuEntry.h"

#include <QPixmap>

MapPopupMenu::MapPopupMenu(const MapMenuEntry& root, QWidget* parent) : mMenu(parent)
{
    fill(mMenu, root);
}

const MapMenuEntry* MapPopupMenu::Exec(QPoint at)
{
    // QMenu::exec gives null when the menu is dismissed, and null is no key in mEntries, so the
    // answer is null too.
    return EntryFor(mMenu.exec(at));
}

QString MapPopupMenu::PlainText(const QString& text)
{
    QString plain = text;
    return plain.replace(QLatin1Char('&'), QLatin1String("&&"));
}

void MapPopupMenu::fill(QMenu& menu, const MapMenuEntry& parent)
{
    for (const auto& entry : parent.Children) {
        if (entry->IsSeparator()) {
            menu.addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (entry->IsSubmenu()) {
            QMenu* sub = menu.addMenu(PlainText(entry->Text));
            fill(*sub, *entry);
            action = sub->menuAction();
        } else {
            action = menu.addAction(PlainText(entry->Text));
            // Only a checked entry is made checkable; the others stay plain commands.
            action->setCheckable(entry->Checked);
            action->setChecked(entry->Checked);
            // Submenu actions are not recorded, so EntryFor gives null for them.
            mEntries.insert(action, entry.get());
        }
        action->setEnabled(entry->Enabled);
        if (!entry->Icon.isNull())
            action->setIcon(QIcon(QPixmap::fromImage(entry->Icon)));
    }
}
