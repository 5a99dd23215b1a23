#include "platform/Elevation.h"
#include "platform/Services.h"

#include <QProcess>
#include <QString>

namespace platform {
namespace {

constexpr std::int64_t kStarted = 42;
constexpr std::int64_t kFileNotFound = 2;

// There is no elevation step on this machine: the user counts as elevated, so the start never
// asks to relaunch. Should it be asked, the program starts as an ordinary process, without a
// shell; the parameter text is split by the same quoting rules as a command line.
class QtElevation final : public Elevation {
public:
    bool isUserAnAdmin() const override { return true; }

    std::int64_t runElevated(const std::string& program, const std::string& parameters) override
    {
        const QStringList arguments = QProcess::splitCommand(QString::fromStdString(parameters));
        if (!QProcess::startDetached(QString::fromStdString(program), arguments))
            return kFileNotFound;
        return kStarted;
    }
};

} // namespace

template <>
std::unique_ptr<Elevation> makeDefaultService<Elevation>()
{
    return std::make_unique<QtElevation>();
}

} // namespace platform
