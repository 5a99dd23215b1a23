/*
 * Builds the native path of the folder for marker packs and tests a category for characters that a
 * plain file name there must not hold.
 */
#include "startup/MarkerPackFile.h"

#include "core/app/App.h"

#include <QDir>

using namespace core::app;

namespace MarkerPackFile {

QString UserPackName()
{
    return QStringLiteral("user.xml");
}

QString MarkersFolder()
{
    const App* app = App::instance();
    const QString resource = app ? app->fResource() : QString();
    if (resource.isEmpty())
        return {};
    return QDir::toNativeSeparators(QDir(QDir::fromNativeSeparators(resource)).filePath(QStringLiteral("Markers")));
}

bool IsPlainCategory(const QString& category)
{
    // ".." is looked for anywhere in the text, so "a..b" is refused too; an empty category passes.
    if (category.contains(QLatin1Char('/')) || category.contains(QLatin1Char('\\'))
        || category.contains(QLatin1Char(':')) || category.contains(QLatin1String("..")))
        return false;
    for (const QChar c : category) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    }
    return true;
}

} // namespace MarkerPackFile
