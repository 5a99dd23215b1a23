#include "mapview/MarkerLabels.h"

#include "core/model/MapMarker.h"
#include "mapview/ColorKey.h"
#include "mapview/MapDisplayOptions.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

using core::settings::Colour;

namespace {

// "System" is the platform's own interface font.
QFont labelFont(const QString& name)
{
    QFont font = QGuiApplication::font();
    if (!name.isEmpty() && name.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0)
        font.setFamily(name);
    font.setPointSize(MarkerLabels::FontPoints);
    font.setBold(true);
    return font;
}

// Descriptions break lines at the two characters "/n"; a real line feed does not.
QStringList labelLines(const QString& description, bool full)
{
    QStringList lines = description.split(QStringLiteral("/n"));
    if (!full)
        lines = lines.mid(0, 1);
    return lines;
}

} // namespace

QString MarkerLabels::Key(const QString& description, bool full, const QString& fontName, Colour background,
                          Colour foreground)
{
    return Key(description, full, fontName + ColorKey(background) + QLatin1Char('/') + ColorKey(foreground));
}

QString MarkerLabels::Key(const QString& description, bool full, const QString& look)
{
    return description + QChar(0) + (full ? QLatin1Char('1') : QLatin1Char('0')) + look;
}

QString MarkerLabels::Look(const MapDisplayOptions& options)
{
    return options.MarkerFontName + ColorKey(options.MarkerBackgroundColor) + QLatin1Char('/')
           + ColorKey(options.MarkerForegroundColor);
}

const QImage& MarkerLabels::Label(const core::model::MapMarker& marker, bool full, const MapDisplayOptions& options)
{
    return Label(marker, full, options, Look(options));
}

const QImage& MarkerLabels::Label(const core::model::MapMarker& marker, bool full, const MapDisplayOptions& options,
                                  const QString& look)
{
    const QString key = Key(marker.Description, full, look);
    const auto found = mCache.constFind(key);
    if (found != mCache.constEnd())
        return *found;
    if (mCache.size() > Limit)
        mCache.clear();
    return *mCache.insert(key, Draw(marker.Description, full, options));
}

QImage MarkerLabels::Draw(const QString& description, bool full, const MapDisplayOptions& options)
{
    const QFont font = labelFont(options.MarkerFontName);
    const QFontMetricsF metrics(font);
    const QStringList lines = labelLines(description, full);
    double width = 0;
    int height = 0;
    for (const QString& line : lines) {
        width = std::max(width, std::ceil(metrics.horizontalAdvance(line)));
        height = int(height + metrics.lineSpacing());
    }
    // A margin of 2 pixels on every side.
    QImage label(int(width) + 4, height + 4, QImage::Format_ARGB32_Premultiplied);
    label.fill(options.MarkerBackgroundColor.toQColor());
    QPainter g(&label);
    g.setFont(font);
    g.setPen(options.MarkerForegroundColor.toQColor());
    double baseline = std::trunc(metrics.ascent() + 2);
    for (const QString& line : lines) {
        const double left = label.width() * 0.5 - metrics.horizontalAdvance(line) * 0.5;
        g.drawText(QPointF(left, baseline), line);
        baseline += std::trunc(metrics.lineSpacing());
    }
    return label;
}
