#include "menus/MapMainMenu.h"

#include "tracking/ClientSelect.h"

#include <QMenu>

MapMainMenu::MapMainMenu(MapCanvas& map) : mMap(map) {}

const QStringList& MapMainMenu::Titles()
{
    static const QStringList titles{QStringLiteral("File"), QStringLiteral("Find"), QStringLiteral("Markers"),
                                    QStringLiteral("View"), QStringLiteral("Go")};
    return titles;
}

std::unique_ptr<QMenu> MapMainMenu::Menu(const QString& title) const
{
    auto menu = std::make_unique<QMenu>();
    menu->setTitle(title);
    return menu;
}

std::unique_ptr<QMenu> MapMainMenu::CharacterMenu(const ClientSelect* selector)
{
    auto menu = std::make_unique<QMenu>();
    if (selector) {
        const auto& characters = selector->Clients();
        for (int i = 0; i < characters.size(); ++i) {
            // The names come from outside: no "&" of theirs is a mnemonic.
            QAction* item = menu->addAction(QString(selector->ClientName(characters.at(i))).replace(
                QLatin1Char('&'), QStringLiteral("&&")));
            item->setData(i);
            item->setCheckable(true);
            item->setChecked(characters.at(i) == selector->Followed());
        }
        if (!characters.isEmpty())
            menu->addSeparator();
    }
    menu->addAction(QStringLiteral("Next Character"))->setData(-1);
    return menu;
}
