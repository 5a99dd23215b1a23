#pragma once

#include <QString>

// The modal questions and notices the program puts to the user. UI thread only.
namespace modGlobal {

/// A question with "Yes" (the default) and "No"; titled "Corvandel" when `title` is empty, with
/// a stop icon when `stop` is set. True for "Yes"; false for "No" or when dismissed.
bool AskYesNo(const QString& message, const QString& title, bool stop);

/// A notice with an OK button, titled "Corvandel".
void ShowMessage(const QString& message);

/// A folder dialog titled `title`, opening at `preset` when given. The chosen folder's native
/// path, or the empty text when cancelled.
QString SelectFolder(const QString& title, const QString& preset = QString());

} // namespace modGlobal
