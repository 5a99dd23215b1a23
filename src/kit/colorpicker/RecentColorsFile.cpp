/*
 * Reads, tidies and encodes the list of recent colours kept in the user's data folder. Read only
 * splits the text, so its lines may hold empties and repeats; RemoveNil and KillDupesRecent take
 * those out. Encode drops repeats on its own as well, but neither empties nor a surplus over the
 * maximum.
 */
#include "kit/colorpicker/RecentColorsFile.h"

#include "kit/colors/VexlinColors.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>

using namespace core::settings;

namespace RecentColorsFile {

QString FilePath()
{
    const QString folder = QString::fromStdString(platform::service<platform::SpecialFolders>().applicationData());
    if (folder.isEmpty())
        return QString();
    return QDir(folder).filePath(QStringLiteral("VexlinColors.sav"));
}

Loaded Read(const QString& path)
{
    Loaded loaded;
    // A missing file is an ordinary empty list, while one that fails to open, read or decode is
    // marked damaged.
    if (path.isEmpty() || !QFile::exists(path))
        return loaded;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        loaded.damaged = true;
        return loaded;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        loaded.damaged = true;
        return loaded;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError()) {
        loaded.damaged = true;
        return loaded;
    }
    if (text.isEmpty())
        return loaded;
    // CR LF is tried first, so the pair counts as one break. A file ending in a break yields a
    // last empty line.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    loaded.lines = text.split(lineEnd);
    return loaded;
}

void RemoveNil(QStringList& colours)
{
    colours.removeAll(QString());
}

void KillDupesRecent(QStringList& colours)
{
    QSet<QString> seen;
    for (int i = 0; i < colours.size();) {
        const QString key = colours[i].toUpper();
        if (seen.contains(key)) {
            // The index stays, because the next entry has moved into this place.
            colours.removeAt(i);
        } else {
            seen.insert(key);
            ++i;
        }
    }
    while (colours.size() > kMaximum)
        colours.removeLast();
}

bool isBelow(const QStringList& colours, int count, const QString& text)
{
    for (int i = 0; i < count && i < colours.size(); ++i) {
        if (colours[i].compare(text, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QByteArray Encode(const QStringList& colours)
{
    QByteArray content;
    for (int i = 0; i < colours.size(); ++i) {
        // Only the entries before i are searched, so "#AA0000", "#aa0000" writes just the first.
        if (!isBelow(colours, i, colours[i]))
            content += colours[i].toUtf8() + "\r\n";
    }
    return content;
}

Colour HexToRGB(const QString& text)
{
    auto piece = [&text](int start) {
        if (start + 2 > text.size())
            return 0;
        return std::max(VexlinColors::hexPair(text[start].unicode(), text[start + 1].unicode()), 0);
    };
    // The size is counted in bytes, so 8 characters with a non-ASCII one can pass; piece(7) checks
    // the length in characters itself and then gives 0.
    const int alpha = text.toUtf8().size() >= 9 ? piece(7) : 0;
    return Colour(piece(1), piece(3), piece(5), alpha);
}

} // namespace RecentColorsFile
