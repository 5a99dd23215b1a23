#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace core::ui {

// The program's one yes-or-no question and the list of installed fonts for the font menus.
// UI thread only.

/// Asks `question` modally, titled `title` ("Corvandel" when empty), with the stop icon when
/// `stopIcon` is set and the question icon otherwise. True for Yes; No, Escape and closing
/// the dialog answer false. Return presses Yes, or No when `noByDefault` is set. A window's
/// question names the window as `over` and opens over it.
bool AskYesNo(const QString& question, const QString& title, bool stopIcon, bool noByDefault = false,
              QWidget* over = nullptr);

/// The names of the installed fonts, sorted, without the vertical "@" variants.
QStringList GetFontArray();

/// The font list as GetFontArray makes it from the families the system lists, in its order.
QStringList FontArrayFrom(const QStringList& families);

} // namespace core::ui
