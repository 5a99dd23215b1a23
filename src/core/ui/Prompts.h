#pragma once

#include <QString>

class QMessageBox;
class QWidget;

namespace core::ui {

// The modal notices and folder choices the program puts to the user (its yes-or-no question
// is AskYesNo in DialogHelpers.h). UI thread only.

/// A notice with an OK button, titled "Corvandel"; the text is shown as plain text. A window's
/// notice names the window as `over`: the notice belongs to it and opens over it (else it
/// opens in the middle of the screen).
void ShowMessage(const QString& message, QWidget* over = nullptr);

/// Runs `box` modally and deletes it. Parented to a window, it opens over that window; should
/// the window go while the box is open, it takes the box along, and the answer is none (-1).
int RunOwnedBox(QMessageBox* box);

/// A folder dialog titled `title`, opening at `preset` when given. The chosen folder's native
/// path, or the empty text when cancelled.
QString SelectFolder(const QString& title, const QString& preset = QString());

/// An open-file dialog with the platform's own title and start folder, any kind of file. The
/// chosen file's native path, or the empty text when cancelled.
QString SelectFile();

} // namespace core::ui
