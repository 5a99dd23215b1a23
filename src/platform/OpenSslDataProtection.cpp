/*
 * Seals a string into a block and opens it again, with a key that lives in a file in the user's
 * preferences folder. Both directions ask userKey for a copy of the key, run OpenSSL on that copy
 * and wipe it after the cipher calls. userKey keeps the last key loaded and its path, and turns to
 * loadKey when the path differs; loadKey reads the file, or has createKey make a new one. That
 * cached pair is the state calls share, and userKey touches it under the mutex. Failures come back
 * as an empty optional, without a reason.
 */
#include "platform/DataProtection.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr char kMagic[] = {'C', 'V', 'D', 'P', 1}; // marker and format version of a block
constexpr std::size_t kMagicSize = sizeof(kMagic);
// The sizes fix the offsets at which unprotect cuts a block apart, so changing one makes blocks
// already stored unreadable.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;
constexpr std::size_t kKeySize = 32;
constexpr char kKeyFileName[] = "Corvandel Protection.key";

using Key = std::array<unsigned char, kKeySize>;

// Frees the context on every way out of a scope. Must not be copied: both copies would free the
// same pointer. The allocation can fail, so users test ctx first.
struct CipherContext {
    CipherContext() : ctx(EVP_CIPHER_CTX_new()) {}
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    EVP_CIPHER_CTX* ctx;
};

const unsigned char* bytes(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Reads exactly one key from `path`; false when the file is missing or holds anything else.
bool readKey(const std::string& path, Key& key, bool& exists)
{
    // O_NOFOLLOW refuses a symbolic link in the key's place. That error is not ENOENT, so the link
    // counts as existing and loadKey moves it aside.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    exists = fd >= 0 || errno != ENOENT;
    if (fd < 0)
        return false;
    // The one byte of room beyond a key exposes files that are too long: a 40-byte file fills all
    // 33 bytes, and 33 is not 32, so it is refused.
    unsigned char buffer[kKeySize + 1];
    std::size_t total = 0;
    while (total < sizeof(buffer)) {
        const ssize_t n = ::read(fd, buffer + total, sizeof(buffer) - total);
        if (n <= 0)
            break;
        total += std::size_t(n);
    }
    struct stat info {};
    // Any group or other permission bit triggers the repair: 0644 & 077 leaves 044, so the mode is
    // set back to 0600.
    if (::fstat(fd, &info) == 0 && (info.st_mode & 077) != 0)
        ::fchmod(fd, S_IRUSR | S_IWUSR); // the key is the user's alone
    ::close(fd);
    const bool ok = total == kKeySize;
    if (ok)
        std::copy(buffer, buffer + kKeySize, key.begin());
    OPENSSL_cleanse(buffer, sizeof(buffer));
    return ok;
}

// Writes a new random key readable by the user only. When another instance made one at the
// same moment, theirs wins and is read instead.
bool createKey(const std::string& path, Key& key)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    if (RAND_bytes(key.data(), int(key.size())) != 1)
        return false;
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data()); // mode 0600
    if (fd < 0)
        return false;
    // The data reaches the disk before link gives it its final name, so no other instance can read
    // a half-written key there.
    const bool written = ::write(fd, key.data(), key.size()) == ssize_t(key.size()) && ::fsync(fd) == 0;
    ::close(fd);
    // link fails when the path exists, where rename would replace it and lose a key that may
    // already have sealed blocks.
    bool ok = written && ::link(temporary.c_str(), path.c_str()) == 0;
    // errno must be read before unlink, which may overwrite it.
    const bool lostRace = written && !ok && errno == EEXIST;
    ::unlink(temporary.c_str());
    if (lostRace) {
        bool exists = false;
        ok = readKey(path, key, exists);
    }
    return ok;
}

// AES-256-GCM under a random key kept in the user's configuration folder with mode 0600.
// A block is the magic, a fresh nonce, the cipher text and the tag; the magic and the version
// are authenticated too.
class OpenSslDataProtection final : public DataProtection {
public:
    ~OpenSslDataProtection() override { OPENSSL_cleanse(mKey.data(), mKey.size()); }

    std::optional<std::string> protect(const std::string& plain) override
    {
        Key key;
        if (!userKey(key))
            return std::nullopt;
        // A block is 33 bytes longer than its plain text: 10 bytes give 5 + 12 + 10 + 16 = 43.
        std::string block(kMagic, kMagicSize);
        std::string nonce(kNonceSize, '\0');
        // GCM must not use a nonce twice under one key, so each call draws a new one and gives up
        // when the generator fails.
        if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), int(kNonceSize)) != 1)
            return std::nullopt;
        block += nonce;
        std::string cipher(plain.size() + 16, '\0');
        std::string tag(kTagSize, '\0');
        CipherContext c;
        int length = 0;
        int finalLength = 0;
        // The order matters: the cipher is chosen first, then the nonce length, then key and
        // nonce. The update without an output buffer only authenticates the magic; the next update
        // overwrites its length, so the sum below counts cipher text alone. The tag exists only
        // after the final call.
        const bool ok = c.ctx && EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
            && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonceSize), nullptr) == 1
            && EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, key.data(), bytes(nonce)) == 1
            && EVP_EncryptUpdate(c.ctx, nullptr, &length, bytes(block), int(kMagicSize)) == 1
            && EVP_EncryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(cipher.data()), &length, bytes(plain),
                                 int(plain.size())) == 1
            && EVP_EncryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(cipher.data()) + length, &finalLength) == 1
            && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, int(kTagSize), tag.data()) == 1;
        OPENSSL_cleanse(key.data(), key.size());
        if (!ok)
            return std::nullopt;
        cipher.resize(std::size_t(length + finalLength));
        return block + cipher + tag;
    }

    std::optional<std::string> unprotect(const std::string& block) override
    {
        // 33 bytes is the block of an empty plain text, the shortest there is. The comparison
        // includes the version byte, so a block of another version is refused before the key is
        // needed.
        if (block.size() < kMagicSize + kNonceSize + kTagSize || block.compare(0, kMagicSize, kMagic, kMagicSize) != 0)
            return std::nullopt;
        Key key;
        if (!userKey(key))
            return std::nullopt;
        const std::string nonce = block.substr(kMagicSize, kNonceSize);
        // In a 43-byte block the cipher text starts at 17 and is 43 - 5 - 12 - 16 = 10 bytes long.
        const std::string cipher = block.substr(kMagicSize + kNonceSize, block.size() - kMagicSize - kNonceSize - kTagSize);
        std::string tag = block.substr(block.size() - kTagSize);
        std::string plain(cipher.size() + 16, '\0');
        CipherContext c;
        int length = 0;
        int finalLength = 0;
        // The tag has to be set before the final call, which compares it. Until that call
        // succeeds, the decrypted bytes are unverified and must not be handed out.
        const bool ok = c.ctx && EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1
            && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, int(kNonceSize), nullptr) == 1
            && EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, key.data(), bytes(nonce)) == 1
            && EVP_DecryptUpdate(c.ctx, nullptr, &length, bytes(block), int(kMagicSize)) == 1
            && EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &length, bytes(cipher),
                                 int(cipher.size())) == 1
            && EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, int(kTagSize), tag.data()) == 1
            && EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + length, &finalLength) == 1;
        OPENSSL_cleanse(key.data(), key.size());
        if (!ok) {
            // A wrong key or an altered block ends here, with unverified text in the buffer.
            OPENSSL_cleanse(plain.data(), plain.size());
            return std::nullopt;
        }
        plain.resize(std::size_t(length + finalLength));
        return plain;
    }

private:
    // The key of the user whose configuration folder is in force, read or made on first use.
    bool userKey(Key& key)
    {
        const std::string folder = service<SpecialFolders>().preferences();
        if (folder.empty())
            return false;
        const std::string path = (std::filesystem::path(folder) / kKeyFileName).string();
        std::lock_guard<std::mutex> lock(mLock);
        // mKeyPath starts empty and so never equals a real path, which makes the first call load.
        // A change of preferences folder loads that folder's key. When loading fails, the former
        // pair stays intact.
        if (path != mKeyPath) {
            Key loaded;
            const bool ok = loadKey(path, loaded);
            if (ok) {
                mKey = loaded;
                mKeyPath = path;
            }
            OPENSSL_cleanse(loaded.data(), loaded.size());
            if (!ok)
                return false;
        }
        key = mKey;
        return true;
    }

    // A missing file leads straight to a new key; one that exists but yields no key is first
    // renamed. Blocks sealed under the former key then fail their tag check.
    static bool loadKey(const std::string& path, Key& key)
    {
        bool exists = false;
        if (readKey(path, key, exists))
            return true;
        if (exists) {
            // A damaged key opens nothing; keep it aside, as every unreadable file is kept.
            const std::string bad = path + ".bad";
            std::remove(bad.c_str());
            if (std::rename(path.c_str(), bad.c_str()) != 0)
                return false;
        }
        return createKey(path, key);
    }

    // Guards mKeyPath and mKey, which change together: mKey belongs to the file at mKeyPath.
    std::mutex mLock;
    std::string mKeyPath;
    Key mKey{};
};

} // namespace

// The class is local to this file, so other code obtains it through this specialisation, as a
// DataProtection.
template <>
std::unique_ptr<DataProtection> makeDefaultService<DataProtection>()
{
    return std::make_unique<OpenSslDataProtection>();
}

} // namespace platform
