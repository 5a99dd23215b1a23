#include "mainwindow/MainWindowServices.h"

#include "mainwindow/BrowserBridge.h"

static_assert(MainWindowServices::ProgramBridgePort == BrowserBridge::BrowserBridgePort);

MainWindowServices& MainWindowServices::Current()
{
    static MainWindowServices services;
    return services;
}
