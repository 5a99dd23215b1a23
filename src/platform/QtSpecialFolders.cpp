#include "platform/Services.h"
#include "platform/SpecialFolders.h"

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
    std::string applications() const override { return location(QStandardPaths::ApplicationsLocation); }
};

} // namespace

template <>
std::unique_ptr<SpecialFolders> makeDefaultService<SpecialFolders>()
{
    return std::make_unique<QtSpecialFolders>();
}

} // namespace platform
