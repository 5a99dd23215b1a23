#pragma once

#include "platform/Installers.h"

#include <openssl/types.h>

#include <memory>
#include <string>

namespace platform {

/// Checks a downloaded installer's Authenticode signature with libcrypto: the PKCS#7 SignedData
/// of the executable's certificate table, the image digest it signs and the chain from its
/// signer to the pinned publisher certificate. Never starts anything: this system does not
/// run Windows installers.
class AuthenticodeInstallers final : public Installers {
public:
    /// `publisherPem` is the publisher's certificate (PEM) that a valid signature must chain
    /// to; empty or unreadable, no signature is valid.
    explicit AuthenticodeInstallers(const std::string& publisherPem);
    ~AuthenticodeInstallers() override;

    /// The publisher certificate the build names (CMake setting CORVANDEL_INSTALLER_PUBLISHER);
    /// empty when it names none.
    static std::string buildPublisherPem();

    Verdict verify(const std::string& nativePath) override;
    /// Always NotHere.
    LaunchResult launch(const std::string& nativePath) override;

private:
    struct X509Free {
        void operator()(X509* certificate) const;
    };
    std::unique_ptr<X509, X509Free> mPublisher;
};

} // namespace platform
