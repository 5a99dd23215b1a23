// The control kit's gallery: the list box and the search field in the states a window shows
// them in (headings, sorting, a header menu, each cell border, folders, hover, selection, a
// search field mid-completion), for looking at them in the light and the dark palette.
//
//   kit_gallery [--dark] [--colors PAGE | --menus | --propertylist | --picker] [--shot file.png]
//
// With --picker the gallery shows the date and time picker on each of its pages.
// With --propertylist the gallery shows the property list, every property type, in its built-in
// look and in a custom style.
// With --colors the gallery shows the colour swatches and the colour selector on its page
// PAGE (0 recent, 1 named, 2 system, 3 wheel, 4 spectrum) instead; with --menus, the menu bar
// strip and the small map button in each of their states.
// With --shot the gallery grabs the whole screen (the header menu is a window of its own) once
// it is shown, writes the picture and quits.
#include "kit/listbox/VexlinListbox.h"
#include "kit/searchfield/VexlinSearchCanvas.h"
#include "kit_gallery_colours.h"
#include "kit_gallery_picker.h"
#include "kit_gallery_propertylist.h"
#include "kit_gallery_menus.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QScreen>
#include <QStyleFactory>
#include <QTimer>
#include <QWidget>

using namespace core::settings;

namespace {

QPalette darkPalette()
{
    QPalette p;
    p.setColor(QPalette::Window, QColor(32, 32, 32));
    p.setColor(QPalette::WindowText, QColor(230, 230, 230));
    p.setColor(QPalette::Base, QColor(25, 25, 25));
    p.setColor(QPalette::AlternateBase, QColor(40, 40, 40));
    p.setColor(QPalette::Text, QColor(230, 230, 230));
    p.setColor(QPalette::Button, QColor(45, 45, 45));
    p.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    p.setColor(QPalette::Highlight, QColor(0, 120, 215));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Dark, QColor(15, 15, 15));
    p.setColor(QPalette::Mid, QColor(60, 60, 60));
    p.setColor(QPalette::Light, QColor(70, 70, 70));
    return p;
}

QLabel* caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    return label;
}

VexlinListbox* makeList(QWidget* parent, int x, int y, int w, int h)
{
    auto* list = new VexlinListbox(parent);
    list->setGeometry(x, y, w, h);
    list->setTextFontHeader(QStringLiteral("Calibri"));
    list->setTextSizeHeader(12);
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QStringList args = QApplication::arguments();
    if (args.contains(QStringLiteral("--dark")))
        QApplication::setPalette(darkPalette());
    const qsizetype shotAt = args.indexOf(QStringLiteral("--shot"));
    const QString shot = shotAt > 0 && shotAt + 1 < args.size() ? args[shotAt + 1] : QString();
    const qsizetype coloursAt = args.indexOf(QStringLiteral("--colors"));
    if (coloursAt > 0 && coloursAt + 1 < args.size())
        return showColourGallery(args[coloursAt + 1].toInt(), shot);
    if (args.contains(QStringLiteral("--propertylist")))
        return showPropertyListGallery(shot);
    if (args.contains(QStringLiteral("--menus")))
        return showMenusGallery(shot);
    if (args.contains(QStringLiteral("--picker")))
        return showPickerGallery(shot);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Control kit"));
    window.resize(1180, 660);

    // Headings, a sorted column, a header menu, hover and selection.
    caption(&window, QStringLiteral("Headings, sort, hover and selection"), 20, 10);
    VexlinListbox* places = makeList(&window, 20, 32, 420, 280);
    places->ColumnCount(3);
    places->setColumnWidths(QStringLiteral("50%,30%,20%"));
    places->setInternal_Headers(QStringLiteral("Place\tFacet\tX"));
    places->HeaderAlignmentAt(2, 3);
    const QStringList names{"Britain", "Moonglow", "Trinsic", "Vesper", "Yew", "Minoc", "Cove", "Skara Brae",
                            "Jhelom", "Magincia", "Nujel'm", "Serpent's Hold"};
    for (int i = 0; i < names.size(); ++i)
        places->AddRow(names[i], i % 2 ? "Trammel" : "Felucca", QString::number(1400 + 97 * i));
    auto* facetMenu = new QMenu(&window);
    facetMenu->addAction(QStringLiteral("Felucca"));
    facetMenu->addAction(QStringLiteral("Trammel"));
    facetMenu->addAction(QStringLiteral("All facets"));
    places->HeaderMenu(1, facetMenu);
    places->setSortedColumn(0);
    places->ColumnSortDirection(0, 1);
    places->Sort();
    places->setListIndex(1);

    // Every cell border, with colours of the cells' own.
    caption(&window, QStringLiteral("Cell borders and colours"), 460, 10);
    VexlinListbox* borders = makeList(&window, 460, 32, 330, 280);
    borders->ColumnCount(2);
    borders->setInternal_Headers(QStringLiteral("Border\tSides"));
    borders->setDefaultRowHeight(26);
    const char* kinds[] = {"None", "Dotted", "Solid", "Thick", "Double"};
    for (int i = 0; i < 5; ++i) {
        borders->AddRow(kinds[i], "bottom, right");
        const auto style = VexlinListbox::Borders(i);
        for (int c = 0; c < 2; ++c) {
            // The theme's own border colour is the list's background colour in the light look.
            borders->CellBorderColor(i, c, Colour(110, 110, 110));
            borders->CellBorderBottom(i, c, style);
            borders->CellBorderRight(i, c, style);
        }
    }
    borders->AddRow("Own colours", "background and text");
    borders->CellBackgroundColor(5, 0, Colour(255, 214, 102));
    borders->CellTextColor(5, 0, Colour(120, 40, 0));
    borders->CellTextColor(5, 1, Colour(0, 140, 60));
    borders->AddRow("Coloured border", "all four sides");
    for (int c = 0; c < 2; ++c) {
        borders->CellBorderColor(6, c, Colour(220, 40, 40));
        borders->CellBorderTop(6, c, VexlinListbox::Borders::Solid);
        borders->CellBorderBottom(6, c, VexlinListbox::Borders::Solid);
        borders->CellBorderLeft(6, c, VexlinListbox::Borders::Solid);
        borders->CellBorderRight(6, c, VexlinListbox::Borders::Solid);
    }
    borders->HeaderBackgroundColorAt(1, Colour(70, 130, 180));
    borders->HeaderTextColorAt(1, Colour(255, 255, 255));
    borders->HeaderBoldAt(1, true);

    // Folders: one open with its rows under it, one closed.
    caption(&window, QStringLiteral("Folders"), 810, 10);
    VexlinListbox* folders = makeList(&window, 810, 32, 350, 280);
    folders->setHierarchical(true);
    folders->ColumnCount(2);
    folders->setColumnWidths(QStringLiteral(",,70"));
    folders->setInternal_Headers(QStringLiteral("Marker\tCount"));
    folders->events.ExpandRow = [folders](qint64 row) {
        const QString name = folders->Cell(row, 0);
        for (int i = 1; i <= 3; ++i)
            folders->AddRow(QStringLiteral("%1 %2").arg(name).arg(i), QString::number(i));
        if (name == QLatin1String("Dungeons"))
            folders->AddFolder(QStringLiteral("Lower levels"));
    };
    for (const char* name : {"Towns", "Dungeons", "Shrines", "Moongates"})
        folders->AddFolder(name);
    folders->Expanded(1, true);
    folders->Expanded(0, true);

    // The list box with no heading, as the colour selector shows it.
    caption(&window, QStringLiteral("No heading, no hover effect"), 20, 330);
    VexlinListbox* plain = makeList(&window, 20, 352, 420, 150);
    plain->setHasHeading(false);
    plain->ColumnCount(2);
    plain->setColumnWidths(QStringLiteral("30"));
    plain->setDefaultRowHeight(30);
    plain->HoverEffect = VexlinListbox::HoverEffects::None;
    for (const char* name : {"AliceBlue", "AntiqueWhite", "Aqua", "Aquamarine"})
        plain->AddRow("", name);

    // Search fields: one mid-completion, one empty with both glyphs.
    caption(&window, QStringLiteral("Search field mid-completion"), 460, 330);
    auto* search = new VexlinSearchCanvas(&window);
    search->setGeometry(460, 356, 297, 32);
    search->setShowMagnifyingGlass(true);
    search->setAutoComplete(true);
    search->AutoCompleteValues = names;
    auto* field = new QLineEdit(&window);
    search->setField(field);
    caption(&window, QStringLiteral("Search field, empty"), 460, 400);
    auto* empty = new VexlinSearchCanvas(&window);
    empty->setGeometry(460, 424, 297, 32);
    empty->setShowMagnifyingGlass(true);
    empty->setField(new QLineEdit(&window));

    window.show();
    // Hover over a row and a heading, as the pointer would leave them.
    places->internal_UpdateRowHover(3);
    places->internal_OverHeader = true;
    places->internal_HoverCol = 2;
    folders->internal_UpdateRowHover(2);
    field->setFocus();
    field->setText(QStringLiteral("Br"));
    search->KeyDownHandler(field, QStringLiteral("i"));
    field->insert(QStringLiteral("i"));
    // The facet heading's menu, open where a click on its arrow opens it.
    QTimer::singleShot(200, [&] { facetMenu->popup(places->HeaderMenuPosition(1)); });

    if (!shot.isEmpty()) {
        QTimer::singleShot(900, [&] {
            QScreen* screen = QGuiApplication::primaryScreen();
            const QPixmap picture = screen->grabWindow(0, 0, 0, 1200, 700);
            picture.save(shot);
            QApplication::quit();
        });
    }
    return QApplication::exec();
}
