#include "platform/DesktopServices.h"
#include "platform/Services.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace platform {
namespace {

// The desktop's own handler of folders (xdg-open) brings its window to the front itself.
class QtDesktopServices final : public DesktopServices {
public:
    bool openFolder(const std::string& nativePath) override
    {
        const QString path = QDir::fromNativeSeparators(QString::fromStdString(nativePath));
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    bool openUrl(const std::string& url) override
    {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    }
};

} // namespace

template <>
std::unique_ptr<DesktopServices> makeDefaultService<DesktopServices>()
{
    return std::make_unique<QtDesktopServices>();
}

} // namespace platform
