#pragma once

#include <QHash>
#include <QMenu>

struct MapMenuEntry;

// A QMenu made from a context-menu tree, and the way back from its actions to the entries.
// Every text is shown as it stands: an "&" in a member's name is a character, never the mark
// of a mnemonic, so a name cannot make a key pick its entry.
class MapPopupMenu {
public:
    /// The menu of `root`'s children; `root` must outlive it.
    explicit MapPopupMenu(const MapMenuEntry& root, QWidget* parent = nullptr);

    QMenu& Menu() { return mMenu; }
    /// The entry an action of the menu (or of its submenus) stands for; null for none.
    const MapMenuEntry* EntryFor(const QAction* action) const { return mEntries.value(action); }
    /// Shows the menu at global point `at` and waits: the picked entry, or null when dismissed.
    const MapMenuEntry* Exec(QPoint at);

    /// `text` as a menu shows it literally.
    static QString PlainText(const QString& text);

private:
    void fill(QMenu& menu, const MapMenuEntry& parent);

    QMenu mMenu;
    QHash<const QAction*, const MapMenuEntry*> mEntries;
};
