// The program's start up to its first window, for the runs in a Wayland session: the arguments
// made as main makes them, the application object made with them as main makes it, and a
// top-level window shown. It writes "<Qt's platform> <the window's id> <how many arguments
// the application kept after the program's name>" on a line once the window is shown. A line
// "web-site" on its standard input does what File > Web Site does; it ends when its standard
// input closes (or after a minute, should nobody close it).
#include "core/app/App.h"
#include "core/app/Version.h"
#include "menus/MenuCommands.h"
#include "platform/QtPlatformChoice.h"

#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv)
{
    platform::QtApplicationArguments arguments(argc, argv);
    core::app::App app(arguments.count(), arguments.values());

    QWidget window;
    window.setWindowTitle(QStringLiteral("Corvandel"));
    window.resize(320, 240);
    window.show();
    QTimer::singleShot(0, &window, [&window] {
        std::printf("%s %llu %lld\n", qPrintable(QGuiApplication::platformName()),
                    static_cast<unsigned long long>(window.winId()),
                    static_cast<long long>(QCoreApplication::arguments().size() - 1));
        std::fflush(stdout);
    });

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray lines;
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input, &lines] {
        char buffer[64];
        const ssize_t read = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (read <= 0) {
            input.setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        lines.append(buffer, read);
        for (qsizetype end = lines.indexOf('\n'); end >= 0; end = lines.indexOf('\n')) {
            if (lines.left(end).trimmed() == "web-site")
                MenuCommands::OpenWebPage(core::app::Version::WebSiteAddress());
            lines.remove(0, end + 1);
        }
    });
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}
