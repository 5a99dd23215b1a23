/*
 * Builds a font from the application's own, so whatever the caller leaves open keeps the
 * application's setting.
 */
#include "kit/KitFont.h"

#include <QApplication>

#include <algorithm>
#include <cmath>

QFont KitFont::make(const QString& name, double size, int unit, bool bold, bool italic, bool underline)
{
    QFont font = QApplication::font();
    if (!name.isEmpty() && name.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0)
        font.setFamily(name);
    double pixels = size;
    // Half an inch gives 36 pixels and 25.4 millimetres give 72; other units pass through
    // unchanged.
    if (unit == 3)
        pixels = size * 72;
    else if (unit == 4)
        pixels = size * 72 / 25.4;
    if (pixels > 0)
        font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}
