#include "core/model/MapMarker.h"

#include "core/app/RuntimeException.h"
#include "core/model/MarkerFacet.h"
#include "core/model/MarkerIcon.h"
#include "core/settings/ValueText.h"

#include <QStringList>

using namespace core::app;

namespace core::model {

MapMarker::MapMarker(qint64 x, qint64 y, MarkerFacet facet, const QString& icon, const QString& description,
                     const QString& identifier, const MarkerIconList& icons)
    : Description(description), Facet(facet), Identifier(identifier), X(x), Y(y), mstrIcon(icon)
{
    GetIcon(icons);
}

MapMarker::MapMarker(const QString& line, const MarkerIconList& icons)
{
    if (line.contains(QLatin1Char('\t')))
        readTabLine(line, icons);
    else
        readLegacyLine(line, icons);
}

// icon, x, y, facet, description, identifier; fields taken exactly as they stand, any after
// the sixth ignored.
void MapMarker::readTabLine(const QString& line, const MarkerIconList& icons)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 6)
        throw OutOfBoundsException(QStringLiteral("A marker line needs six fields; this one has ")
                                   + QString::number(fields.size()) + QStringLiteral("."));
    setStrIcon(fields.at(0), icons);
    X = core::settings::ValInteger(fields.at(1));
    Y = core::settings::ValInteger(fields.at(2));
    Facet = MarkerFacet(core::settings::ValInteger(fields.at(3)));
    Description = fields.at(4);
    Identifier = fields.at(5);
}

// "+icon: x y facet description with blanks": single blanks separate the first four tokens,
// the icon name stands between one character on each side, and the rest is the description.
// Older files name icons with blanks ("-point of interest: 1967 946 0 North Gate"): when the
// first token does not end with ":", the name runs to the first ": ". A line without numbers
// where x, y and the facet belong is no marker.
void MapMarker::readLegacyLine(const QString& line, const MarkerIconList& icons)
{
    const qsizetype firstBlank = line.indexOf(QLatin1Char(' '));
    const QString first = firstBlank < 0 ? line : line.left(firstBlank);
    const qsizetype nameEnd = line.indexOf(QLatin1String(": "));
    QString icon;
    QString rest;
    if (!first.endsWith(QLatin1Char(':')) && nameEnd > 0) {
        icon = line.mid(1, nameEnd - 1);
        rest = line.mid(nameEnd + 2);
    } else {
        icon = first.size() > 2 ? first.mid(1, first.size() - 2) : QString();
        rest = firstBlank < 0 ? QString() : line.mid(firstBlank + 1);
    }

    QString numbers[3];
    qsizetype start = 0;
    int blanks = 0;
    for (; blanks < 3; ++blanks) {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '), start);
        if (blank < 0) {
            numbers[blanks] = rest.mid(start);
            break;
        }
        numbers[blanks] = rest.mid(start, blank - start);
        start = blank + 1;
    }
    for (const QString& number : numbers)
        if (!core::settings::StartsWithNumber(number))
            throw InvalidArgumentException(QStringLiteral("A marker line needs numbers for x, y and the facet."));
    setStrIcon(icon, icons);
    X = core::settings::ValInteger(numbers[0]);
    Y = core::settings::ValInteger(numbers[1]);
    Facet = MarkerFacet(core::settings::ValInteger(numbers[2]));
    Description = blanks == 3 ? rest.mid(start) : QString();
}

QString MapMarker::FacetName() const
{
    return Facet.Name();
}

void MapMarker::setStrIcon(const QString& name, const MarkerIconList& icons)
{
    mstrIcon = name;
    GetIcon(icons);
}

void MapMarker::GetIcon(const MarkerIconList& icons)
{
    // The whole list, always: of several icons with one name the last one wins. Names equal
    // without regard to case have equal lengths, which is the cheap test of the two.
    for (const auto& icon : icons) {
        if (icon && icon->Name.size() == mstrIcon.size() && icon->Name.compare(mstrIcon, Qt::CaseInsensitive) == 0)
            Icon = icon->Image;
    }
}

} // namespace core::model
