/*
 * Builds a window with a header strip above a canvas that draws one facet. At opening the main
 * map's facet goes to the canvas, and the facet box is set from what the canvas then reports.
 * Later choices in the box go to the canvas alone. The coordinates label belongs to the strip, but
 * the canvas is handed it to work with.
 */
#include "finder/wndAtlas.h"

#include "finder/AtlasCanvas.h"
#include "gamefiles/modFacets.h"
#include "menus/controls/MapMenuBar.h"

#include <QComboBox>
#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace {

constexpr int kStripHeight = 28;
constexpr int kFacetRows = 6; // Felucca to Ter Mur

void colourText(QLabel& label)
{
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 1));
    label.setPalette(palette);
}

} // namespace

// Members are built in declaration order: MapMenuBar1 has to come first, because the labels and
// the facet box take it as their parent.
wndAtlas::wndAtlas(MapCanvas& map, MapCanvas::FacetSource facets)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      MapMenuBar1(new MapMenuBar(this)), Label1(new QLabel(QStringLiteral("Facet:"), MapMenuBar1)),
      PopupMenu1(new QComboBox(MapMenuBar1)), lblCoords(new QLabel(MapMenuBar1)),
      AtlasCanvas1(new AtlasCanvas(map, std::move(facets), this))
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Atlas"));
    setMinimumSize(64, 64);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);

    Label1->setGeometry(10, 5, 59, 20);
    colourText(*Label1);
    for (int row = 0; row < kFacetRows; ++row)
        PopupMenu1->addItem(modFacets::DisplayName(row));
    PopupMenu1->setGeometry(81, 2, 182, 20);
    lblCoords->setAlignment(Qt::AlignCenter);
    colourText(*lblCoords);
    AtlasCanvas1->setCoordsLabel(lblCoords);
    resize(896, 677);
    // Has to run before the connect below, so that setting the starting row does not call
    // PopupMenu1_SelectionChanged and set the facet a second time.
    Event_Opening(map);
    connect(PopupMenu1, &QComboBox::currentIndexChanged, this, &wndAtlas::PopupMenu1_SelectionChanged);
}

void wndAtlas::ShowFor(MapCanvas& map)
{
    wndAtlas* atlas = instance(map);
    atlas->show();
    atlas->raise();
    atlas->activateWindow();
}

void wndAtlas::Event_Opening(MapCanvas& map)
{
    AtlasCanvas1->setFacet(map.Facet());
    // A facet beyond the named six has no row: none is chosen, and so nothing is written back.
    const qint64 facet = AtlasCanvas1->Facet();
    PopupMenu1->setCurrentIndex(facet >= 0 && facet < kFacetRows ? int(facet) : -1);
}

void wndAtlas::PopupMenu1_SelectionChanged(int row)
{
    // The box reports -1 when no row is chosen; the canvas then keeps its facet.
    if (row >= 0)
        AtlasCanvas1->setFacet(row);
}

void wndAtlas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    MapMenuBar1->setGeometry(0, 0, width(), kStripHeight);
    // Leaves 10 pixels free at the right: a window 896 wide gives a label of 365, ending at 886.
    lblCoords->setGeometry(521, 4, std::max(0, width() - 531), 20);
    AtlasCanvas1->setGeometry(0, kStripHeight, width(), std::max(0, height() - kStripHeight));
}
