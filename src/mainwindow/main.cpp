#include "core/app/App.h"
#include "mainwindow/ProgramParts.h"
#include "platform/QtPlatformChoice.h"

#include <QImageReader>

using namespace core::app;

int main(int argc, char** argv)
{
    // In a Wayland session the windows go through Xwayland where there is one, so that they can
    // stay on top, open without taking the keyboard and stand where they stood.
    platform::QtApplicationArguments arguments(argc, argv);
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    App app(arguments.count(), arguments.values());
    ProgramParts::Connect(app);
    app.Event_Opening();
    int result = 0;
    if (!app.quitRequested())
        result = app.exec();
    app.Event_Closing();
    return result;
}
