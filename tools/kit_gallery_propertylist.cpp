/*
 * Builds two property lists with the same rows side by side, one in the built-in look and one
 * restyled, and can open an editor in them. Rows are made by pushing children into headers that
 * are tied to a list; the built-in list is then reloaded, while the custom one gets its style
 * between LockUpdate and UnlockUpdate. Editors are started through the list's own cell click
 * handler at 300 ms, and the shot follows at 900 ms, so an editor is already open by then.
 */
#include "kit_gallery_propertylist.h"

#include "kit/propertylist/VexlinPropertyList.h"

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <memory>

using namespace core::settings;
using Types = PropertyListChild::Types;

namespace {

// The child is shared with its header, so a caller can go on setting list items, a picture or a
// date on the returned pointer and the row in the list has them too.
PropertyListChildPtr add(const PropertyListHeaderPtr& header, const QString& name, const QString& value, Types type)
{
    auto child = std::make_shared<PropertyListChild>(name, value, type, true);
    header->Children.push_back(child);
    return child;
}

QImage samplePicture()
{
    // The new image starts with undefined pixels; the fill below covers all 64 by 32 of them with
    // opaque colours.
    QImage picture(64, 32, QImage::Format_ARGB32);
    QPainter p(&picture);
    QLinearGradient ramp(0, 0, 64, 0);
    ramp.setColorAt(0, QColor(40, 120, 200));
    ramp.setColorAt(1, QColor(250, 200, 40));
    p.fillRect(picture.rect(), ramp);
    return picture;
}

// Every property type once, under two headers, and a hidden header that shows no row.
void fill(VexlinPropertyList& list)
{
    // The header is tied to the list by this call alone; nothing below adds it again.
    const PropertyListHeaderPtr server = PropertyListHeader::Make(QStringLiteral("Connection Info"), list, true);
    add(server, QStringLiteral("Network Name"), QStringLiteral("Demo"), Types::PlainText);
    add(server, QStringLiteral("Alias"), QStringLiteral("Wanderer"), Types::Text);
    add(server, QStringLiteral("Notes"), QStringLiteral("Two lines\nof notes"), Types::MultiLineText);
    add(server, QStringLiteral("Port"), QStringLiteral("12000"), Types::Integer);
    add(server, QStringLiteral("Password"), QStringLiteral("secret"), Types::Password);
    add(server, QStringLiteral("Log File"), QStringLiteral("/tmp/debug.log"), Types::File);
    add(server, QStringLiteral("Resources"), QStringLiteral("/tmp"), Types::Folder);

    const PropertyListHeaderPtr display = PropertyListHeader::Make(QStringLiteral("Movement Trail"), list, true);
    add(display, QStringLiteral("Enabled"), QStringLiteral("True"), Types::Boolean);
    add(display, QStringLiteral("Fade Out"), QStringLiteral("False"), Types::Boolean);
    add(display, QStringLiteral("Start Color"), QStringLiteral("#FF000000"), Types::Color);
    add(display, QStringLiteral("End Color"), QStringLiteral("#2878C880"), Types::Color);
    const PropertyListChildPtr facet = add(display, QStringLiteral("Facet"), QStringLiteral("Trammel"), Types::PopupList);
    // The row's value, "Trammel", is the text of one of these entries, here the one paired with 1.
    facet->ListItems = {{"Felucca", 0}, {"Trammel", 1}};
    add(display, QStringLiteral("Icon"), QStringLiteral("OTHER"), Types::List)->ListItems = {
        {"HOUSE", "house"}, {"OTHER", "other"}, {"SHRINE", "shrine"}, {"TOWN", "town"}};
    add(display, QStringLiteral("Picture"), QString(), Types::Picture)->setValuePicture(samplePicture());
    add(display, QStringLiteral("Custom"), QStringLiteral("host drawn"), Types::Custom);
    const QDateTime when(QDate(2024, 3, 9), QTime(14, 30));
    // Only the first pair names its type; the element type is deduced from it and the bare braces
    // convert to it. The three rows have an empty text value and take their content from the same
    // `when`.
    for (const auto& [name, type] : {std::pair{"Date", Types::Date}, {"Time", Types::Time}, {"Date and Time", Types::DateTime}})
        add(display, QString::fromLatin1(name), QString(), type)->ValueDateTime = when;
    PropertyListHeader::Make(QStringLiteral("Hidden"), list, false);
    list.events.CustomIconPaint = [](KitGraphics& g, const PropertyListChildPtr&) {
        g.setDrawingColor(Colour(200, 60, 160));
        // The 8 by 8 dot is centred by going back half its size: in an area 20 wide it starts at
        // 10 - 4 = 6 and ends at 14.
        g.FillOval(g.Width() / 2 - 4, g.Height() / 2 - 4, 8, 8);
    };
}

VexlinPropertyList* makeList(QWidget* parent, int x, const QString& title)
{
    auto* label = new QLabel(title, parent);
    label->move(x, 8);
    auto* list = new VexlinPropertyList(parent);
    // At x = 20 and x = 460 the two lists take up 20 to 440 and 460 to 880, which fits the
    // window's width of 900.
    list->setGeometry(x, 30, 420, 620);
    fill(*list);
    return list;
}

// Compares the first column of every row from the top, so the first match wins if a name occurs
// twice. Gives -1 without a match, and startEdit passes the result straight on; the names it asks
// for must therefore stay the same as those in fill().
qint64 rowNamed(const VexlinPropertyList& list, const QString& name)
{
    for (qint64 row = 0; row < list.ListCount(); ++row) {
        if (list.Cell(row, 0) == name)
            return row;
    }
    return -1;
}

// Starts the edit the gallery was asked to show: the in-place editors of both lists, or one
// editor window, which opens modal under its row (the shot is taken while it is open).
void startEdit(const QString& edit, VexlinPropertyList& builtIn, VexlinPropertyList& custom)
{
    if (edit == QLatin1String("inplace")) {
        // Column 1 is clicked for the in-place editors, column 2 further down for the editor
        // windows.
        custom.Event_CellClick(rowNamed(custom, QStringLiteral("Alias")), 1, 0, 0);
        builtIn.Event_CellClick(rowNamed(builtIn, QStringLiteral("Password")), 1, 0, 0);
        return;
    }
    // "date" has no test of its own: it falls through to the last choice, and so does any other
    // text that isn't listed here.
    const QString name = edit == QLatin1String("string") ? QStringLiteral("Notes")
                         : edit == QLatin1String("list") ? QStringLiteral("Icon")
                         : edit == QLatin1String("time") ? QStringLiteral("Time")
                                                         : QStringLiteral("Date");
    builtIn.Event_CellClick(rowNamed(builtIn, name), 2, 0, 0);
}

} // namespace

int showPropertyListGallery(const QString& shot, const QString& edit)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Property list"));
    window.setGeometry(0, 0, 900, 670);
    VexlinPropertyList* builtIn = makeList(&window, 20, QStringLiteral("Built-in look (row 4 selected)"));
    VexlinPropertyList* custom = makeList(&window, 460, QStringLiteral("Custom style"));
    // Keeps the long run of setters below together as one change; UnlockUpdate has to follow the
    // last of them.
    custom->LockUpdate();
    custom->setCustomStyle(true);
    custom->setHeaderBGColor(Colour(46, 64, 87));
    custom->setHeaderTextColor(Colour(255, 255, 255));
    custom->setHeaderTextFont(QStringLiteral("Carlito"));
    custom->setHeaderTextSize(16);
    custom->setHeaderBold(true);
    custom->setNameBGColor(Colour(235, 242, 250));
    custom->setNameBGHighlight(Colour(250, 200, 40));
    custom->setNameTextColor(Colour(30, 40, 60));
    custom->setNameTextFont(QStringLiteral("Carlito"));
    custom->setNameTextSize(15);
    custom->setNameItalic(true);
    custom->setValueBGColor(Colour(255, 255, 255));
    custom->setValueBGHighlight(Colour(250, 220, 120));
    custom->setValueTextColor(Colour(20, 90, 160));
    custom->setValueTextFont(QStringLiteral("Carlito"));
    custom->setValueTextSize(15);
    custom->setUnusedBGColor(Colour(220, 228, 238));
    custom->setIconColor(Colour(20, 90, 160));
    custom->setExpanderColor(Colour(255, 255, 255));
    custom->setRowHeight(28);
    custom->UnlockUpdate();
    // The children went straight into their headers' vectors, so the list is told to build its
    // rows from them before it is shown.
    builtIn->Reload();
    window.show();
    builtIn->setListIndex(4);
    custom->setListIndex(4);

    if (!shot.isEmpty()) {
        // An editor window opens below its row and may reach past the gallery's window.
        const int height = edit.isEmpty() || edit == QLatin1String("inplace") ? 670 : 900;
        // `height` is copied because it belongs to this block and is gone when the timer fires.
        // `shot` can stay a reference, since the function itself doesn't return before exec()
        // does.
        QTimer::singleShot(900, [&, height] {
            QScreen* screen = QGuiApplication::primaryScreen();
            screen->grabWindow(0, 0, 0, 900, height).save(shot);
            QApplication::quit();
        });
    }
    if (!edit.isEmpty())
        QTimer::singleShot(300, [&] { startEdit(edit, *builtIn, *custom); });
    return QApplication::exec();
}
