#pragma once

#include "platform/Desktop.h"

#include <memory>

class UOA_API;

// The registry of the UOAssist links' hidden windows and the one window procedure they share:
// it finds the link that owns a window and hands it UOAssist's notifications. UI thread only.
namespace modProc {

/// Stores the link under its hidden window, replacing an earlier entry. The registry keeps the
/// link alive until UnregisterInstance.
void RegisterInstance(platform::WindowHandle window, const std::shared_ptr<UOA_API>& link);
/// The link registered for the window; null when none is.
std::shared_ptr<UOA_API> InstanceFor(platform::WindowHandle window);
/// Forgets the link registered for the window, if any.
void UnregisterInstance(platform::WindowHandle window);

/// Keeps the procedure that WindowProc_64 replaced on the window, so the window's messages
/// that are not UOAssist's reach it. The replacing procedure itself is never kept.
void KeepPreviousProcedure(platform::WindowHandle window, platform::WindowProcedure procedure);
/// Forgets the window's previous procedure, when the window closes.
void ForgetWindow(platform::WindowHandle window);

/// The procedure of the links' hidden windows: logs every message, dispatches UOAssist's
/// notifications to the registered link and answers them with 0; passes every other message
/// on to the window's previous procedure.
std::int64_t WindowProc_64(platform::WindowHandle window, std::uint32_t message, std::int64_t wParam,
                           std::int64_t lParam);

} // namespace modProc
