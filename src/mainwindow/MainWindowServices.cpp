/*
 * Builds the default main-window services and ties their bridge port to the bridge's own at
 * compile time.
 */
#include "mainwindow/MainWindowServices.h"

#include "mainwindow/BrowserBridge.h"
#include "platform/Services.h"

#include <memory>

static_assert(MainWindowServices::ProgramBridgePort == BrowserBridge::BrowserBridgePort);

template <>
std::unique_ptr<MainWindowServices> platform::makeDefaultService<MainWindowServices>()
{
    return std::make_unique<MainWindowServices>();
}
