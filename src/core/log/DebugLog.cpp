#include "core/log/DebugLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMutex>

namespace core::log {

namespace {

QString entryText(const QString& message)
{
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return QStringLiteral("[") + locale.toString(now.date(), QLocale::ShortFormat)
        + QLatin1Char(' ') + locale.toString(now.time(), QLocale::ShortFormat)
        + QStringLiteral("] ") + message + QLatin1Char('\n');
}

} // namespace

// One lock from the test of the open file to the flush of the entry, so the file is opened
// once per run and lines of two threads never interleave. Re-entrant: the opening lines are
// logged from inside it while the file is being opened.
struct DebugLog::State {
    QRecursiveMutex lock;
    std::unique_ptr<QFile> file;
    QString folder;
    std::function<QStringList()> openingLines;
};

DebugLog::DebugLog() : mState(std::make_unique<State>()) {}

DebugLog::~DebugLog() = default;

DebugLog& DebugLog::instance()
{
    static DebugLog log;
    return log;
}

void DebugLog::setFolder(const QString& nativePath)
{
    QMutexLocker locker(&mState->lock);
    mState->folder = nativePath;
}

void DebugLog::setOpeningLines(std::function<QStringList()> lines)
{
    QMutexLocker locker(&mState->lock);
    mState->openingLines = std::move(lines);
}

bool DebugLog::open()
{
    const QString folder = mState->folder;
    if (folder.isEmpty())
        return false;
    if (!QDir().mkpath(folder))
        return false;
    auto file = std::make_unique<QFile>(QDir(folder).filePath(QStringLiteral("debug.log")));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    mState->file = std::move(file);
    writeOpeningLines();
    return true;
}

void DebugLog::writeOpeningLines()
{
    QMutexLocker locker(&mState->lock);
    if (!mState->openingLines)
        return;
    for (const QString& line : mState->openingLines())
        write(line);
}

void DebugLog::write(const QString& message)
{
    if (!mOn.load() || message.isEmpty())
        return;
    QMutexLocker locker(&mState->lock);
    if (!mState->file && !open())
        return;
    const QByteArray bytes = entryText(message).toUtf8();
    mState->file->write(bytes);
    mState->file->flush();
}

void DebugLog::close()
{
    QMutexLocker locker(&mState->lock);
    mState->file.reset();
}

void LogMessage(const QString& message)
{
    DebugLog::instance().write(message);
}

void WriteSystemInfo()
{
    DebugLog::instance().writeOpeningLines();
}

void CloseLog()
{
    DebugLog::instance().close();
}

void RaiseError(const QString&)
{
}

} // namespace core::log
