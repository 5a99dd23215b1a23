// Shows one window with the opacity and the stay-on-top state that the main window sets
// (WindowExtensions.Alpha 50, Topmost on), for looking at with xprop under a real X server.
// check-window-props.sh runs it under Xvfb.
#include "core/ui/WindowExtensions.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

using namespace core::ui;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Corvandel"));
    window.resize(320, 200);
    window.show();
    WindowExtensions::Alpha(window, 50);
    WindowExtensions::Topmost(window, true);
    std::printf("shown 0x%llx\n", static_cast<unsigned long long>(window.winId()));
    std::fflush(stdout);
    QTimer::singleShot(argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000, &app, &QApplication::quit);
    return app.exec();
}
