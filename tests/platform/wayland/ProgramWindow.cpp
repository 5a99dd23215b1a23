// The program's start up to its first window, for the run in a Wayland session: the platform
// chosen as main chooses it, the application object made as main makes it, and a top-level
// window shown. It writes "<Qt's platform> <the window's id>" on a line once the window is
// shown and ends when its standard input closes (or after a minute, should nobody close it).
#include "core/app/App.h"
#include "platform/QtPlatformChoice.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    platform::AskForQtPlatform(argc, argv);
    core::app::App app(argc, argv);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Corvandel"));
    window.resize(320, 240);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        std::printf("%s %llu\n", qPrintable(QGuiApplication::platformName()),
                    static_cast<unsigned long long>(window.winId()));
        std::fflush(stdout);
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] {
        char buffer[64];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
        }
    });
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
