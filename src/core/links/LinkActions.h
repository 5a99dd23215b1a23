#pragma once

#include <QList>
#include <QString>

#include <memory>

class ServerInfo;

namespace core::links {

// What handling a start-up or hand-over link asks of the rest of the program: a question and
// a message for the user, and the network list file. Reached through platform::service so
// that tests can stand in for the user and the file.
class LinkActions {
public:
    virtual ~LinkActions() = default;
    /// Asks the user modally, No being the default answer; true for Yes.
    virtual bool askYesNo(const QString& question) = 0;
    /// Tells the user modally.
    virtual void tell(const QString& message) = 0;
    /// The networks of the network list file, in file order.
    virtual QList<std::shared_ptr<ServerInfo>> loadNetworks() = 0;
    /// Writes App's Networks as the network list file.
    virtual void saveNetworks() = 0;
};

} // namespace core::links
