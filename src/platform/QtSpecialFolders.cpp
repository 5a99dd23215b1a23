#include "platform/Services.h"
#include "platform/SpecialFolders.h"
#include "platform/WinePrefix.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {
namespace {

std::string location(QStandardPaths::StandardLocation which)
{
    return QDir::toNativeSeparators(QStandardPaths::writableLocation(which)).toStdString();
}

// The XDG folders; they follow HOME and the XDG_* variables, which is how the demo profile
// gets a home of its own.
class QtSpecialFolders final : public SpecialFolders {
public:
    std::string documents() const override { return location(QStandardPaths::DocumentsLocation); }
    std::string preferences() const override { return location(QStandardPaths::GenericConfigLocation); }
    std::string applicationData() const override { return location(QStandardPaths::GenericDataLocation); }
    std::string temporary() const override { return location(QStandardPaths::TempLocation); }
    std::string desktop() const override { return location(QStandardPaths::DesktopLocation); }
    // The game clients are installed in the Wine prefix, so programs live in its Program Files.
    std::string applications() const override
    {
        return QDir::toNativeSeparators(WinePrefix::programFiles()).toStdString();
    }
};

} // namespace

template <>
std::unique_ptr<SpecialFolders> makeDefaultService<SpecialFolders>()
{
    return std::make_unique<QtSpecialFolders>();
}

} // namespace platform
