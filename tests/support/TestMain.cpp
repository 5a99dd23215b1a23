// The main of every test program: one application object for the whole run, offscreen.
#include "core/app/App.h"
#include "mainwindow/ProgramParts.h"

#include <gtest/gtest.h>

using namespace core::app;

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    App app(argc, argv);
    // The tests run the program's parts joined as the program joins them.
    ProgramParts::Connect(app);
    return RUN_ALL_TESTS();
}
