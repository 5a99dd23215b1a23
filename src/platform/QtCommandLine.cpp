#include "platform/CommandLine.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QStringList>

namespace platform {
namespace {

// Qt has taken its own options out of the list by the time anybody asks.
class QtCommandLine final : public CommandLine {
public:
    std::vector<std::string> arguments() const override
    {
        std::vector<std::string> result;
        const QStringList all = QCoreApplication::arguments();
        for (qsizetype i = 1; i < all.size(); ++i)
            result.push_back(all.at(i).toStdString());
        return result;
    }
};

} // namespace

template <>
std::unique_ptr<CommandLine> makeDefaultService<CommandLine>()
{
    return std::make_unique<QtCommandLine>();
}

} // namespace platform
