/*
 * Draws marker descriptions as small pictures and keeps them for reuse. The pictures lie on
 * shelves, one for each combination of full or first-line text, font and colours, and within a
 * shelf they are found by description. A Shelf looks up its place once, after which its Label
 * needs only the text and draws on a miss; MarkerLabels::Label does both steps for a single
 * marker. One count runs over all shelves, and they are emptied together.
 */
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
    // "Bank/nOpen daily" gives two lines when full, else just "Bank". An empty description still
    // gives one empty line.
    if (!full)
        lines = lines.mid(0, 1);
    return lines;
}

// Covers the three options that Draw reads. If Draw comes to depend on another, it must be added
// here, or pictures drawn with its old value would be reused.
QString look(const QString& fontName, Colour background, Colour foreground)
{
    QString key = fontName;
    key.reserve(fontName.size() + 32);
    AppendColorKey(key, background);
    key += QLatin1Char('/');
    AppendColorKey(key, foreground);
    return key;
}

} // namespace

QString MarkerLabels::Key(const QString& description, bool full, const QString& fontName, Colour background,
                          Colour foreground)
{
    return description + QChar(0) + (full ? QLatin1Char('1') : QLatin1Char('0'))
           + look(fontName, background, foreground);
}

QString MarkerLabels::shelfKey(bool full, const MapDisplayOptions& options)
{
    return (full ? QLatin1Char('1') : QLatin1Char('0'))
           + look(options.MarkerFontName, options.MarkerBackgroundColor, options.MarkerForegroundColor);
}

MarkerLabels::Shelf::Shelf(MarkerLabels& labels, bool full, const MapDisplayOptions& options)
    : mLabels(labels), mFull(full), mOptions(options), mPictures(labels.mShelves[shelfKey(full, options)])
{
}

const QImage& MarkerLabels::Shelf::Label(const QString& description)
{
    const auto found = mPictures.constFind(description);
    if (found != mPictures.constEnd())
        return *found;
    // The test comes before the new picture is counted, so up to Limit + 1 pictures are held
    // before a miss empties the shelves. That ends the life of pictures returned earlier, so a
    // caller must be done with one before asking for the next.
    if (mLabels.mCount > Limit)
        mLabels.emptyShelves();
    ++mLabels.mCount;
    return *mPictures.insert(description, Draw(description, mFull, mOptions));
}

const QImage& MarkerLabels::Label(const core::model::MapMarker& marker, bool full, const MapDisplayOptions& options)
{
    return Shelf(*this, full, options).Label(marker.Description);
}

bool MarkerLabels::contains(const QString& description, bool full, const MapDisplayOptions& options) const
{
    const auto shelf = mShelves.find(shelfKey(full, options));
    // Uses find, not the index operator, so that asking does not create a shelf.
    return shelf != mShelves.end() && shelf->second.contains(description);
}

void MarkerLabels::emptyShelves()
{
    // The shelves themselves stay, because the Shelf whose miss led here goes on to insert into
    // its own.
    for (auto& [key, pictures] : mShelves)
        pictures.clear();
    mCount = 0;
}

void MarkerLabels::clear()
{
    // Removes the shelves too, so no Shelf made earlier may be used afterwards.
    mShelves.clear();
    mCount = 0;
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
        // Rounds down at each line, in step with the baseline below: a spacing of 15.6 gives 15,
        // then 30 for two lines, and so an image 34 high.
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
        // Centres each line by its own width: a widest line of 40.2 makes the image 41 + 4 = 45
        // wide, and that line starts at 22.5 - 20.1 = 2.4.
        const double left = label.width() * 0.5 - metrics.horizontalAdvance(line) * 0.5;
        g.drawText(QPointF(left, baseline), line);
        baseline += std::trunc(metrics.lineSpacing());
    }
    return label;
}
