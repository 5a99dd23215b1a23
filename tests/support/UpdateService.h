#pragma once

#include "PeerProcess.h"

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>

// Our update service (tools/update-service) on loopback for one test: where it listens and the
// trust that accepts its test CA's certificates. The service ends with this object.
class UpdateService {
public:
    /// Starts the service serving `certificate` ("good", "other-ca", "expired" or "wrong-host")
    /// with `extraArguments` (such as "--files", DIR). False, with a test failure saying why,
    /// when python3 is missing or the service did not come up.
    bool start(const QString& certificate = QStringLiteral("good"), const QStringList& extraArguments = {});

    quint16 port() const { return mPort; }
    /// "https://127.0.0.1:PORT/updater" followed by `path` (which starts with "/" when given).
    QString address(const QString& path = QString()) const;
    /// The system's TLS configuration with the service's test CA as the only one trusted.
    QSslConfiguration trust() const;

    PeerProcess& process() { return mProcess; }

private:
    PeerProcess mProcess;
    quint16 mPort = 0;
    QList<QSslCertificate> mAuthority;
};
