#include "menus/controls/MapMenuBar.h"

#include "core/app/App.h"
#include "core/settings/Colour.h"
#include "core/ui/NamedPictures.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

using core::settings::Colour;
using core::ui::NamedPictures::mapmenubar_bg;
using core::ui::NamedPictures::menu_autohide_expand;

namespace {

const Colour PressedFill(0, 0, 0, 100);
const Colour PressedText(255, 255, 255);
const Colour HoverFill(255, 255, 255, 100);
const Colour HoverText(0, 0, 0);
constexpr double CornerRadius = 3; // corner arcs 6 by 6
constexpr int CaptionLeft = 10;
constexpr int CaptionMargins = 20; // the caption's width and 10 on either side
constexpr int ChevronMargins = 4;
// A new picture's text size is unset; the captions are then drawn at this one.
constexpr double CaptionPointSize = 12;
// Item pictures kept: three highlights of a strip's items, at a scale or two.
constexpr qsizetype MaxItemPictures = 96;

MapMenuBar::MainMenuPopUp& mainMenuPopUp()
{
    static MapMenuBar::MainMenuPopUp popUp;
    return popUp;
}

QImage transparentPicture(int width, int height)
{
    QImage picture(std::max(0, width), std::max(0, height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

/// The rounded highlight behind a pressed or hovered item or chevron: 2 pixels in from each edge.
void fillHighlight(QPainter& g, const QImage& picture, Colour colour)
{
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    g.setBrush(colour.toQColor());
    g.drawRoundedRect(QRectF(2, 2, picture.width() - 4, picture.height() - 4), CornerRadius, CornerRadius);
}

} // namespace

MapMenuBar::MapMenuBar(QWidget* parent) : BaseCanvas(parent) {}

void MapMenuBar::SetMainMenuPopUp(MainMenuPopUp popUp)
{
    mainMenuPopUp() = std::move(popUp);
}

double MapMenuBar::S() const
{
    return mScaleOverride > 0 ? mScaleOverride : devicePixelRatioF();
}

bool MapMenuBar::InChevronZone(double x, double) const
{
    return !ChevronItems.empty() && x >= width() - menu_autohide_expand().width() - ChevronMargins;
}

MapMenuBar::ItemRef MapMenuBar::GetItemFromXY(double x, double y) const
{
    if (y < 1 || y >= height())
        return nullptr;
    const double s = S();
    for (const ItemRef& item : Items) {
        if (std::find(mDrawnItems.begin(), mDrawnItems.end(), item) == mDrawnItems.end())
            continue; // hidden, behind the chevron or not yet laid out: not where the pointer is
        if (double(item->X) / s <= x && x <= double(item->X + item->Width) / s)
            return item;
    }
    return nullptr;
}

// --- The pointer -----------------------------------------------------------------------------

void MapMenuBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        mPressGlobal = event->globalPosition();
        mPointerGlobal = mPressGlobal;
        mWindowAtPress = window()->pos();
    }
    BaseCanvas::mousePressEvent(event);
}

void MapMenuBar::mouseMoveEvent(QMouseEvent* event)
{
    mPointerGlobal = event->globalPosition();
    BaseCanvas::mouseMoveEvent(event);
}

bool MapMenuBar::Event_MouseDown(int x, int y)
{
    dragX = x;
    dragY = y;
    if (InChevronZone(x, y))
        MouseDownChevron = true;
    else
        MouseDownItem = GetItemFromXY(x, y);
    update();
    return true;
}

void MapMenuBar::Event_MouseMove(int x, int y)
{
    if (InChevronZone(x, y)) {
        MouseOverChevron = true;
        MouseOverItem = nullptr;
    } else {
        MouseOverItem = GetItemFromXY(x, y);
        MouseOverChevron = false;
    }
    update();
}

void MapMenuBar::Event_MouseDrag(int, int)
{
    // During a press the hover state is the one the last move before it left.
    if (MouseOverChevron || MouseOverItem)
        return;
    window()->move(mWindowAtPress + (mPointerGlobal.toPoint() - mPressGlobal.toPoint()));
}

void MapMenuBar::Event_MouseExit()
{
    // A highlighted chevron stays so until the next move or release.
    MouseDownItem = nullptr;
    MouseOverItem = nullptr;
    update();
}

void MapMenuBar::Event_MouseUp(int x, int y)
{
    QPointer<MapMenuBar> self(this);
    if (MouseDownChevron) {
        popUpOverflow(x);
        if (!self)
            return; // the pop-up's choice closed the strip's window
    } else if (const ItemRef item = GetItemFromXY(x, y)) {
        emit Menu_Click(item.get(), int(double(item->X) / S()), 0);
        if (!self)
            return;
    }
    MouseDownItem = nullptr;
    MouseOverItem = nullptr;
    MouseDownChevron = false;
    MouseOverChevron = false;
    update();
}

void MapMenuBar::popUpOverflow(int x)
{
    const MainMenuPopUp& popUp = mainMenuPopUp();
    if (!popUp)
        return;
    QStringList titles;
    for (const ItemRef& item : ChevronItems)
        titles.append(item->Caption);
    popUp(titles, mapToGlobal(QPoint(x, height())));
}

// --- Drawing ---------------------------------------------------------------------------------

void MapMenuBar::Event_Paint(QPainter& g)
{
    const double s = S();
    const QSize pixels(int(width() * s), int(height() * s));
    // A buffer of the same size serves again, cleared: a new one costs more than the paint.
    if (mPicBuffer.size() == pixels && !mPicBuffer.isNull())
        mPicBuffer.fill(Qt::transparent);
    else
        mPicBuffer = transparentPicture(pixels.width(), pixels.height());
    if (mPicBuffer.isNull()) {
        // Before its first layout the strip has no area: nothing to draw, nothing to hit.
        ChevronItems.clear();
        mDrawnItems.clear();
        return;
    }
    Repaint_();
    DrawBuffer(g, mPicBuffer);
}

const QImage& MapMenuBar::stretchedTile(int height)
{
    const QImage tile = mapmenubar_bg();
    if (tile.cacheKey() != mTileKey || mStretchedTile.height() != height) {
        mTileKey = tile.cacheKey();
        mStretchedTile = tile.isNull() ? QImage() : tile.scaled(tile.width(), height);
    }
    return mStretchedTile;
}

std::vector<int> MapMenuBar::TileLefts(int width, int tileWidth)
{
    std::vector<int> lefts;
    if (tileWidth <= 0)
        return lefts; // no tile to step by
    for (int x = 0; x <= width; x += tileWidth)
        lefts.push_back(x);
    return lefts;
}

void MapMenuBar::Repaint_()
{
    ChevronItems.clear();
    if (mPicBuffer.isNull())
        return;
    QPainter g(&mPicBuffer);
    const int w = mPicBuffer.width();
    const int h = mPicBuffer.height();

    // The tile keeps its width and is stretched to the strip's full height.
    const QImage& tile = stretchedTile(h);
    for (int x : TileLefts(w, tile.width()))
        g.drawImage(x, 0, tile);

    g.drawImage(0, 0, DrawItems());
    if (!ChevronItems.empty()) {
        const QImage chevron = DrawChevron();
        g.drawImage(w - chevron.width(), 0, chevron);
    }
}

QImage MapMenuBar::DrawItems()
{
    const double s = S();
    const double stripPixels = width() * s;
    std::vector<QImage> pictures;
    mDrawnItems.clear();
    qint64 p = 1;
    for (const ItemRef& item : Items) {
        if (!item || !item->Visible)
            continue;
        QImage picture = itemPicture(item);
        item->X = p;
        item->Width = picture.width();
        p += picture.width();
        // An item that reaches the edge does not fit; every later one starts further right.
        if (double(item->X + item->Width) >= stripPixels) {
            ChevronItems.push_back(item);
        } else {
            pictures.push_back(std::move(picture));
            mDrawnItems.push_back(item);
        }
    }

    // What fits lies inside the strip: the picture need be no wider.
    QImage result = transparentPicture(int(std::min(s * double(p), stripPixels)), int(s * height()));
    QPainter g(&result);
    int x = 0;
    for (const QImage& picture : pictures) {
        g.drawImage(x, result.height() / 2 - picture.height() / 2, picture);
        x += picture.width();
    }
    return result;
}

QString MapMenuBar::fontName()
{
    const core::app::App* app = core::app::App::instance();
    return app ? app->fontName : QStringLiteral("System");
}

QImage MapMenuBar::itemPicture(const ItemRef& item)
{
    // Everything the picture depends on: its caption, its highlight, the font and the size.
    const int highlight = item == MouseDownItem ? 2 : (item == MouseOverItem ? 1 : 0);
    const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(highlight)
                            .arg(S())
                            .arg(height())
                            .arg(fontName(), item->Caption);
    if (const auto it = mItemPictures.constFind(key); it != mItemPictures.constEnd())
        return it.value();
    if (mItemPictures.size() >= MaxItemPictures)
        mItemPictures.clear();
    return mItemPictures.insert(key, DrawItem(item)).value();
}

QFont MapMenuBar::captionFont() const
{
    QFont font(fontName());
    font.setPointSizeF(CaptionPointSize * S());
    return font;
}

QImage MapMenuBar::DrawItem(const ItemRef& item) const
{
    const double s = S();
    const QFont font = captionFont();
    QImage scratch = transparentPicture(20, 20);
    const QFontMetricsF metrics(font, &scratch);
    const int w = int(metrics.horizontalAdvance(item->Caption) + 1);
    const int h = int(metrics.boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap, item->Caption).height());
    const int top = int(s * height() * 0.5 - h * 0.5 + metrics.ascent());

    QImage picture = transparentPicture(w + CaptionMargins, int(s * height()));
    QPainter g(&picture);
    g.setFont(font);
    if (item == MouseDownItem) { // pressed before hover
        fillHighlight(g, picture, PressedFill);
        g.setPen(PressedText.toQColor());
    } else if (item == MouseOverItem) {
        fillHighlight(g, picture, HoverFill);
        g.setPen(HoverText.toQColor());
    }
    g.drawText(QPointF(CaptionLeft, top), item->Caption);
    return picture;
}

QImage MapMenuBar::DrawChevron() const
{
    const QImage glyph = menu_autohide_expand();
    QImage picture = transparentPicture(glyph.width() + ChevronMargins, int(S() * height()));
    QPainter g(&picture);
    if (MouseDownChevron)
        fillHighlight(g, picture, PressedFill);
    else if (MouseOverChevron)
        fillHighlight(g, picture, HoverFill);
    g.drawImage(2, int(picture.height() / 2.0 - glyph.height() / 2.0), glyph);
    return picture;
}
