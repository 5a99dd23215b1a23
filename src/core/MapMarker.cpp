#include "core/MapMarker.h"

#include "core/App.h"
#include "core/MarkerFacet.h"
#include "core/MarkerIcon.h"
#include "core/RuntimeException.h"
#include "core/modGlobal.h"

#include <QStringList>

MapMarker::MapMarker(qint64 x, qint64 y, qint64 facet, const QString& icon, const QString& description,
                     const QString& identifier)
    : Description(description), Facet(facet), Identifier(identifier), X(x), Y(y), mstrIcon(icon)
{
    GetIcon();
}

MapMarker::MapMarker(const QString& line)
{
    if (line.contains(QLatin1Char('\t')))
        readTabLine(line);
    else
        readLegacyLine(line);
}

// icon, x, y, facet, description, identifier; fields taken exactly as they stand, any after
// the sixth ignored.
void MapMarker::readTabLine(const QString& line)
{
    const QStringList fields = line.split(QLatin1Char('\t'));
    if (fields.size() < 6)
        throw OutOfBoundsException(QStringLiteral("A marker line needs six fields; this one has ")
                                   + QString::number(fields.size()) + QStringLiteral("."));
    setStrIcon(fields.at(0));
    X = modGlobal::ValInteger(fields.at(1));
    Y = modGlobal::ValInteger(fields.at(2));
    Facet = modGlobal::ValInteger(fields.at(3));
    Description = fields.at(4);
    Identifier = fields.at(5);
}

// "+icon: x y facet description with blanks": single blanks separate the first four tokens,
// the icon name stands between one character on each side, and the rest is the description.
// Older files name icons with blanks ("-point of interest: 1967 946 0 North Gate"): when the
// first token does not end with ":", the name runs to the first ": ". A line without numbers
// where x, y and the facet belong is no marker.
void MapMarker::readLegacyLine(const QString& line)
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
        if (!modGlobal::StartsWithNumber(number))
            throw InvalidArgumentException(QStringLiteral("A marker line needs numbers for x, y and the facet."));
    setStrIcon(icon);
    X = modGlobal::ValInteger(numbers[0]);
    Y = modGlobal::ValInteger(numbers[1]);
    Facet = modGlobal::ValInteger(numbers[2]);
    Description = blanks == 3 ? rest.mid(start) : QString();
}

QString MapMarker::FacetName() const
{
    return MarkerFacet::Name(Facet);
}

void MapMarker::setStrIcon(const QString& name)
{
    mstrIcon = name;
    GetIcon();
}

void MapMarker::GetIcon()
{
    const App* app = App::instance();
    if (!app)
        return;
    // The whole list, always: of several icons with one name the last one wins. Names equal
    // without regard to case have equal lengths, which is the cheap test of the two.
    for (const auto& icon : app->Icons) {
        if (icon && icon->Name.size() == mstrIcon.size() && icon->Name.compare(mstrIcon, Qt::CaseInsensitive) == 0)
            Icon = icon->Image;
    }
}
