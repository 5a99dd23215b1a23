#pragma once

#include <QString>

namespace core::ui {

// The sounds of the panic alarm: the local one when the user raises it, the remote one when
// another member's call arrives. Each reads its settings afresh at every call. UI thread.

/// The file to play for the local alarm (native path): the user's own file when
/// PanicSoundLocalPath names one, otherwise "alert.mp3" in the resource folder that
/// ResourcePath names now; empty when that folder does not exist. Existence is not checked.
QString GetPanicPathLocal();
/// The same for the remote alarm, with PanicSoundRemotePath.
QString GetPanicPathRemote();

/// Plays the local alarm's file once when PanicSoundLocal is on; one beep instead when the
/// file is missing. Returns at once.
void PlayPanicLocal();
/// The same for the remote alarm, with PanicSoundRemote.
void PlayPanicRemote();

} // namespace core::ui
