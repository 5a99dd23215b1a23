#pragma once

#include <string>

namespace platform {

/// A downloaded installer: whether its code signature holds and names the build's publisher,
/// and starting it with administrator rights.
class Installers {
public:
    enum class Verdict {
        Valid,          ///< signed, the signature holds and chains to the build's publisher
        Unsigned,       ///< the file carries no signature
        Invalid,        ///< a signature that does not hold (altered file, broken chain, no code file)
        OtherPublisher, ///< a signature that holds but names another publisher
    };
    enum class LaunchResult {
        Started,  ///< the installer runs
        Declined, ///< the user refused the consent prompt
        Failed,   ///< the system could not start it
        NotHere,  ///< this system does not start installers
    };

    virtual ~Installers() = default;
    /// Checks the signature of the file at `nativePath`.
    virtual Verdict verify(const std::string& nativePath) = 0;
    /// Starts the file at `nativePath` with administrator rights.
    virtual LaunchResult launch(const std::string& nativePath) = 0;
};

} // namespace platform
