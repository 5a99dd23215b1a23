#pragma once

#include "core/settings/Colour.h"
#include "kit/propertylist/PropertyListStyle.h"

#include <QString>

class KitGraphics;

// The font of one group of texts (header captions, names or values).
struct PropertyListTextLook {
    QString font;
    qint64 size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    /// Sets font, size and styles on g.
    void applyTo(KitGraphics& g) const;
};

// What each element of a property list is painted in, for one paint: the built-in look in the
// desktop's light or dark variant, or the custom style. The theme is asked afresh each time
// one is made, so a change of theme shows at the next paint.
struct PropertyListPalette {
    /// Selection blue of the built-in look.
    static constexpr core::settings::Colour kSelection{66, 134, 244};
    /// The built-in font of every text.
    static constexpr const char* kFont = "Helvetica";
    static constexpr qint64 kFontSize = 14;

    core::settings::Colour unused;
    core::settings::Colour header;
    core::settings::Colour headerLine;
    core::settings::Colour name;
    core::settings::Colour nameSelected;
    core::settings::Colour strip;
    core::settings::Colour nameLine;
    core::settings::Colour value;
    core::settings::Colour valueSelected;
    core::settings::Colour valueLine;
    core::settings::Colour pictureLine;
    core::settings::Colour headerText;
    core::settings::Colour nameText;
    core::settings::Colour valueText;
    /// Name and value texts of the selected row; the custom style keeps its own colours.
    core::settings::Colour nameTextSelected;
    core::settings::Colour valueTextSelected;
    /// The in-place editor's text.
    core::settings::Colour editorText;
    PropertyListTextLook headerLook;
    PropertyListTextLook nameLook;
    PropertyListTextLook valueLook;

    static PropertyListPalette Make(const PropertyListStyle& style);
};
