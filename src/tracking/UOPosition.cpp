/*
 * Polls the Enhanced Client's position log and turns its first line into a report. Each step picks
 * the log file, reads the line, and raises PositionChanged only if the report or the name differs
 * from the stored one. The stored report and name answer the character queries between reads,
 * while the open game windows are searched anew whenever a handle, a missing name or the client's
 * presence is asked for.
 */
#include "tracking/UOPosition.h"

#include "core/app/App.h"
#include "core/settings/AppSettings.h"
#include "gamefiles/GameFileKeys.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "tracking/ECPositionLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace core::app;

namespace {

std::int64_t microseconds()
{
    return platform::service<platform::Clock>().microseconds();
}

// The title of an Enhanced Client window names its character after this.
const QLatin1String TitlePrefix("UOSA - ");
// GetWindowTextW into a buffer of 255 characters with its zero.
constexpr int LongestTitle = 254;

} // namespace

UOPosition::UOPosition(std::function<QString()> findECFolder) : mFindECFolder(std::move(findECFolder)) {}

UOPosition::~UOPosition() = default;

void UOPosition::Start()
{
    blnStop = false;
    CooperativeThread::Start();
}

void UOPosition::Stop()
{
    blnStop = true;
}

std::optional<int> UOPosition::Step()
{
    App* app = App::instance();
    if (blnStop || (app && app->isQuitting))
        return std::nullopt;
    // Without a log the loop keeps its pace, so a file that appears later is picked up.
    const QString file = CurrentLogFile();
    if (!file.isEmpty())
        ReadLogFile(file);
    return ReadIntervalMilliseconds;
}

QString UOPosition::CurrentLogFile()
{
    const std::int64_t now = microseconds();
    // A search that found nothing is kept for the same 5 seconds, so a missing folder does not
    // cause a search at every read.
    if (mLogsFolderCheckedAt == 0 || now - mLogsFolderCheckedAt > FolderCheckMicroseconds) {
        mLogsFolderCheckedAt = microseconds();
        mLogsFolder = resolveLogsFolder();
    }
    if (mLogsFolder.isEmpty() || !QFileInfo(mLogsFolder).isDir())
        return QString();
    const QFileInfo a(QDir(mLogsFolder).filePath(QStringLiteral("corvandelpos.log")));
    const QFileInfo b(QDir(mLogsFolder).filePath(QStringLiteral("pos2.log")));
    // With "corvandelpos.log" written at 10.0 s, a "pos2.log" from 11.5 s is still passed over,
    // but one from 12.5 s is read instead. The margin keeps the choice from flipping when both are
    // written at about the same time.
    if (a.isFile() && (!b.isFile() || a.lastModified() >= b.lastModified().addMSecs(-NewerMilliseconds)))
        return a.filePath();
    return b.isFile() ? b.filePath() : QString();
}

// The folder FindECFolder gives, else the one the setting "ECPath" names, even when it holds
// no facet image.
QString UOPosition::resolveLogsFolder()
{
    QString ec = mFindECFolder ? mFindECFolder() : QString();
    if (ec.isEmpty()) {
        App* app = App::instance();
        const QString path = app && app->mySettings
                                 ? GameFileOptions::ECPath.text(*app->mySettings).trimmed()
                                 : QString();
        // The setting is only a fallback, and one of nothing but spaces counts as unset.
        if (!path.isEmpty())
            ec = QString::fromStdString(platform::service<platform::Registry>().nativePath(path.toStdString()));
    }
    return ec.isEmpty() ? QString() : QDir(ec).filePath(QStringLiteral("logs"));
}

std::optional<std::pair<QByteArray, bool>> UOPosition::firstLine(const QString& file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return std::nullopt; // gone since it was chosen, or held by its writer
    // One byte beyond the longest line tells a line at the bound from a longer one.
    const QByteArray prefix = in.read(LongestLineBytes + 1);
    if (in.error() != QFileDevice::NoError)
        return std::nullopt;
    const qsizetype newline = prefix.indexOf('\n'), carriageReturn = prefix.indexOf('\r');
    // The line stops at whichever line end comes first, so "\r\n" leaves no stray character. With
    // neither, it is everything that was read.
    const qsizetype end = std::min(newline < 0 ? prefix.size() : newline, carriageReturn < 0 ? prefix.size() : carriageReturn);
    // 4096 bytes and a line end pass; 4097 bytes without one do not.
    if (end > LongestLineBytes)
        return std::nullopt;
    return std::pair(prefix.left(end), end < prefix.size());
}

void UOPosition::ReadLogFile(const QString& file)
{
    const auto read = firstLine(file);
    if (!read)
        return;
    // A line without its line end may still be being written: it counts once a second read
    // finds it unchanged.
    const auto& [bytes, ended] = *read;
    if (!ended && bytes != std::exchange(mUnendedLine, bytes))
        return;
    // An unended line has to be seen in two reads with no ended line between them.
    if (ended)
        mUnendedLine.clear();

    const std::optional<ECPositionLine> line = ECPositionLine::Parse(QString::fromUtf8(bytes));
    // (0, 0) counts as no position, so the last real report stays in place.
    if (!line || (line->x == 0 && line->y == 0))
        return;
    // A line without a name keeps the name known so far.
    const QString name = line->name.value_or(mName);
    const PositionReport& report = *line;
    if (report == mReport && name.compare(mName, Qt::CaseInsensitive) == 0)
        return;
    // Both are stored before the signal, so handlers that query the character get the new values.
    mReport = report;
    mName = name;
    emit PositionChanged(mReport);
}

// Appends to both lists in step, so the same index in each belongs to one window. Callers pass
// them in empty.
void UOPosition::ECWindows(QStringList& names, QList<qint64>& handles)
{
    const platform::Desktop& desktop = platform::service<platform::Desktop>();
    // Each search continues behind the window found last, and a handle below 1 ends the loop.
    for (platform::WindowHandle h = desktop.findWindow("UOWIN"); h >= 1; h = desktop.findWindow("UOWIN", h)) {
        const QString title = QString::fromStdString(desktop.windowTitle(h)).left(LongestTitle);
        if (!title.startsWith(TitlePrefix, Qt::CaseInsensitive))
            continue;
        names << title.mid(TitlePrefix.size()).trimmed();
        handles << h;
    }
}

QString UOPosition::CharacterName()
{
    if (!mName.isEmpty())
        return mName;
    QStringList names;
    QList<qint64> handles;
    ECWindows(names, handles);
    // With several windows open, nothing tells which one the log belongs to, so the name stays
    // empty.
    return names.size() == 1 ? names.first() : QString();
}

qint64 UOPosition::WindowHandle()
{
    const QString name = CharacterName();
    QStringList names;
    QList<qint64> handles;
    ECWindows(names, handles);
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return handles[i];
    // No title matches the name, so the first window stands in; 0 when none is open.
    return handles.value(0, 0);
}

bool UOPosition::IsPresent()
{
    // Tested first, as it spares the window search while no position has been read.
    if (mReport.x == 0 && mReport.y == 0)
        return false;
    QStringList names;
    QList<qint64> handles;
    ECWindows(names, handles);
    return !handles.isEmpty();
}
