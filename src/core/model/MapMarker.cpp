#include "core/model/MapMarker.h"

#include "core/model/MarkerFacet.h"
#include "core/model/MarkerIcon.h"
#include "core/app/RuntimeException.h"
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
void MapMarker::readLegacyLine(const QString& line, const MarkerIconList& icons)
{
    QString tokens[4];
    int start = 0;
    int blanks = 0;
    for (; blanks < 4; ++blanks) {
        const int blank = int(line.indexOf(QLatin1Char(' '), start));
        if (blank < 0) {
            tokens[blanks] = line.mid(start);
            break;
        }
        tokens[blanks] = line.mid(start, blank - start);
        start = blank + 1;
    }
    const QString& icon = tokens[0];
    setStrIcon(icon.size() > 2 ? icon.mid(1, icon.size() - 2) : QString(), icons);
    X = core::settings::ValInteger(tokens[1]);
    Y = core::settings::ValInteger(tokens[2]);
    Facet = MarkerFacet(core::settings::ValInteger(tokens[3]));
    Description = blanks == 4 ? line.mid(start) : QString();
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
