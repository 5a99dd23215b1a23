#pragma once

#include <QString>

namespace core::ui {

// The modal notices and folder choices the program puts to the user (its yes-or-no question
// is AskYesNo in DialogHelpers.h). UI thread only.

/// A notice with an OK button, titled "Corvandel"; the text is shown as plain text.
void ShowMessage(const QString& message);

/// A folder dialog titled `title`, opening at `preset` when given. The chosen folder's native
/// path, or the empty text when cancelled.
QString SelectFolder(const QString& title, const QString& preset = QString());

/// An open-file dialog with the platform's own title and start folder, any kind of file. The
/// chosen file's native path, or the empty text when cancelled.
QString SelectFile();

} // namespace core::ui
