/*
 * Runs the update service as a child Python process and gives a test the address and TLS trust to
 * reach it; address() and trust() are of use only after start() has returned true.
 */
#include "UpdateService.h"

#include <QJsonObject>

#include <gtest/gtest.h>

bool UpdateService::start(const QString& certificate, const QStringList& extraArguments)
{
    if (!mProcess.startPython(QStringLiteral("tools/update-service/update-service.py"),
                              QStringList{QStringLiteral("--cert"), certificate} + extraArguments))
        return false;
    // Making the certificates takes a moment on a busy machine.
    const QJsonObject ready = mProcess.waitForEvent(QStringLiteral("ready"), 30000);
    mPort = static_cast<quint16>(ready.value(QStringLiteral("port")).toInt());
    mAuthority = QSslCertificate::fromPath(ready.value(QStringLiteral("ca")).toString());
    // An event without "port" reads as port 0, and a "ca" path that yields no certificate gives an
    // empty list, so this one check catches both.
    if (mPort == 0 || mAuthority.isEmpty()) {
        ADD_FAILURE() << "the update service did not come up: " << mProcess.output().toStdString();
        return false;
    }
    return true;
}

QString UpdateService::address(const QString& path) const
{
    return QStringLiteral("https://127.0.0.1:%1/updater").arg(mPort) + path;
}

QSslConfiguration UpdateService::trust() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(mAuthority);
    return configuration;
}
