#pragma once

// The start-up check's question for the game client's folder when none is found: on this
// machine modFacets::AskForClientFolder; tests answer it themselves. Reached through
// platform::service.
class ClientFolderPrompt {
public:
    virtual ~ClientFolderPrompt() = default;
    /// Asks for the folder; true when one was chosen and kept.
    virtual bool Ask() = 0;
};
