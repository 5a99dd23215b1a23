#pragma once

#include "core/app/App.h"
#include "core/links/LinkActions.h"
#include "groupserver/records/ServerInfo.h"

#include <QStringList>

// The user and the network list file: answers scripted, questions and messages recorded,
// the file a list in memory.
class FakeLinkActions final : public core::links::LinkActions {
public:
    bool askYesNo(const QString& question) override
    {
        questions << question;
        return answer;
    }
    void tell(const QString& message) override { messages << message; }
    QList<std::shared_ptr<ServerInfo>> loadNetworks() override
    {
        QList<std::shared_ptr<ServerInfo>> copy;
        for (const ServerInfo& n : file)
            copy << std::make_shared<ServerInfo>(n);
        return copy;
    }
    void saveNetworks() override
    {
        file.clear();
        for (const auto& n : core::app::App::instance()->Networks)
            file << *n;
    }

    bool answer = true;
    QStringList questions, messages;
    QList<ServerInfo> file;
};
