// The installers' signature check on any bytes: the executable's headers, its certificate
// table and the PKCS#7 inside it.
#include "platform/AuthenticodeInstallers.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

// The fuzz build pins no publisher.
std::string platform::AuthenticodeInstallers::buildPublisherPem()
{
    return {};
}

namespace {

// The checker reads files: each input goes into one of this process's own, removed at exit.
struct InputFile {
    const QString path = QDir::temp().filePath(QStringLiteral("fuzz_installer.%1.exe").arg(getpid()));
    ~InputFile() { QFile::remove(path); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const InputFile input;
    static platform::AuthenticodeInstallers checker({});
    const QString& path = input.path;
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    checker.verify(path.toStdString());
    return 0;
}
