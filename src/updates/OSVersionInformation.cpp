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

} // namespace OSVersionInformation
