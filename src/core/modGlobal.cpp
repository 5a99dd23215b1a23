/*
 * Writes the debug log and reads numbers and truth values leniently from texts. LogMessage opens
 * the file on demand through openLog, which calls back into LogMessage for the version lines; the
 * lock and the open file are shared by all threads. Val, ValInteger and StartsWithNumber all rest
 * on scanNumber, so they agree on where a number begins and ends.
 */
#include "core/modGlobal.h"

#include "core/App.h"
#include "core/Version.h"
#include "updates/OSVersionInformation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMutex>

#include <cmath>
#include <limits>
#include <memory>

namespace modGlobal {
namespace {

// One lock from the test of the open file to the flush of the entry, so the file is opened
// once per run and lines of two threads never interleave. Re-entrant: the version lines are
// logged from inside it while the file is being opened.
QRecursiveMutex& logLock()
{
    static QRecursiveMutex lock;
    return lock;
}

std::unique_ptr<QFile>& txtLog()
{
    static std::unique_ptr<QFile> file;
    return file;
}

bool openLog()
{
    // Without an App there is no folder, and the entry is dropped like one logged before the
    // folder is known.
    App* app = App::instance();
    const QString folder = app ? app->fResource() : QString();
    if (folder.isEmpty())
        return false;
    if (!QDir().mkpath(folder))
        return false;
    auto file = std::make_unique<QFile>(QDir(folder).filePath(QStringLiteral("debug.log")));
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // The file must be stored before WriteSystemInfo runs: its LogMessage calls would otherwise
    // find no file and open it again without end. The version lines thus precede the entry that
    // caused the opening.
    txtLog() = std::move(file);
    WriteSystemInfo();
    return true;
}

QString entryText(const QString& message)
{
    // One clock reading serves both date and time, so an entry at midnight cannot mix two days.
    const QDateTime now = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    return QStringLiteral("[") + locale.toString(now.date(), QLocale::ShortFormat)
        + QLatin1Char(' ') + locale.toString(now.time(), QLocale::ShortFormat)
        + QStringLiteral("] ") + message + QLatin1Char('\n');
}

} // namespace

void LogMessage(const QString& message)
{
    App* app = App::instance();
    // Tested before the lock, so a switched-off log neither waits nor creates a file.
    if (!app || !app->LogAll.load())
        return;
    if (message.isEmpty())
        return;
    QMutexLocker locker(&logLock());
    // A failed opening is not remembered; the next entry tries again.
    if (!txtLog() && !openLog())
        return;
    const QByteArray bytes = entryText(message).toUtf8();
    txtLog()->write(bytes);
    txtLog()->flush();
}

void WriteSystemInfo()
{
    OSVersionInformation::Build();
    LogMessage(QStringLiteral("Corvandel Version: ") + Version::LongText());
    LogMessage(QStringLiteral("Windows Version: ") + OSVersionInformation::mVersionString());
}

void CloseLog()
{
    QMutexLocker locker(&logLock());
    // Destroying the QFile closes it; the next entry opens the file anew and truncates it.
    txtLog().reset();
}

void RaiseError(const QString&)
{
}

bool CBool(const QString& text)
{
    static const char* const trueWords[] = {"true", "1", "t", "yes", "y"};
    for (const char* word : trueWords) {
        if (text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

namespace {

// Where the number at the start of a text lies, and whether it is a plain whole number.
struct NumberSpan {
    int start = 0;
    int end = 0; // empty span: no number
    bool whole = true;
};

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept the digits of other scripts.
    return c.unicode() >= '0' && c.unicode() <= '9';
}

NumberSpan scanNumber(const QString& text)
{
    NumberSpan span;
    int i = 0;
    const int n = int(text.size());
    while (i < n && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    span.start = i;
    if (i < n && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    int digits = 0;
    while (i < n && isAsciiDigit(text.at(i))) {
        ++i;
        ++digits;
    }
    if (i < n && text.at(i) == QLatin1Char('.')) {
        const int afterPoint = i + 1;
        int j = afterPoint;
        while (j < n && isAsciiDigit(text.at(j)))
            ++j;
        // ".5" and "5." are numbers, a lone "." is not. Either form clears `whole`, so ValInteger
        // reads it as a real.
        if (j > afterPoint || digits > 0) {
            digits += j - afterPoint;
            span.whole = false;
            i = j;
        }
    }
    if (digits == 0)
        return span; // end == 0: no number
    if (i < n && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text.at(j) == QLatin1Char('-') || text.at(j) == QLatin1Char('+')))
            ++j;
        const int exponentStart = j;
        while (j < n && isAsciiDigit(text.at(j)))
            ++j;
        // An "e" belongs to the number only when digits follow: "1e3" is 1000, while "12east" ends
        // after 12 and stays whole.
        if (j > exponentStart) {
            i = j;
            span.whole = false;
        }
    }
    span.end = i;
    return span;
}

} // namespace

bool StartsWithNumber(const QString& text)
{
    // A number has at least one digit, so its end is 1 or more and 0 can only mean none.
    return scanNumber(text).end != 0;
}

double Val(const QString& text)
{
    const NumberSpan span = scanNumber(text);
    if (span.end == 0)
        return 0.0;
    bool ok = false;
    const double value = text.mid(span.start, span.end - span.start).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return 0.0;
    return value;
}

qint64 TruncateToInteger(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Converting a double outside the 64-bit range is undefined in C++, so both ends are clamped
    // before the cast. The next double above this one is 2^63 itself.
    constexpr double maxValue = 9223372036854774784.0; // largest double below 2^63
    if (value >= maxValue)
        return std::numeric_limits<qint64>::max();
    if (value <= -maxValue)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(value));
}

qint64 ValInteger(const QString& text)
{
    const NumberSpan span = scanNumber(text);
    if (span.end == 0)
        return 0;
    if (span.whole) {
        // Read whole numbers exactly; a double would round those beyond 2^53.
        bool ok = false;
        const QString digits = text.mid(span.start, span.end - span.start);
        const qint64 value = digits.toLongLong(&ok);
        if (ok)
            return value;
        // The span holds just a sign and digits, so the reading fails only on overflow, and the
        // sign picks the limit.
        return digits.startsWith(QLatin1Char('-')) ? std::numeric_limits<qint64>::min()
                                                   : std::numeric_limits<qint64>::max();
    }
    // Fractions and exponents go through a double: "-3.9" gives -3, "1e30" the largest qint64.
    return TruncateToInteger(Val(text));
}

} // namespace modGlobal
