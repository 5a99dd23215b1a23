#pragma once

#include <QString>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace core::ui {

// The modal notices and folder choices the program puts to the user (its yes-or-no question
// is AskYesNo in DialogHelpers.h). UI thread only.

/// Who opens a notice: the user, through what they did in the program, or the program by
/// itself (a group server's message, the end of the link). A notice the program opens by
/// itself leaves the keyboard where it is (in the game the player may be typing in): it stands
/// over its window and holds the program's other windows as a modal notice does, comes forward
/// when the user turns to the program, and is answered then; over a modal window of the
/// program, it stands over that window and holds it too.
enum class NoticeOpening { Asked, ByItself };

/// A notice with an OK button, titled "Corvandel"; the text is shown as plain text. A window's
/// notice names the window as `over`: the notice belongs to it and opens over it (else it
/// opens in the middle of the screen).
void ShowMessage(const QString& message, QWidget* over = nullptr, NoticeOpening opening = NoticeOpening::Asked);

/// Runs `box` modally and deletes it. Parented to a window, it opens over that window; should
/// the window go while the box is open, it takes the box along, and the answer is none (-1).
/// The box stands above every window of the program (PlaceAboveOwnWindows).
int RunOwnedBox(QMessageBox* box, NoticeOpening opening = NoticeOpening::Asked);

/// Keeps a dialog that is about to be shown above every window of the program: while one of
/// them stays on top (a top-most main window, the boat window), the dialog stays on top too, so
/// that it opens over them, not under them. Call it before the dialog is shown.
void PlaceAboveOwnWindows(QWidget& dialog);

/// Runs a file or folder dialog that the user asked for, modally: it opens over the window it
/// belongs to (its parent), and above every window of the program that stays on top
/// (PlaceAboveOwnWindows), so that it is seen whole. The dialog's result.
int RunFileDialog(QFileDialog& dialog);

/// A folder dialog titled `title` over `over`'s window (else in the middle of the screen),
/// opening at `preset` when given. The chosen folder's native path, or the empty text when
/// cancelled.
QString SelectFolder(QWidget* over, const QString& title, const QString& preset = QString());

/// An open-file dialog over `over`'s window with the platform's own title and start folder, any
/// kind of file. The chosen file's native path, or the empty text when cancelled.
QString SelectFile(QWidget* over);

/// A save-file dialog over `over`'s window with the platform's own title and start folder. The
/// chosen file's native path, or the empty text when cancelled.
QString SelectFileToSave(QWidget* over);

} // namespace core::ui
