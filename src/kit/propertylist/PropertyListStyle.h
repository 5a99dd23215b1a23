#pragma once

#include "core/settings/Colour.h"

#include <QString>
#include <QtGlobal>

// The custom look of a property list: the colours, fonts and text styles its painting takes
// while CustomStyle is on (off, it paints its built-in look and reads none of the others).
// Unset, every colour is opaque black, every font name empty and every size 0.
struct PropertyListStyle {
    bool CustomStyle = false;
    core::settings::Colour ExpanderColor;
    core::settings::Colour IconColor;

    core::settings::Colour HeaderBGColor;
    core::settings::Colour HeaderTextColor;
    QString HeaderTextFont;
    qint64 HeaderTextSize = 0;
    bool HeaderBold = false;
    bool HeaderItalic = false;
    bool HeaderUnderline = false;

    core::settings::Colour NameBGColor;
    core::settings::Colour NameBGHighlight;
    core::settings::Colour NameTextColor;
    QString NameTextFont;
    qint64 NameTextSize = 0;
    bool NameBold = false;
    bool NameItalic = false;
    bool NameUnderline = false;

    core::settings::Colour UnusedBGColor;

    core::settings::Colour ValueBGColor;
    core::settings::Colour ValueBGHighlight;
    core::settings::Colour ValueTextColor;
    QString ValueTextFont;
    qint64 ValueTextSize = 0;
    bool ValueBold = false;
    bool ValueItalic = false;
    bool ValueUnderline = false;
};
