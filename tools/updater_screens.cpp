// Screenshots of the updater window in its three states against our update service:
// offering an update, downloading (paused by the service at 512 of 2048 bytes) and refused
// (the service answers 404).
//   updater_screens --base https://127.0.0.1:PORT/updater --ca CA.pem --out DIR
#include "updates/InstallerDownload.h"
#include "updates/OKCancelControl.h"
#include "updates/UpdaterWindow.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSslCertificate>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

const QString kChanges = QStringLiteral(
    "Version 3.0.6\n"
    "- The atlas finds places by their old names too.\n"
    "- Markers keep their colours when they are moved between files.\n"
    "- The group chat wraps long lines.\n"
    "- The boat's buttons answer at once.\n");

// Holds what the windows have in common. main fills every field before the first offer(), which
// reads base, trust and logo, while save() reads out.
struct Shots {
    QString base;
    QSslConfiguration trust;
    QImage logo;
    QDir out;

    // The path is joined to base as it stands, so it brings its own leading slash. The caller owns
    // the window, and it is returned only after the wait for its exposure, so that a grab follows
    // its first showing.
    std::unique_ptr<UpdaterWindow> offer(const QString& filePath) const
    {
        auto window = std::make_unique<UpdaterWindow>(QStringLiteral("3.0.6 (BUILD 170)"), kChanges, base + filePath,
                                                      QStringLiteral("Corvandel"), logo, QString(), true, false, 0);
        // Set before the caller clicks the left button, so that the download's TLS handshake
        // already accepts the service's test CA.
        window->DownloadSocket().setSslConfiguration(trust);
        window->show();
        QTest::qWaitForWindowExposed(window.get());
        return window;
    }
    // A failed save is reported and returned, not thrown, so the remaining screenshots are still
    // attempted.
    bool save(QWidget& window, const QString& name) const
    {
        const QString path = out.filePath(name);
        const bool saved = window.grab().toImage().save(path);
        std::fprintf(saved ? stdout : stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
        return saved;
    }
};

// QTest::qWaitFor keeps processing events between checks, so the download and the window go on
// working while this waits, for 15000 ms at most.
bool waitFor(const std::function<bool()>& condition, const char* what)
{
    if (QTest::qWaitFor(condition, 15000))
        return true;
    std::fprintf(stderr, "timed out waiting for %s\n", what);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({"base", "the service's base address", "address"});
    parser.addOption({"ca", "the service's test CA (PEM)", "file"});
    parser.addOption({"out", "the folder of the screenshots", "folder"});
    parser.process(app);

    Shots shots;
    shots.base = parser.value("base");
    shots.trust = QSslConfiguration::defaultConfiguration();
    // Replaces the default CA list instead of adding to it. A file that yields no certificate
    // leaves the list empty, which the check below turns into exit code 2.
    shots.trust.setCaCertificates(QSslCertificate::fromPath(parser.value("ca")));
    shots.logo = QImageReader(QDir(QStringLiteral(CORVANDEL_PICTURES_DIR)).filePath("logo_64x64.png")).read();
    shots.out = QDir(parser.value("out"));
    shots.out.mkpath(".");
    if (shots.base.isEmpty() || shots.trust.caCertificates().isEmpty()) {
        std::fprintf(stderr, "usage: updater_screens --base ADDRESS --ca FILE --out DIR\n");
        return 2;
    }

    // &= does not short-circuit: after a failure the later steps still run, and ok stays false.
    bool ok = true;
    {
        // The block destroys this window before the next one is offered.
        const auto window = shots.offer("/files/pause/Corvandel-3.0.6.exe");
        ok &= shots.save(*window, "offering.png");
        QTest::mouseClick(window->OKCancelControl1->LeftButton, Qt::LeftButton);
        // 512 of 2048 bytes is 25 percent. The service pauses there, so the value holds still long
        // enough for an exact comparison.
        ok &= waitFor([&] { return window->DownloadProgress->value() == 25; }, "the paused download");
        ok &= shots.save(*window, "downloading.png");
        // Cancel: the paused download is abandoned.
        QTest::mouseClick(window->OKCancelControl1->RightButton, Qt::LeftButton);
    }
    {
        const auto window = shots.offer("/files/missing/Corvandel-3.0.6.exe");
        QTest::mouseClick(window->OKCancelControl1->LeftButton, Qt::LeftButton);
        // Compares with the window's own error text, so a change of its wording needs no change
        // here.
        ok &= waitFor([&] { return window->DownloadLabel->text() == UpdaterWindow::kDownloadError(); },
                      "the refusal");
        ok &= shots.save(*window, "refused.png");
    }
    return ok ? 0 : 1;
}
