// Draws the marker icons and the house and boat pictures of the default resource set into
// the resource folder given as the one argument: "Icons/" and "Icons/houses/". Run by the
// build; every picture is drawn here from scratch and the output is the same at every run.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QTransform>
#include <QtMath>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace {

const QColor kInk(58, 40, 22);
const QColor kStone(150, 146, 138);
const QColor kRoof(160, 62, 40);
const QColor kWood(132, 92, 52);
const QColor kGold(224, 176, 80);

// The fill is needed because a new QImage holds undefined pixels, and the badge leaves its corners
// untouched.
QImage blank(int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

using Drawing = std::function<void(QPainter&, qreal)>; // draws into a square of the given side

// A round badge with a glyph: the look of every marker icon.
QImage badge(int side, const QColor& fill, const Drawing& glyph)
{
    QImage image = blank(side);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // All measures are fractions of the side, so the 16 and 32 pixel icons show the same drawing:
    // the border is 1 pixel wide in the one and 2 in the other.
    const qreal s = side;
    p.setPen(QPen(kInk, s / 16));
    p.setBrush(fill);
    p.drawEllipse(QRectF(s / 16, s / 16, s * 7 / 8, s * 7 / 8));
    // Glyphs start with a white pen and a white brush; those made of outlines switch the brush off
    // themselves. The glyph comes last, so it need not restore the painter.
    p.setPen(QPen(Qt::white, s / 14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    glyph(p, s);
    return image;
}

void town(QPainter& p, qreal s)
{
    QPainterPath roof;
    roof.moveTo(s * 0.25, s * 0.5);
    roof.lineTo(s * 0.5, s * 0.27);
    roof.lineTo(s * 0.75, s * 0.5);
    roof.closeSubpath();
    p.drawPath(roof);
    p.drawRect(QRectF(s * 0.32, s * 0.5, s * 0.36, s * 0.24));
}

void bank(QPainter& p, qreal s)
{
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(s / 2, s / 2), s * 0.2, s * 0.2);
    p.drawLine(QPointF(s / 2, s * 0.36), QPointF(s / 2, s * 0.64));
}

void moongate(QPainter& p, qreal s)
{
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(s * 0.34, s * 0.24, s * 0.32, s * 0.52));
}

void dungeon(QPainter& p, qreal s)
{
    QPainterPath arch;
    arch.moveTo(s * 0.3, s * 0.74);
    arch.lineTo(s * 0.3, s * 0.45);
    // The arc starts at the left, 180 degrees, and the negative sweep takes it clockwise over the
    // top to the right. The centre of its square lies at 0.45, the height where the left wall
    // ends, so the walls run into the arch without a step.
    arch.arcTo(QRectF(s * 0.3, s * 0.25, s * 0.4, s * 0.4), 180, -180);
    arch.lineTo(s * 0.7, s * 0.74);
    arch.closeSubpath();
    p.drawPath(arch);
}

void ruins(QPainter& p, qreal s)
{
    // The middle column starts 0.12 lower and is 0.12 shorter, so all three end at the same ground
    // line: 0.36 + 0.38 and 0.48 + 0.26 are both 0.74.
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(s * (0.28 + i * 0.16), s * (0.36 + (i % 2) * 0.12), s * 0.08, s * (0.38 - (i % 2) * 0.12)));
}

void cross(QPainter& p, qreal s)
{
    p.drawLine(QPointF(s / 2, s * 0.25), QPointF(s / 2, s * 0.75));
    p.drawLine(QPointF(s * 0.3, s * 0.42), QPointF(s * 0.7, s * 0.42));
}

void star(QPainter& p, qreal s)
{
    QPainterPath path;
    // Ten corners 36 degrees apart, by turns on the outer and the inner radius, make five points.
    // The first is at -90 degrees, straight up because y grows downwards.
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2 ? 0.11 : 0.26) * s;
        const qreal a = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point(s / 2 + r * qCos(a), s / 2 + r * qSin(a));
        // The path has to begin with a move; a line from the start would add a stroke from the
        // origin.
        i ? path.lineTo(point) : path.moveTo(point);
    }
    path.closeSubpath();
    p.drawPath(path);
}

// A pin's head: the icon of a point the user marked (quick add, the destination).
void pin(QPainter& p, qreal s)
{
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(s / 2, s / 2), s * 0.2, s * 0.2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(s / 2, s / 2), s * 0.06, s * 0.06);
}

// One entry of the icon table; the name becomes the file name, with "_2x" added for the large
// picture.
struct Icon {
    const char* name;
    QColor colour;
    Drawing glyph;
};

// The table is built at the first call and then kept, so the reference stays valid. "healer" and
// "CORPSE" share the cross and differ by colour alone.
const std::vector<Icon>& icons()
{
    static const std::vector<Icon> list{
        {"town", QColor(52, 110, 170), town},       {"bank", QColor(200, 150, 40), bank},
        {"moongate", QColor(110, 60, 170), moongate}, {"dungeon", QColor(90, 90, 90), dungeon},
        {"ruins", QColor(130, 110, 80), ruins},     {"healer", QColor(190, 50, 50), cross},
        {"shrine", QColor(60, 150, 110), star},     {"CORPSE", QColor(40, 40, 40), cross},
        {"OTHER", QColor(220, 110, 30), pin},
    };
    return list;
}

// A building seen from above: walls, a roof ridge and, for bigger ones, towers at the corners.
QImage building(int w, int h, const QColor& roof, int towers)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kStone);
    p.drawRect(QRectF(1, 1, w - 2, h - 2));
    p.setBrush(roof);
    p.drawRect(QRectF(w * 0.2, h * 0.2, w * 0.6, h * 0.6));
    p.drawLine(QPointF(w * 0.2, h * 0.5), QPointF(w * 0.8, h * 0.5));
    const qreal t = std::min(w, h) * 0.22;
    // The corners are in diagonal order, so a building with two towers has them at opposite
    // corners: for "SmallTower", 16 by 16, t is 3.52 and they start at (0, 0) and (12.48, 12.48).
    // The loop also stops at four, the length of this array, if a larger count is passed.
    const std::pair<qreal, qreal> corners[] = {{0, 0}, {w - t, h - t}, {w - t, 0}, {0, h - t}};
    for (int i = 0; i < towers && i < 4; ++i) {
        p.setBrush(kStone.darker(120));
        p.drawEllipse(QRectF(corners[i].first, corners[i].second, t, t));
    }
    return image;
}

// A hull seen from above, bow to the right.
QImage boat(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath hull;
    hull.moveTo(1, h * 0.2);
    hull.lineTo(w * 0.7, h * 0.2);
    // The curve is only pulled towards its control point and does not reach it. The bow ends at
    // 0.85 w - 0.5, about x = 40 for the "Galleon" of 48.
    hull.quadTo(w - 1, h * 0.5, w * 0.7, h * 0.8);
    hull.lineTo(1, h * 0.8);
    hull.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kWood);
    p.drawPath(hull);
    p.setBrush(kGold);
    p.drawEllipse(QPointF(w * 0.45, h * 0.5), h * 0.12, h * 0.12);
    return image;
}

// The names become file names, and each picture is also saved turned, with "rot_" in front. Sizes
// are in pixels; the last number of a building is its count of towers.
std::vector<std::pair<QString, QImage>> houses()
{
    return {
        {"SmallBoat", boat(24, 12)},        {"MediumBoat", boat(30, 14)},
        {"LargeBoat", boat(36, 16)},        {"Galleon", boat(48, 20)},
        {"Tent", building(12, 12, kWood, 0)}, {"SmallHouse", building(14, 14, kRoof, 0)},
        {"SmallStoneShop", building(14, 14, kStone.darker(140), 0)},
        {"SmallShop", building(14, 14, kWood, 0)}, {"LargeHouse", building(28, 28, kRoof, 0)},
        {"TwoStory", building(28, 28, kRoof.darker(130), 0)}, {"Patio", building(28, 28, kWood.lighter(130), 0)},
        {"Tower", building(28, 28, kStone.darker(150), 4)}, {"Keep", building(40, 40, kRoof, 4)},
        {"Castle", building(62, 62, kRoof.darker(120), 4)}, {"SmallTower", building(16, 16, kStone.darker(150), 2)},
        {"LogCabin", building(20, 20, kWood, 0)}, {"Villa", building(20, 20, kRoof.lighter(120), 0)},
    };
}

// The same picture as the map shows it when it is turned by 45 degrees.
QImage rotated(const QImage& image)
{
    // The result grows to hold the turned corners: 28 by 28 becomes about 40 by 40. The new area
    // around the building stays see-through because the source has an alpha channel.
    return image.transformed(QTransform().rotate(45), Qt::SmoothTransformation);
}

bool save(const QImage& image, const QString& path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before the application object, which chooses its platform plugin on creation;
    // no display is needed then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s resource-folder\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Makes the missing folders on the way too, so "Icons" itself needs no call of its own.
    if (!folder.mkpath(QStringLiteral("Icons/houses"))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // The &= below always runs save(), even after a failure. One unwritable file therefore does
    // not keep the others from being made, each failure is reported, and the exit code is still 1.
    bool ok = true;
    for (const Icon& icon : icons()) {
        const QString name = QLatin1String(icon.name);
        ok &= save(badge(16, icon.colour, icon.glyph), folder.filePath(QStringLiteral("Icons/") + name + QStringLiteral(".png")));
        // The double-size picture for high-density screens; the loader leaves it out.
        ok &= save(badge(32, icon.colour, icon.glyph), folder.filePath(QStringLiteral("Icons/") + name + QStringLiteral("_2x.png")));
    }
    for (const auto& [name, picture] : houses()) {
        ok &= save(picture, folder.filePath(QStringLiteral("Icons/houses/") + name + QStringLiteral(".png")));
        ok &= save(rotated(picture), folder.filePath(QStringLiteral("Icons/houses/rot_") + name + QStringLiteral(".png")));
    }
    return ok ? 0 : 1;
}
