#pragma once

#include <QString>

// What the up and down arrows beside the settings window's number fields do to a field's text.
// The arrows keep no value of their own; the field's text is the value.
namespace NumberSteps {

/// The text read as a whole number, plus one, in plain digits. No upper bound: "999" gives "1000".
QString Up(const QString& text);
/// The text's leading number minus one; a result of 0 or less becomes `lowest` (0 for most
/// fields, 1 for the idle time). With `keepFraction` the fraction stays and the shortest text
/// is written ("10.5" gives "9.5", "10" gives "9").
QString Down(const QString& text, int lowest, bool keepFraction = false);

} // namespace NumberSteps
