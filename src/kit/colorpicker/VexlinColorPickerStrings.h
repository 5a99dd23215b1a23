#pragma once

#include <QString>

// The captions of the colour selector. Each takes a language code (empty for the user's
// language) and returns the translation under "VexlinColorPickerStrings." + its name, or
// the English text when there is none.
namespace VexlinColorPickerStrings {

QString ButtonCancel(const QString& language = QString());
QString ButtonOK(const QString& language = QString());
QString LabelAlpha(const QString& language = QString());
QString LabelBlue(const QString& language = QString());
QString LabelGreen(const QString& language = QString());
QString LabelHexValue(const QString& language = QString());
QString LabelRed(const QString& language = QString());
QString LabelSelectedColor(const QString& language = QString());
QString Title(const QString& language = QString());

} // namespace VexlinColorPickerStrings
