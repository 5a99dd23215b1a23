/*
 * Turns markers into tab-separated UTF-8 text, a first line holding 4 and then one line per
 * marker, and saves it through SafeFile.
 */
#include "markers/MarkerExportFile.h"

#include "core/model/MapMarker.h"
#include "core/settings/SafeFile.h"

namespace MarkerExportFile {

namespace {

const QLatin1Char kTab('\t');
const QLatin1String kLineEnd("\r\n");

// A tab or line break inside a field would start a new column or row, so each becomes one space;
// the marker keeps its text, as this works on a copy.
QString oneLine(QString field)
{
    for (QChar& c : field)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return field;
}

} // namespace

QString Line(const core::model::MapMarker& marker)
{
    QString line;
    line.reserve(64 + marker.Description.size());
    // The order of the columns is part of the format: icon, X, Y, facet, description, identifier.
    line += oneLine(marker.strIcon());
    line += kTab;
    line += QString::number(marker.X);
    line += kTab;
    line += QString::number(marker.Y);
    line += kTab;
    line += QString::number(marker.Facet.value());
    line += kTab;
    line += oneLine(marker.Description);
    line += kTab;
    line += oneLine(marker.Identifier);
    return line;
}

QByteArray Text(const QList<std::shared_ptr<core::model::MapMarker>>& markers)
{
    QString text = QStringLiteral("4") + kLineEnd;
    for (const auto& marker : markers) {
        // Null entries leave no blank line; an empty list gives the first line alone.
        if (!marker)
            continue;
        text += Line(*marker);
        text += kLineEnd;
    }
    return text.toUtf8(); // no byte-order mark
}

bool Write(const QString& path, const QList<std::shared_ptr<core::model::MapMarker>>& markers, QString* error)
{
    return core::settings::SafeFile::write(path, Text(markers), error);
}

} // namespace MarkerExportFile
