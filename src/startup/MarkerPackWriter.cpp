#include "startup/MarkerPackWriter.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "gamefiles/FacetSourceNames.h"
#include "startup/MarkerPackFile.h"
#include "startup/MarkerPackLines.h"
#include "startup/MarkerPackRewrite.h"
#include "startup/MarkerPackStream.h"
#include "startup/UserPackAddition.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamAttributes>

#include <algorithm>
#include <optional>

using namespace core::app;
using namespace core::model;
using namespace core::settings;

namespace modGlobal {
namespace {

// Logs a failure, hands it on as the writers always have, and tells the caller.
bool fail(const QString& message, QString* error)
{
    core::log::LogMessage(message);
    core::log::RaiseError(message);
    if (error)
        *error = message;
    return false;
}

// The pack file of that name in "Markers", its letters' case as the folder has it (the loader
// reads "User.xml" as the user's pack too); the name as given when no file matches.
QString packPath(const QString& fileName)
{
    return UOFiles::ChildPath(MarkerPackFile::MarkersFolder(), fileName);
}

// The texts of `marker` as its pack holds them, compared with each element's.
struct Wanted {
    explicit Wanted(const MapMarker& marker)
        : X(marker.X), Y(marker.Y), Facet(marker.Facet.value()), Icon(MarkerPackRewrite::WrittenText(marker.strIcon())),
          Name(MarkerPackRewrite::WrittenText(marker.Description)),
          Category(MarkerPackRewrite::WrittenText(marker.Identifier)), Info(marker.Info)
    {
    }
    qint64 X, Y, Facet;
    QString Icon, Name, Category, Info;
};

bool sameNumber(const QXmlStreamAttributes& element, QLatin1String name, qint64 value)
{
    return MarkerPackStream::NumberOf(element, name) == value;
}

// How closely one element stands for a marker, the better the higher.
enum class Likeness {
    None,         // some field differs
    IgnoringCase, // every field equal, a text only when letters' case is ignored
    Equal,        // every field equal, the texts in case too
    EqualWithText // and the element's text content is the marker's extra text
};

Likeness textLikeness(QStringView text, const QString& value)
{
    if (text == value)
        return Likeness::Equal;
    return text.compare(value, Qt::CaseInsensitive) == 0 ? Likeness::IgnoringCase : Likeness::None;
}

// An element stands for the marker when every field the marker was read from is equal: the
// place and facet, the icon, the name and the category. Texts equal only when letters' case
// is ignored count too, but less, so that of twins differing in case each finds its own.
Likeness likeness(const QXmlStreamAttributes& element, const QString& content, const QString& packName,
                  bool userPack, const Wanted& marker)
{
    if (!sameNumber(element, QLatin1String("X"), marker.X) || !sameNumber(element, QLatin1String("Y"), marker.Y)
        || !sameNumber(element, QLatin1String("Facet"), marker.Facet))
        return Likeness::None;
    const Likeness texts = std::min({textLikeness(element.value(QLatin1String("Icon")), marker.Icon),
                                     textLikeness(element.value(QLatin1String("Name")), marker.Name),
                                     textLikeness(MarkerPackStream::CategoryOf(element, packName, userPack),
                                                  marker.Category)});
    return texts == Likeness::Equal && content == marker.Info ? Likeness::EqualWithText : texts;
}

// A number as a pack in the program's own form holds it, when it is a plain integer (as nearly
// all are); none for any other text, which only the full reading decides.
std::optional<qint64> plainNumber(QByteArrayView raw)
{
    const bool negative = raw.startsWith('-');
    const QByteArrayView digits = negative ? raw.sliced(1) : raw;
    if (digits.isEmpty() || digits.size() > 15
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    qint64 value = 0;
    for (const char c : digits)
        value = value * 10 + (c - '0');
    return negative ? -value : value;
}

// The cheap test that passes over nearly every element of a pack in the program's own form:
// false when a number of the element is plainly not the marker's.
bool maySameNumbers(const std::vector<MarkerPackLines::RawAttribute>& element, const Wanted& marker)
{
    const auto differs = [&element](QByteArrayView name, qint64 wanted) {
        for (const auto& [attribute, value] : element) {
            if (attribute == name) {
                const std::optional<qint64> number = plainNumber(value);
                return number && *number != wanted;
            }
        }
        return wanted != 0; // a missing number reads as 0
    };
    return !differs("X", marker.X) && !differs("Y", marker.Y) && !differs("Facet", marker.Facet);
}

// The position among the root's child elements of the one that stands best for `marker` (of
// equally good ones, the last), -1 when none does; false, with `reason`, when the pack cannot
// be read.
bool bestMatch(const QString& path, const MapMarker& marker, qint64& match, QString* reason)
{
    const Wanted wanted(marker);
    const bool userPack = QFileInfo(path).fileName().compare(MarkerPackFile::UserPackName(), Qt::CaseInsensitive) == 0;
    match = -1;
    Likeness best = Likeness::None;
    const auto consider = [&](qint64 position, Likeness found) {
        if (found != Likeness::None && found >= best) {
            best = found;
            match = position;
        }
    };
    QByteArray bytes;
    if (!MarkerPackStream::ReadFile(path, bytes, reason))
        return false;
    MarkerPackLines lines;
    if (lines.Parse(bytes)) {
        const QString packName = lines.RootAttributes().value(QLatin1String("Name")).toString();
        for (qsizetype i = 0; i < lines.Count(); ++i) {
            if (maySameNumbers(lines.RawAttributes(i), wanted))
                consider(i, likeness(lines.Attributes(i), QString(), packName, userPack, wanted));
        }
        return true;
    }
    QString packName;
    qint64 position = -1;
    return MarkerPackStream::ReadElements(
        bytes, [&](const QXmlStreamAttributes& root) { packName = root.value(QLatin1String("Name")).toString(); },
        [&](const QXmlStreamAttributes& element, const QString& content) {
            consider(++position, likeness(element, content, packName, userPack, wanted));
        },
        reason);
}

// Rewrites the pack at `path` without its child element at `index`.
bool rewriteWithout(const QString& path, qint64 index, QString* reason, bool* unreadable)
{
    MarkerPackRewrite rewrite(path);
    rewrite.SkipChild(index);
    if (rewrite.Run() == MarkerPackRewrite::State::Written)
        return true;
    *reason = rewrite.Why();
    *unreadable = rewrite.failure() == MarkerPackRewrite::Failure::Reading;
    return false;
}

// The pack file `marker` was read from: the user's pack, else the file its category came
// from, else category + ".xml"; empty when that is no file directly inside "Markers".
QString sourcePack(const MapMarker& marker)
{
    if (marker.UserFile)
        return packPath(MarkerPackFile::UserPackName());
    const QString folder = QDir(MarkerPackFile::MarkersFolder()).absolutePath();
    QStringList candidates;
    if (const auto& ids = App::instance()->MarkerIDs)
        candidates << ids->value(marker.Identifier);
    if (MarkerPackFile::IsPlainCategory(marker.Identifier))
        candidates << packPath(marker.Identifier + QStringLiteral(".xml"));
    for (const QString& candidate : candidates) {
        const QFileInfo file(candidate);
        if (!candidate.isEmpty() && file.isFile() && file.absolutePath() == folder)
            return file.absoluteFilePath();
    }
    return {};
}

// Finds the element of `marker` in the pack at `path`.
bool findInPack(const QString& path, const MapMarker& marker, qint64& match, QString* error)
{
    QString reason;
    if (!bestMatch(path, marker, match, &reason))
        return fail(MarkerPackStream::LoadFailure(path, reason), error);
    if (match < 0)
        return fail(QStringLiteral("Could Not Change Marker: ") + path
                        + QStringLiteral(" holds no marker equal to the one edited"),
                    error);
    return true;
}

bool replaceInUserPack(const QString& path, const std::shared_ptr<MapMarker>& oldMarker,
                       const std::shared_ptr<MapMarker>& newMarker, QString* error)
{
    qint64 match = -1;
    if (!findInPack(path, *oldMarker, match, error))
        return false;
    UserPackAddition addition({newMarker});
    addition.Replacing(oldMarker, match);
    if (addition.Run() != UserPackAddition::State::Stored)
        return fail(addition.Problem(), error);
    return true;
}

bool moveFromOtherPack(const QString& path, const std::shared_ptr<MapMarker>& oldMarker,
                       const std::shared_ptr<MapMarker>& newMarker, QString* error)
{
    qint64 match = -1;
    if (!findInPack(path, *oldMarker, match, error))
        return false;
    if (!AddMarkersToFileNew(newMarker->Identifier, {newMarker}, error))
        return false;
    // The new marker is safe in the user's pack; a failure from here on leaves a twin, not a loss.
    App::instance()->Markers.removeOne(oldMarker);
    QString reason;
    bool unreadable = false;
    if (!rewriteWithout(path, match, &reason, &unreadable)) {
        const QString note = QStringLiteral("The changed marker was stored, but the old one stays in ") + path
                             + QStringLiteral(" (") + reason + QStringLiteral(")");
        core::log::LogMessage(note);
        if (error)
            *error = note;
    }
    return true;
}

} // namespace

bool ReplaceMarkerInFileNew(const std::shared_ptr<MapMarker>& oldMarker, const std::shared_ptr<MapMarker>& newMarker,
                            QString* error)
{
    if (!oldMarker || !newMarker)
        return fail(QStringLiteral("No marker to change."), error);
    const QString path = sourcePack(*oldMarker);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fail(QStringLiteral("Could Not Change Marker: no pack file in the Markers folder holds the category \"")
                        + oldMarker->Identifier + QStringLiteral("\""),
                    error);
    if (oldMarker->UserFile)
        return replaceInUserPack(path, oldMarker, newMarker, error);
    return moveFromOtherPack(path, oldMarker, newMarker, error);
}

bool AddMarkerToFileNew(const QString& category, const std::shared_ptr<MapMarker>& marker, QString* error)
{
    if (!marker)
        return fail(QStringLiteral("No marker to add."), error);
    return AddMarkersToFileNew(category, {marker}, error);
}

bool AddMarkersToFileNew(const QString&, const QList<std::shared_ptr<MapMarker>>& markers, QString* error)
{
    UserPackAddition addition(markers);
    if (addition.Run() != UserPackAddition::State::Stored)
        return fail(addition.Problem(), error);
    return true;
}

bool RemoveMarkerFromFileNew(const QString& category, const std::shared_ptr<MapMarker>& marker, QString* error)
{
    if (!marker)
        return fail(QStringLiteral("No marker to remove."), error);
    if (!marker->UserFile && !MarkerPackFile::IsPlainCategory(category))
        return fail(QStringLiteral("Could Not Remove Marker from XML File: the category \"") + category
                        + QStringLiteral("\" names no file in the Markers folder"),
                    error);
    const QString path =
        packPath(marker->UserFile ? MarkerPackFile::UserPackName() : category + QStringLiteral(".xml"));
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return fail(QStringLiteral("Could Not Remove Marker from XML File: ") + path + QStringLiteral(" (no such file)"),
                    error);

    qint64 match = -1;
    QString reason;
    if (!bestMatch(path, *marker, match, &reason))
        return fail(MarkerPackStream::LoadFailure(path, reason), error);
    // The map keeps what the file keeps: a marker whose element is not found would be back at
    // the next start.
    if (match < 0)
        return fail(QStringLiteral("Could Not Remove Marker from XML File: ") + path
                        + QStringLiteral(" holds no marker equal to the one deleted"),
                    error);
    bool unreadable = false;
    if (!rewriteWithout(path, match, &reason, &unreadable))
        return fail(unreadable ? MarkerPackStream::LoadFailure(path, reason)
                               : QStringLiteral("Could Not Remove Marker from XML File: ") + path
                                     + QStringLiteral(" (") + reason + QStringLiteral(")"),
                    error);
    // Only once the file no longer holds it, so that map and file stay in step.
    App::instance()->Markers.removeOne(marker);
    return true;
}

} // namespace modGlobal
