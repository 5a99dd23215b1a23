/*
 * Gives the colour selector its captions: each function hands its own key and English text to one
 * shared lookup, which asks the installed translators first.
 */
#include "kit/colorpicker/VexlinColorPickerStrings.h"

#include <QCoreApplication>

namespace VexlinColorPickerStrings {
namespace {

// The installed translators answer under the context "VexlinColorPickerStrings"; only the
// user's language is installed, so the code is not looked at.
QString lookup(const char* name, const char* english)
{
    // The key repeats the context as a prefix, so a translation file must list the full dotted
    // name.
    const QByteArray key = QByteArray("VexlinColorPickerStrings.") + name;
    const QString translated = QCoreApplication::translate("VexlinColorPickerStrings", key.constData());
    // translate() returns its source text when it finds no translation: for Title,
    // "VexlinColorPickerStrings.Title" comes back unchanged and "Color Selector" is returned.
    return translated == QLatin1String(key) ? QString::fromLatin1(english) : translated;
}

} // namespace

QString ButtonCancel(const QString&) { return lookup("ButtonCancel", "Cancel"); }
QString ButtonOK(const QString&) { return lookup("ButtonOK", "OK"); }
QString LabelAlpha(const QString&) { return lookup("LabelAlpha", "Alpha:"); }
QString LabelBlue(const QString&) { return lookup("LabelBlue", "Blue:"); }
QString LabelGreen(const QString&) { return lookup("LabelGreen", "Green:"); }
QString LabelHexValue(const QString&) { return lookup("LabelHexValue", "Hex Value:"); }
QString LabelRed(const QString&) { return lookup("LabelRed", "Red:"); }
QString LabelSelectedColor(const QString&) { return lookup("LabelSelectedColor", "Selected Color:"); }
QString Title(const QString&) { return lookup("Title", "Color Selector"); }

} // namespace VexlinColorPickerStrings
