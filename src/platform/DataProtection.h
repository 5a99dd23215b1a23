#pragma once

#include <optional>
#include <string>

namespace platform {

/// Protection of small secrets (network passwords) for the current user: a protected block can
/// be opened again only by the same user on the same machine. Bytes travel as std::string.
class DataProtection {
public:
    virtual ~DataProtection() = default;
    /// The protected block for `plain`; nothing when protection is not available (the user's key
    /// can be neither read nor made).
    virtual std::optional<std::string> protect(const std::string& plain) = 0;
    /// The content of a block that `protect` made for this user; nothing for any other bytes
    /// (a block of another user or machine, a damaged block, unprotected text).
    virtual std::optional<std::string> unprotect(const std::string& block) = 0;
};

} // namespace platform
