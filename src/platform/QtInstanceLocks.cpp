#include "platform/InstanceLocks.h"
#include "platform/Services.h"
#include "platform/SpecialFolders.h"

#include <QDir>
#include <QLockFile>

namespace platform {
namespace {

// A lock file in the user's own application-data folder. QLockFile records the owner's
// process id, so a lock left behind by a process that crashed is taken over. Stale-by-age is
// switched off: a long-running instance keeps its lock however old it is.
//
// Like a named mutex, the lock dies with its process: a file whose owner cannot be read (empty
// or damaged, as a power cut right after a start leaves it) or whose owner is not running
// (also one recorded under another machine name) is taken over too. The file's native lock,
// which a living owner holds for as long as it holds the lock, keeps the removal from ever
// taking a lock that is still held.
class QtInstanceLock final : public InstanceLock {
public:
    explicit QtInstanceLock(const QString& path) : mFile(path) { mFile.setStaleLockTime(0); }

    bool tryLock() override
    {
        if (mFile.isLocked())
            return true;
        if (mFile.tryLock(0))
            return true;
        return mFile.error() == QLockFile::LockFailedError && mFile.removeStaleLockFile() && mFile.tryLock(0);
    }
    bool isLocked() const override { return mFile.isLocked(); }

private:
    QLockFile mFile;
};

class QtInstanceLocks final : public InstanceLocks {
public:
    std::unique_ptr<InstanceLock> create(const std::string& name) override
    {
        QString folder = QString::fromStdString(service<SpecialFolders>().applicationData());
        if (folder.isEmpty())
            folder = QDir::homePath();
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QString::fromStdString(name) + QStringLiteral(".lock"));
        return std::make_unique<QtInstanceLock>(path);
    }
};

} // namespace

template <>
std::unique_ptr<InstanceLocks> makeDefaultService<InstanceLocks>()
{
    return std::make_unique<QtInstanceLocks>();
}

} // namespace platform
