#pragma once

#include <string>

namespace platform {

// Wine shows a Win32 window as an X11 window whose WM_CLASS names the program's executable
// (measured with Wine 8: a window of class "UOWIN" titled "UOSA - Alice" of uosa.exe has
// WM_CLASS "uosa.exe", "uosa.exe" and the title "UOSA - Alice"). The Win32 class itself is not
// visible, so a game client's class is told from its executable and its title.

/// The Win32 class of a Wine window: "UOWIN" for the Enhanced Client (uosa.exe, a title
/// beginning with "UOSA"), "Ultima Online" for the classic client (client.exe, a title
/// beginning with "Ultima Online"); empty for any other window. Letter case is ignored.
std::string WineWindowClass(const std::string& wmClassInstance, const std::string& wmClassClass,
                            const std::string& title);

} // namespace platform
