/*
 * Translates Windows paths into paths inside a Wine prefix, whose root comes from the environment
 * or the home folder. The drive letter picks the starting folder, then the remaining parts are
 * resolved one by one against the disk, since each lookup needs the folder found before it.
 * Nothing is created, and the result need not exist.
 */
#include "platform/WinePrefix.h"

#include <QDir>
#include <QRegularExpression>

namespace platform::WinePrefix {
namespace {

// The entry of `folder` named `part`, or one whose name differs only in letter case.
QString matchingEntry(const QString& folder, const QString& part)
{
    const QDir dir(folder);
    // An exact name wins, which matters where a folder holds both "Data" and "data".
    if (dir.exists(part))
        return part;
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(part, Qt::CaseInsensitive) == 0)
            return entry;
    }
    // Without a match the caller's spelling stands, so a path that does not exist yet can still be
    // translated.
    return part;
}

} // namespace

QString root()
{
    const QString fromEnvironment = qEnvironmentVariable("WINEPREFIX");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    return QDir(QDir::homePath()).filePath(QStringLiteral(".wine"));
}

QString toNativePath(const QString& path, const QString& prefixRoot)
{
    if (path.isEmpty() || path.contains(QChar(0)))
        return {};
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    // After the colon comes a separator or the end: "C:" passes, while the drive-relative "C:foo"
    // is rejected.
    static const QRegularExpression drivePath(QStringLiteral("^([A-Za-z]):(?:[\\\\/](.*))?$"));
    const auto match = drivePath.match(path);
    if (!match.hasMatch() || prefixRoot.isEmpty())
        return {};
    const QChar letter = match.captured(1).at(0).toLower();
    QString native = letter == QLatin1Char('c')
        ? QDir(prefixRoot).filePath(QStringLiteral("drive_c"))
        : QDir(prefixRoot).filePath(QStringLiteral("dosdevices/") + letter + QLatin1Char(':'));
    const QStringList parts = match.captured(2).split(QRegularExpression(QStringLiteral("[\\\\/]+")), Qt::SkipEmptyParts);
    // As on Windows, ".." at the root of a drive stays there.
    QStringList resolved;
    for (const QString& part : parts) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (!resolved.isEmpty())
                resolved.removeLast();
            continue;
        }
        const QString folder = resolved.isEmpty() ? native : QDir(native).filePath(resolved.join(QLatin1Char('/')));
        resolved << matchingEntry(folder, part);
    }
    if (!resolved.isEmpty())
        native = QDir(native).filePath(resolved.join(QLatin1Char('/')));
    return QDir::cleanPath(native);
}

QString programFiles()
{
    return toNativePath(QStringLiteral("C:\\Program Files"), root());
}

} // namespace platform::WinePrefix
