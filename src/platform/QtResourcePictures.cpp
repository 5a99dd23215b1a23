/*
 * Reads picture files by plain name from a folder beside the executable, singly or as the largest
 * of a list.
 */
#include "platform/ResourcePictures.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <QImageReader>

namespace platform {
namespace {

// The pictures lie in the folder "pictures" beside the executable, where the build draws them.
class QtResourcePictures final : public ResourcePictures {
public:
    QImage read(const QString& fileName) override
    {
        // A name with a separator could lead to another folder, so it gives a null image, as an
        // empty name does.
        if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
            return {};
        QImageReader reader(folder().filePath(fileName));
        return reader.read();
    }

    QImage readList(const QStringList& fileNames) override
    {
        QImage best;
        for (const QString& name : fileNames) {
            const QImage picture = read(name);
            // A null image has no area, so it never wins; of equal areas the earlier name stays.
            if (picture.width() * picture.height() > best.width() * best.height())
                best = picture;
        }
        return best;
    }

private:
    static QDir folder()
    {
        // Without an application object the folder is relative to the current directory.
        const QString base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
        return QDir(QDir(base).filePath(QStringLiteral("pictures")));
    }
};

} // namespace

template <>
std::unique_ptr<ResourcePictures> makeDefaultService<ResourcePictures>()
{
    return std::make_unique<QtResourcePictures>();
}

} // namespace platform
