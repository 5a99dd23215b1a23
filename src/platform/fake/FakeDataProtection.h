#pragma once

#include "platform/DataProtection.h"

#include <atomic>
#include <string>

namespace platform {

/// Protection that a test scripts: blocks carry the user's name, so a block made for one user
/// does not open for another; the content is scrambled so that it never stands in the clear.
class FakeDataProtection final : public DataProtection {
public:
    std::optional<std::string> protect(const std::string& plain) override
    {
        if (unavailable)
            return std::nullopt;
        return header() + scramble(plain);
    }

    std::optional<std::string> unprotect(const std::string& block) override
    {
        const std::string head = header();
        if (block.compare(0, head.size(), head) != 0)
            return std::nullopt;
        return scramble(block.substr(head.size()));
    }

    std::string user = "tester";
    std::atomic<bool> unavailable{false};

private:
    std::string header() const { return "FAKEDP1:" + user + ":"; }
    static std::string scramble(std::string bytes)
    {
        for (char& c : bytes)
            c = char(c ^ 0x5a);
        return bytes;
    }
};

} // namespace platform
