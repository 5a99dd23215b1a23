#include "core/settings/SafeFileTemporary.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core::settings {

namespace SafeFile {

namespace Temporary {

namespace {

constexpr QLatin1String kInfix(".corvandel-");
constexpr QLatin1String kSuffix(".tmp");
constexpr qsizetype kRandomLength = 6;
constexpr char kRandomLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Enough for any folder short of one full of names of the pattern: 62^6 names to choose from.
constexpr int kNameAttempts = 64;

bool isRandomLetter(QChar letter)
{
    const char16_t code = letter.unicode();
    return (code >= u'A' && code <= u'Z') || (code >= u'a' && code <= u'z') || (code >= u'0' && code <= u'9');
}

QString randomPart()
{
    QString part(kRandomLength, Qt::Uninitialized);
    for (QChar& letter : part)
        letter = QLatin1Char(kRandomLetters[QRandomGenerator::global()->bounded(int(sizeof(kRandomLetters) - 1))]);
    return part;
}

QByteArray systemPath(const QString& path) { return QFile::encodeName(path); }

int openRetrying(const QByteArray& path, int flags, mode_t mode = 0)
{
    int descriptor;
    do
        descriptor = ::open(path.constData(), flags, mode);
    while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

bool lock(int descriptor, int how)
{
    int result;
    do
        result = ::flock(descriptor, how);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

// Whether `path` still names the open file, and not nothing or another file.
bool stillNamed(int descriptor, const QByteArray& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(descriptor, &opened) == 0 && ::lstat(path.constData(), &named) == 0
        && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// Removes one file of the pattern when no live write holds it: a regular file of this user
// whose lock can be taken at once.
void removeIfLeftOver(const QString& path)
{
    const QByteArray name = systemPath(path);
    const int descriptor = openRetrying(name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (descriptor < 0)
        return;
    struct stat info {};
    const bool ours = ::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
    if (ours && lock(descriptor, LOCK_EX | LOCK_NB) && stillNamed(descriptor, name))
        ::unlink(name.constData());
    ::close(descriptor);
}

} // namespace

bool isOwnName(QStringView fileName, QStringView targetName)
{
    if (fileName.size() != targetName.size() + kInfix.size() + kRandomLength + kSuffix.size())
        return false;
    if (!fileName.startsWith(targetName) || !fileName.sliced(targetName.size()).startsWith(kInfix)
        || !fileName.endsWith(kSuffix))
        return false;
    const QStringView random = fileName.sliced(targetName.size() + kInfix.size(), kRandomLength);
    return std::all_of(random.begin(), random.end(), isRandomLetter);
}

Created create(const QString& target, QString* error)
{
    const QFileInfo info(target);
    const QString stem = info.absolutePath() + u'/' + info.fileName() + kInfix;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const QString path = stem + randomPart() + kSuffix;
        const QByteArray name = systemPath(path);
        // O_EXCL: the name is this write's alone, whatever else the folder holds.
        const int descriptor = openRetrying(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, S_IRUSR | S_IWUSR);
        if (descriptor < 0) {
            const int why = errno;
            if (why == EEXIST)
                continue;
            if (error)
                *error = QStringLiteral("Cannot create a temporary file for %1: %2").arg(info.fileName(), qt_error_string(why));
            return {};
        }
        // A file system without locks leaves the file unlocked; the clean-up cannot lock it
        // either, so it never takes it for a leftover.
        lock(descriptor, LOCK_EX);
        // Between the creation and the lock a clean-up could have taken the file for a leftover.
        if (stillNamed(descriptor, name))
            return {descriptor, path};
        ::close(descriptor);
    }
    if (error)
        *error = QStringLiteral("Cannot create a temporary file for %1: no free name").arg(info.fileName());
    return {};
}

void removeLeftovers(const QString& target)
{
    const QFileInfo info(target);
    const QString targetName = info.fileName();
    const QString folderPath = info.absolutePath() + u'/';
    const QByteArray start = systemPath(targetName + kInfix);
    // The folder's names alone, read without a look at each file, and only those that start
    // as the pattern does decoded: a folder of many files costs each write little.
    DIR* folder = ::opendir(systemPath(info.absolutePath()).constData());
    if (!folder)
        return;
    while (const dirent* entry = ::readdir(folder)) {
        if (std::strncmp(entry->d_name, start.constData(), size_t(start.size())) != 0)
            continue;
        const QString name = QFile::decodeName(entry->d_name);
        if (isOwnName(name, targetName))
            removeIfLeftOver(folderPath + name);
    }
    ::closedir(folder);
}

} // namespace Temporary

} // namespace SafeFile

} // namespace core::settings
