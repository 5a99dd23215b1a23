#pragma once

#include <QString>

// The number texts of the property list's Integer and formatted rows.
namespace PropertyListNumberText {
/// True when the whole text (blanks around it allowed) is a decimal number: an optional sign,
/// digits and at most one decimal point.
bool IsNumeric(const QString& text);
/// `number` written with a pattern of "#", "0", "," and ".": as many decimals as the pattern
/// has places after its point ("0" ones always shown, "#" ones only when not zero), at least as
/// many integer digits as it has "0" before the point, digits grouped by thousands when it holds
/// a ",". Text before the first and after the last placeholder is kept as it stands.
QString Format(double number, const QString& pattern);
} // namespace PropertyListNumberText
