/*
 * Build() asks the platform service for the system's version on its first call and keeps the
 * number and the composed text in one record that lives until the program ends. Build() and
 * mVersionString() take the same mutex around that record, so calls from several threads see it
 * either untouched or complete. OSName() is separate: it works from its arguments alone.
 */
#include "updates/OSVersionInformation.h"

#include "platform/Services.h"
#include "platform/SystemInfo.h"

#include <QMutex>

namespace OSVersionInformation {
namespace {

struct Gathered {
    bool done = false;
    qint64 build = 0;
    QString text;
};

QMutex& lock()
{
    static QMutex m;
    return m;
}

Gathered& gathered()
{
    static Gathered g;
    return g;
}

} // namespace

qint64 Build()
{
    QMutexLocker locker(&lock());
    Gathered& g = gathered();
    // The record is filled under the lock, so two first callers cannot both gather it. With an
    // empty service pack the text keeps its last blank, as in "10.0.19045 ".
    if (!g.done) {
        const platform::OsVersion v = platform::service<platform::SystemInfo>().osVersion();
        g.build = v.build;
        g.text = QString::fromStdString(v.name) + QLatin1Char(' ')
            + QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.build) + QLatin1Char(' ')
            + QString::fromStdString(v.servicePack);
        g.done = true;
    }
    return g.build;
}

QString mVersionString()
{
    QMutexLocker locker(&lock());
    return gathered().text;
}

QString OSName(int platformID, int majorVersion, int minorVersion, const QString& extraInfo)
{
    const auto holds = [&](char letter) { return extraInfo.contains(QLatin1Char(letter), Qt::CaseInsensitive); };
    constexpr int kNtLine = 2;
    // The major version plays no part here: minor 10 with "A" in the text gives Windows 98 SE.
    if (platformID != kNtLine) {
        switch (minorVersion) {
        case 0: return holds('C') || holds('B') ? QStringLiteral("Windows 95 OSR2") : QStringLiteral("Windows 95");
        case 10: return holds('A') ? QStringLiteral("Windows 98 SE") : QStringLiteral("Windows 98");
        case 90: return QStringLiteral("Windows ME");
        default: return {};
        }
    }
    switch (majorVersion) {
    case 4: return QStringLiteral("Windows NT 4.0");
    case 5:
        switch (minorVersion) {
        case 0: return QStringLiteral("Windows 2000");
        case 1: return QStringLiteral("Windows XP");
        case 2: return QStringLiteral("Windows 2003");
        default: return {};
        }
    case 6:
        switch (minorVersion) {
        case 0: return QStringLiteral("Windows Vista");
        case 1: return QStringLiteral("Windows 7");
        case 2: return QStringLiteral("Windows 8");
        default: return {};
        }
    default: return {};
    }
}

} // namespace OSVersionInformation
