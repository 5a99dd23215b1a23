#include "core/app/App.h"
#include "mainwindow/ProgramParts.h"

#include <QImageReader>

using namespace core::app;

int main(int argc, char** argv)
{
    QApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    App app(argc, argv);
    ProgramParts::Connect(app);
    app.Event_Opening();
    int result = 0;
    if (!app.quitRequested())
        result = app.exec();
    app.Event_Closing();
    return result;
}
