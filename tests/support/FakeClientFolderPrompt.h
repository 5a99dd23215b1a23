#pragma once

#include "gamefiles/ClientFolderPrompt.h"

#include <functional>

// The client-folder question answered by the test: by default nobody gives a folder.
class FakeClientFolderPrompt final : public ClientFolderPrompt {
public:
    explicit FakeClientFolderPrompt(std::function<bool()> answer = [] { return false; }) : mAnswer(std::move(answer)) {}
    bool Ask() override { return mAnswer(); }

private:
    std::function<bool()> mAnswer;
};
