// The trust the program's update check and its installer download go by: the system's, or the
// update service's authority the build names, pinned.
#include "updates/ProgramUpdateCheck.h"

#include "platform/Services.h"
#include "platform/fake/FakeInstallers.h"
#include "updates/UpdaterWindow.h"
#include "ModalScript.h"
#include "TestProfile.h"
#include "UpdateService.h"

#include <QLabel>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QByteArray pemOf(const QList<QSslCertificate>& certificates)
{
    QByteArray pem;
    for (const auto& certificate : certificates)
        pem += certificate.toPem();
    return pem;
}

TEST(ServiceTrust, IsTheSystemsOrExactlyTheNamedAuthority)
{
    UpdateService service;
    ASSERT_TRUE(service.start());
    const QList<QSslCertificate> authority = service.trust().caCertificates();
    ASSERT_EQ(authority.size(), 1);
    const QByteArray authorityPem = pemOf(authority);
    const QByteArray key = "-----BEGIN PRIVATE KEY-----\nMC4CAQAwBQYDK2VwBCIEIA==\n-----END PRIVATE KEY-----\n";

    EXPECT_EQ(ProgramUpdateCheck::ServiceTrust(QByteArray()), QSslConfiguration::defaultConfiguration());
    struct Case {
        const char* name;
        QByteArray pem;
        QList<QSslCertificate> trusted;
    };
    const Case cases[] = {
        {"the authority", authorityPem, authority},
        {"the authority beside a key", key + authorityPem, authority},
        // Nothing readable is named: nothing is trusted, the system's authorities neither.
        {"no certificate", "-----BEGIN CERTIFICATE-----\nnot base64\n-----END CERTIFICATE-----\n", {}},
    };
    for (const Case& c : cases) {
        const QSslConfiguration trust = ProgramUpdateCheck::ServiceTrust(c.pem);
        EXPECT_EQ(trust.caCertificates(), c.trusted) << c.name;
        EXPECT_NE(trust, QSslConfiguration::defaultConfiguration()) << c.name;
    }
}

// The program's checker asks the service and its updater window downloads the installer, both
// over the service's certificate, which only the named authority vouches for.
TEST(ServiceTrust, TheProgramsCheckAndDownloadGoByIt)
{
    TestProfile profile;
    UpdateService service;
    ASSERT_TRUE(service.start());
    platform::ScopedService<platform::Installers, platform::FakeInstallers> installers;
    installers->launchResult = platform::Installers::LaunchResult::NotHere;
    QString downloadLabel;
    ModalScript script;
    script.then([&](QWidget* widget) {
        auto* window = qobject_cast<UpdaterWindow*>(widget);
        if (!window) {
            ADD_FAILURE() << "no updater window";
            widget->close();
            return;
        }
        window->OKCancelControl1_OKAction();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !window->IsDownloading(); }, 15000));
        downloadLabel = window->DownloadLabel->text();
        window->reject();
    });

    const QByteArray authorityPem = pemOf(service.trust().caCertificates());
    ProgramUpdateCheck::MakeChecker(service.address(QStringLiteral("/newer")),
                                    ProgramUpdateCheck::ServiceTrust(authorityPem))
        .CheckForNewVersion(false);

    EXPECT_EQ(script.stepsLeft(), 0);
    EXPECT_EQ(script.unexpected, 0);
    ASSERT_EQ(installers->launched.size(), 1u) << downloadLabel.toStdString();
    EXPECT_EQ(downloadLabel, UpdaterWindow::NotStartedHere(QString::fromStdString(installers->launched[0])));
}

// A build names the authority of a service that keeps it across runs: a later run's
// certificate chains to the authority the first run made.
TEST(ServiceTrust, AKeptAuthorityOutlastsTheServicesRun)
{
    TestProfile profile;
    QTemporaryDir kept;
    const QStringList keep{QStringLiteral("--ca-dir"), kept.filePath(QStringLiteral("ca"))};
    QByteArray firstAuthority;
    {
        UpdateService first;
        ASSERT_TRUE(first.start(QStringLiteral("good"), keep));
        firstAuthority = pemOf(first.trust().caCertificates());
    }
    UpdateService second;
    ASSERT_TRUE(second.start(QStringLiteral("good"), keep));
    EXPECT_EQ(pemOf(second.trust().caCertificates()), firstAuthority);

    ModalScript script;
    VersionChecker checker = ProgramUpdateCheck::MakeChecker(second.address(), ProgramUpdateCheck::ServiceTrust(firstAuthority));
    script.press(QStringLiteral("OK"));
    checker.CheckForNewVersion(false);
    ASSERT_EQ(script.shown.size(), 1);
    EXPECT_EQ(script.shown[0].text, QStringLiteral("You have the most recent version of Corvandel."));
}

} // namespace
