// Draws the program's named pictures into the folder given as the one argument. Run by the
// build, so the pictures land beside the program. Every picture is drawn here from scratch;
// the output is the same at every run.
#include "core/ui/NamedPictureList.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QString>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <map>

namespace {

// The program's look: deep sea blue, parchment and the boat buttons' gold.
const QColor kSea(31, 78, 95);
const QColor kSeaDark(18, 46, 58);
const QColor kParchment(238, 226, 196);
const QColor kGold(224, 176, 80);
const QColor kGoldLight(255, 216, 130);
const QColor kInk(58, 40, 22);
const QColor kGlyph(250, 244, 230);
const QColor kGlyphOver(255, 228, 150);

// A new QImage holds undefined pixels, so the fill is needed before anything is drawn that leaves
// parts of the picture see-through.
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Hints belong to one painter, so each picture that wants smooth edges calls this for its own
// painter before drawing.
void prepare(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// The size is in pixels, not points, so the text keeps its proportion to the picture whatever the
// screen's resolution is.
QFont font(int pixels, bool bold = true)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// A compass rose of radius r around c: the program's emblem.
void compass(QPainter& p, QPointF c, qreal r, const QColor& light, const QColor& dark)
{
    // The saved state gives the caller back its own origin, pen and brush, since the loop below
    // turns and recolours the painter.
    p.save();
    p.translate(c);
    // Each pass draws one point upwards and then turns the painter by 45 degrees, so eight passes
    // make the full circle. Even passes draw the long points, odd ones those of 55 percent: with r
    // = 25 they are 25 and 13.75 long. Each point is split along its axis into a light and a dark
    // half, which makes it look raised.
    for (int i = 0; i < 8; ++i) {
        const qreal len = i % 2 == 0 ? r : r * 0.55;
        const qreal w = r * 0.16;
        QPainterPath left, right;
        left.moveTo(0, 0);
        left.lineTo(-w, -w);
        left.lineTo(0, -len);
        left.closeSubpath();
        right.moveTo(0, 0);
        right.lineTo(w, -w);
        right.lineTo(0, -len);
        right.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(light);
        p.drawPath(left);
        p.setBrush(dark);
        p.drawPath(right);
        p.rotate(45);
    }
    p.setBrush(dark);
    p.drawEllipse(QPointF(0, 0), r * 0.1, r * 0.1);
    p.restore();
}

// The sea from top to bottom, the background of the logo and the splash.
QLinearGradient sea(qreal top, qreal bottom)
{
    // The gradient runs in the painter's coordinates, not relative to the shape, so the caller
    // passes the top and bottom of what it fills: splash() gives 8 and 280 for a panel that starts
    // at 8 and is 272 high.
    QLinearGradient gradient(0, top, 0, bottom);
    gradient.setColorAt(0, kSea);
    gradient.setColorAt(1, kSeaDark);
    return gradient;
}

QImage logo()
{
    QImage image = blank(64, 64);
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(kGold, 2));
    p.setBrush(sea(0, 64));
    // The pen of 2 is centred on the outline, so with an inset of 2 the border covers 1 to 2
    // pixels beyond it and still clears the picture's edge by one.
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    compass(p, QPointF(32, 32), 25, kGoldLight, kGold.darker(140));
    return image;
}

// The one outline for both splash() and splashMask(). Their pictures have the same size, 512 by
// 288, so a change here moves the panel and its mask together.
QPainterPath splashShape()
{
    QPainterPath path;
    path.addRoundedRect(QRectF(8, 8, 496, 272), 28, 28);
    return path;
}

// The splash window's background. Pure white is the window's colour key: everything outside
// the rounded panel is see-through.
QImage splashMask()
{
    QImage image(512, 288, QImage::Format_RGB32);
    image.fill(Qt::white);
    // This painter is left without prepare(): smoothed edges would mix the panel's colour with
    // white and leave pixels that are no longer exactly the colour key.
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(kSeaDark);
    p.drawPath(splashShape());
    return image;
}

QImage splash()
{
    QImage image = blank(512, 288);
    QPainter p(&image);
    prepare(p);
    p.setBrush(sea(8, 280));
    p.setPen(QPen(kGold, 3));
    p.drawPath(splashShape());
    compass(p, QPointF(120, 118), 70, kGoldLight, kGold.darker(150));
    p.setPen(kParchment);
    p.setFont(font(46));
    p.drawText(QRectF(206, 70, 290, 60), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Corvandel"));
    p.setFont(font(13, false));
    p.setPen(kGoldLight);
    p.drawText(QRectF(210, 128, 290, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Where your characters and friends are"));
    // The status line and the progress bar sit on a light band.
    p.setPen(Qt::NoPen);
    p.setBrush(kParchment);
    p.drawRoundedRect(QRectF(88, 222, 392, 32), 8, 8);
    return image;
}

QImage arrowEast()
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    prepare(p);
    // The outline is symmetrical about y = 8: the shaft runs from 6 to 10, the head from 2 to 14,
    // and the tip lies at x = 15.
    QPainterPath path;
    path.moveTo(2, 6);
    path.lineTo(8, 6);
    path.lineTo(8, 2);
    path.lineTo(15, 8);
    path.lineTo(8, 14);
    path.lineTo(8, 10);
    path.lineTo(2, 10);
    path.closeSubpath();
    p.setPen(QPen(QColor(120, 20, 10), 1));
    p.setBrush(QColor(220, 60, 30));
    p.drawPath(path);
    return image;
}

QImage serpentPillar()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kParchment);
    p.drawRect(QRectF(11, 6, 10, 22));
    p.drawRect(QRectF(8, 3, 16, 4));
    p.drawRect(QRectF(8, 27, 16, 3));
    QPainterPath serpent;
    serpent.moveTo(6, 25);
    serpent.cubicTo(28, 21, 4, 15, 26, 11);
    serpent.cubicTo(30, 10, 28, 6, 24, 7);
    p.setPen(QPen(QColor(40, 120, 60), 3, Qt::SolidLine, Qt::RoundCap));
    // Without this the parchment brush would fill the open curve as if its ends were joined. The
    // curve comes after the pillar, so it lies in front of it.
    p.setBrush(Qt::NoBrush);
    p.drawPath(serpent);
    return image;
}

// A parchment that tiles without seams.
QImage windowBackground()
{
    QImage image(256, 256, QImage::Format_RGB32);
    // The fixed seed yields the same grain each time. Every pixel takes one number, row by row, so
    // another loop order or a further draw from the generator changes the whole picture.
    QRandomGenerator random(1704);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int grain = int(random.bounded(9)) - 4;
            // The wave repeats every 128 pixels across and every 64 down. Both divide 256, so the
            // right edge runs on into the left one and the bottom into the top. A period that does
            // not divide the size would show a seam.
            const qreal wave = 3 * qSin(x * 2 * M_PI / 128) * qCos(y * 2 * M_PI / 64);
            // The grain is -4 to 4 and the truncated wave -3 to 3, so the shade stays within -7 to
            // 7. Red, 238 in the parchment, comes out between 231 and 245; the bounds below matter
            // only for a colour nearer to 0 or 255.
            const int shade = grain + int(wave);
            image.setPixel(x, y, qRgb(qBound(0, kParchment.red() + shade, 255),
                                      qBound(0, kParchment.green() + shade, 255),
                                      qBound(0, kParchment.blue() + shade, 255)));
        }
    return image;
}

QImage menuBar()
{
    // The image is not cleared first because the opaque gradient covers every pixel of it.
    QImage image(64, 24, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient bg(0, 0, 0, 24);
    bg.setColorAt(0, kSea.lighter(120));
    bg.setColorAt(1, kSeaDark);
    p.fillRect(image.rect(), bg);
    p.setPen(kGold.darker(130));
    // Smoothing is off here, so the line fills just the bottom row, 23, instead of spreading over
    // two.
    p.drawLine(0, 23, 63, 23);
    return image;
}

QImage autohideChevron()
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(kGlyph, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Both chevrons point down: the tip lies 4 below the ends, at y = 8 and y = 13.
    for (int y : {4, 9}) {
        const QPointF points[] = {{4, qreal(y)}, {8, qreal(y + 4)}, {12, qreal(y)}};
        p.drawPolyline(points, 3);
    }
    return image;
}

QImage checkBox(bool ticked)
{
    QImage image = blank(48, 48);
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(kSeaDark, 3));
    p.setBrush(ticked ? kSea : QColor(250, 248, 240));
    p.drawRoundedRect(QRectF(4, 4, 40, 40), 8, 8);
    if (ticked) {
        p.setPen(QPen(kGlyph, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF tick[] = {{13, 25}, {21, 33}, {36, 15}};
        p.drawPolyline(tick, 3);
    }
    return image;
}

// Boat and map button glyphs: 32 by 32, light on the buttons' brown face, warmer when the
// pointer is over the button.
using Glyph = std::function<void(QPainter&)>;

// Pen and brush start in the same colour. A glyph that wants bare lines switches the brush off and
// can fetch the colour back from the pen for its filled parts. The painter is made anew for each
// picture, so a glyph may leave it moved, turned or mirrored.
QImage buttonGlyph(const Glyph& glyph, bool over)
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    prepare(p);
    const QColor colour = over ? kGlyphOver : kGlyph;
    p.setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    glyph(p);
    return image;
}

// `count` chevrons pointing at `degrees` (0 north, clockwise).
Glyph chevrons(qreal degrees, int count)
{
    // The values are captured by copy because the glyph is kept in a table and runs long after
    // this function has returned.
    return [=](QPainter& p) {
        p.translate(16, 16);
        p.rotate(degrees);
        p.setBrush(Qt::NoBrush);
        const qreal step = 6;
        // Spreads the chevrons evenly about the centre. For two, start is -3 and y becomes -5 and
        // 1; for three, start is -6 and y becomes -8, -2 and 4. The -2 in y makes up for a chevron
        // reaching from y - 2 to y + 6, so two of them span -7 to 7 and three -10 to 10.
        const qreal start = -step * (count - 1) / 2;
        for (int i = 0; i < count; ++i) {
            const qreal y = start + i * step - 2;
            const QPointF points[] = {{-8, y + 6}, {0, y - 2}, {8, y + 6}};
            p.drawPolyline(points, 3);
        }
    };
}

// A solid arrow at `degrees`; with `one`, a bar across its tail for a single step.
Glyph arrow(qreal degrees, bool one = false)
{
    // Every point stays within 13 of the centre, so the arrow fits the 32 pixel square at any
    // angle, the diagonal ones included.
    return [=](QPainter& p) {
        p.translate(16, 16);
        p.rotate(degrees);
        QPainterPath head;
        head.moveTo(0, -12);
        head.lineTo(8, -3);
        head.lineTo(-8, -3);
        head.closeSubpath();
        p.drawPath(head);
        p.drawLine(QPointF(0, -3), QPointF(0, 10));
        if (one)
            p.drawLine(QPointF(-6, 11), QPointF(6, 11));
    };
}

// The shape is drawn once, for the right turn; the left turn is its mirror image about the
// vertical axis.
Glyph turn(bool right)
{
    return [=](QPainter& p) {
        p.translate(16, 16);
        if (!right)
            p.scale(-1, 1);
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This quarter runs from the top, (0, -6), to the left, (-10, 6): the first is the middle
        // of the arrow head's base and the second the start of the tail below.
        p.drawArc(QRectF(-10, -6, 20, 24), 90 * 16, 90 * 16);
        p.drawLine(QPointF(-10, 6), QPointF(-10, 12));
        p.setBrush(p.pen().color());
        QPainterPath head;
        head.moveTo(8, -6);
        head.lineTo(0, -12);
        head.lineTo(0, 0);
        head.closeSubpath();
        p.drawPath(head);
    };
}

Glyph comeAbout()
{
    return [](QPainter& p) {
        p.translate(16, 16);
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(-7, 11), QPointF(-7, -2));
        // The upper half of a circle about (0, -2). It joins the tops of the two lines, at x = -7
        // and x = 7, so the track goes up on the left and comes down on the right into the head.
        p.drawArc(QRectF(-7, -9, 14, 14), 0, 180 * 16);
        p.drawLine(QPointF(7, -2), QPointF(7, 4));
        p.setBrush(p.pen().color());
        QPainterPath head;
        head.moveTo(7, 12);
        head.lineTo(1, 4);
        head.lineTo(13, 4);
        head.closeSubpath();
        p.drawPath(head);
    };
}

Glyph anchor(bool down)
{
    return [=](QPainter& p) {
        p.translate(down ? 13 : 13, 16);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(0, -10), 2.5, 2.5);
        p.drawLine(QPointF(0, -7), QPointF(0, 11));
        p.drawLine(QPointF(-5, -4), QPointF(5, -4));
        // Half a turn from nine o'clock through the bottom, which gives the anchor's curved arms.
        p.drawArc(QRectF(-9, -1, 18, 13), 180 * 16, 180 * 16);
        p.setBrush(p.pen().color());
        // The small arrow beside the anchor: which way it goes.
        p.translate(13, 0);
        // Moves add up, so the origin is now at x = 26 and the arrow, 4 wide to either side, ends
        // at 30, inside the picture.
        QPainterPath head;
        if (down) {
            head.moveTo(0, 8);
            head.lineTo(-4, 2);
            head.lineTo(4, 2);
        } else {
            head.moveTo(0, -8);
            head.lineTo(-4, -2);
            head.lineTo(4, -2);
        }
        head.closeSubpath();
        p.drawPath(head);
        // The shaft ends at the base of the head, y = 2 or -2; the arrow up is the one down upside
        // down.
        p.drawLine(QPointF(0, down ? -6 : 6), QPointF(0, down ? 2 : -2));
    };
}

Glyph playTriangle()
{
    return [](QPainter& p) {
        QPainterPath path;
        path.moveTo(10, 7);
        path.lineTo(25, 16);
        path.lineTo(10, 25);
        path.closeSubpath();
        p.drawPath(path);
    };
}

Glyph stopSquare()
{
    return [](QPainter& p) { p.drawRoundedRect(QRectF(9, 9, 14, 14), 2, 2); };
}

// The text takes the pen's colour, so buttonGlyph() colours it like the drawn glyphs.
Glyph label(const QString& text, int pixels)
{
    return [=](QPainter& p) {
        p.setFont(font(pixels));
        p.drawText(QRectF(0, 0, 32, 32), Qt::AlignCenter, text);
    };
}

// The keys are the picture file names without ".png" and "_over"; draw() compares them exactly,
// hyphens and underscores included. Two chevrons stand for slow and three for fast.
std::map<QString, Glyph> buttonGlyphs()
{
    std::map<QString, Glyph> glyphs{
        {"anchor_down", anchor(true)},
        {"anchor_up", anchor(false)},
        {"forward-slow", chevrons(0, 2)},
        {"forward_fast", chevrons(0, 3)},
        {"forward_one", arrow(0, true)},
        {"left", arrow(270)},
        {"right", arrow(90)},
        {"reverse_fast", chevrons(180, 3)},
        {"reverse_one", arrow(180, true)},
        {"reverse_slow", chevrons(180, 2)},
        {"start", playTriangle()},
        {"stop", stopSquare()},
        {"turn_left", turn(false)},
        {"turn_right", turn(true)},
        {"backward_left", arrow(225)},
        {"backward_right", arrow(135)},
        {"forward_left", arrow(315)},
        {"forward_right", arrow(45)},
        {"come_about", comeAbout()},
        {"map_continue", chevrons(90, 2)},
        {"map_nav", label(QStringLiteral("Nav"), 12)},
        {"map_start", playTriangle()},
    };
    for (int i = 1; i <= 9; ++i)
        glyphs[QStringLiteral("map_%1").arg(i)] = label(QString::number(i), 20);
    return glyphs;
}

// Looks for the whole file name among the single pictures first, then for its base name among the
// button glyphs. A name in neither table gives a null image, which main() reports as a failure.
QImage draw(const QString& file)
{
    static const std::map<QString, std::function<QImage()>> general{
        {"logo_64x64.png", logo},
        {"splash.png", splash},
        {"splash_mask.png", splashMask},
        {"Arrow-East.png", arrowEast},
        {"SerpentPillar.png", serpentPillar},
        {"window-bg.png", windowBackground},
        {"menubar.png", menuBar},
        {"menu_autohide_expand.png", autohideChevron},
        {"check_true_3x.png", [] { return checkBox(true); }},
        {"check_false_3x.png", [] { return checkBox(false); }},
    };
    if (const auto it = general.find(file); it != general.end())
        return it->second();
    static const std::map<QString, Glyph> glyphs = buttonGlyphs();
    // Takes off the four characters of ".png", then "_over" if it is there: "map_3_over.png"
    // becomes "map_3" with the warmer colour. The name must be at least four characters long.
    QString base = file.chopped(4);
    const bool over = base.endsWith(QLatin1String("_over"));
    if (over)
        base.chop(5);
    if (const auto it = glyphs.find(base); it != glyphs.end())
        return buttonGlyph(it->second, over);
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin when it is made.
    // With "offscreen" the tool runs on a build machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // The macro keeps the second field of each entry of the picture list, so that list decides
    // which files are made. An entry added there also needs a drawing in draw(), or the tool stops
    // with an error.
    const char* const files[] = {
#define CORVANDEL_PICTURE_FILE(name, file) file,
        CORVANDEL_NAMED_PICTURES(CORVANDEL_PICTURE_FILE)
#undef CORVANDEL_PICTURE_FILE
    };
    for (const char* file : files) {
        const QImage picture = draw(QString::fromLatin1(file));
        // The first failure ends the run; pictures saved before it stay in the folder.
        if (picture.isNull() || !picture.save(folder.filePath(QString::fromLatin1(file)), "PNG")) {
            std::fprintf(stderr, "cannot draw %s\n", file);
            return 1;
        }
    }
    return 0;
}
