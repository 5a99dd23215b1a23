#pragma once

#include "kit/propertylist/PropertyListChild.h"
#include "kit/propertylist/PropertyListHeader.h"

#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>
#include <memory>

class MapCanvas;
class QCheckBox;
class QLineEdit;
class VexlinColorPicker;
class VexlinPropertyList;

namespace core::model {
class Overlay;
}
namespace core::settings {
class AppSettings;
}

Q_DECLARE_METATYPE(std::shared_ptr<core::model::Overlay>)
// A fixed header's rows name their header weakly: the header holds its rows.
Q_DECLARE_METATYPE(std::weak_ptr<PropertyListHeader>)

// The settings window's Overlays page: the on-map controls', the movement trail's and the
// destination route's options and every overlay's, as rows of one property list. An edit is
// applied at once: the controls' and the route's options and each overlay's go into the store
// (an overlay's also into the Overlay the map draws), the trail's only into the window's hidden
// trail controls, which the window's OK saves. Colour rows are edited in the shared colour
// selector through the window's hidden swatch (`Editing`), every change of it applied live to
// the row held in colorEditNode.
class OverlaysPage {
public:
    // The window's controls the page works with.
    struct Controls {
        VexlinPropertyList* List = nullptr;
        QCheckBox* TrailEnabled = nullptr;
        QLineEdit* TrailSize = nullptr;
        QLineEdit* TrailLength = nullptr;
        VexlinColorPicker* TrailStart = nullptr;
        VexlinColorPicker* TrailEnd = nullptr;
        VexlinColorPicker* Editing = nullptr;
    };
    /// `map` gives the main window's map, or null while there is none.
    OverlaysPage(Controls controls, core::settings::AppSettings& store,
                 const QList<std::shared_ptr<core::model::Overlay>>& overlays, std::function<MapCanvas*()> map);

    /// Builds every header and row once and shows them.
    void Init();
    /// A row's value changed through the list's own editing.
    void ValueChange(const PropertyListChildPtr& row);
    /// A colour row was clicked: the selector edits it from now on. Always true (the list
    /// opens no editor of its own).
    bool ColorEdit(const PropertyListChildPtr& row);
    /// The hidden swatch's colour changed: it goes where colorEditNode's row stands for.
    void ColorChange();

    /// The row whose colour the selector edits; none before the first colour click.
    const PropertyListChildPtr& colorEditNode() const { return mColorEditNode; }

    /// The labels of the controls' coordinate formats, in the formats' order.
    static const QStringList& CoordinateFormatLabels();
    static QString OverlayKey(const core::model::Overlay& overlay);

    static constexpr const char* kMapControls = "Map Controls";
    static constexpr const char* kMovementTrail = "Movement Trail";
    static constexpr const char* kDestinationRoute = "Destination Route";

private:
    void addMapControls();
    void addMovementTrail();
    void addDestinationRoute();
    void addOverlay(const std::shared_ptr<core::model::Overlay>& overlay);
    void editOverlay(core::model::Overlay& overlay, const PropertyListChild& row);
    void editTrail(const PropertyListChild& row);
    void editRoute(const PropertyListChild& row);
    void editMapControls(const PropertyListChild& row);
    void reloadControls();
    void repaintMap();

    Controls mControls;
    core::settings::AppSettings& mStore;
    const QList<std::shared_ptr<core::model::Overlay>>& mOverlays;
    std::function<MapCanvas*()> mMap;
    PropertyListChildPtr mColorEditNode;
};
