/*
 * Tells the program where its executable lies and which system it runs on, both asked of Qt at
 * each call.
 */
#include "platform/Services.h"
#include "platform/SystemInfo.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSysInfo>

namespace platform {
namespace {

class QtSystemInfo final : public SystemInfo {
public:
    std::string executablePath() const override
    {
        // Qt knows the path only once the application object exists; before that the answer is
        // empty.
        if (!QCoreApplication::instance())
            return {};
        return QDir::toNativeSeparators(QCoreApplication::applicationFilePath()).toStdString();
    }

    // The kernel version stands in for Windows' major, minor and build numbers.
    OsVersion osVersion() const override
    {
        OsVersion v;
        v.name = QSysInfo::prettyProductName().toStdString();
        // Only the leading numbers count: "6.8.0-45-generic" gives 6, 8 and 0. A missing part is
        // captured as empty text, which toInt makes 0.
        const auto match = QRegularExpression(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"))
                               .match(QSysInfo::kernelVersion());
        if (match.hasMatch()) {
            v.major = match.captured(1).toInt();
            v.minor = match.captured(2).toInt();
            v.build = match.captured(3).toInt();
        }
        return v;
    }
};

} // namespace

template <>
std::unique_ptr<SystemInfo> makeDefaultService<SystemInfo>()
{
    return std::make_unique<QtSystemInfo>();
}

} // namespace platform
