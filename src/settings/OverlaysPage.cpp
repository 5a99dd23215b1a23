/*
 * Turns the options of the map controls, the movement trail, the destination route and the
 * overlays into rows of one property list, and carries an edited row's value back to where it
 * lives. Init builds the rows and gives each one a tag that leads to its overlay or its header.
 * ValueChange reads that tag and then finds the option by the row's name, so the names used when
 * building must match those tested when editing. Clicked colour rows take another path: ColorEdit
 * remembers the row and opens the selector, and ColorChange puts the colour that comes back in its
 * place.
 */
#include "settings/OverlaysPage.h"

#include "core/model/Overlay.h"
#include "core/settings/AppSettings.h"
#include "kit/colorpicker/VexlinColorPicker.h"
#include "kit/colors/VexlinColors.h"
#include "kit/propertylist/VexlinPropertyList.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapControlLayer.h"
#include "settings/OverlaysPageOptions.h"
#include "startup/StartupKeys.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>

using core::model::Overlay;
using core::settings::Colour;
using core::settings::SetColorValue;
using Types = PropertyListChild::Types;
namespace Options = OverlaysPageOptions;

namespace {

// Headers and rows are recognised by their visible text, ignoring case. A row renamed in an add
// method but not in the matching edit method still shows, but its edits match no branch and are
// dropped without a message.
bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString boolText(bool on)
{
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// Appends a row to `header` with `tag` as its link to what it shows.
void addRow(PropertyListHeader& header, const QVariant& tag, const QString& name, const QString& value, Types type,
            std::vector<PropertyListChild::ListItem> items = {})
{
    auto row = std::make_shared<PropertyListChild>(name, value, type, true, std::move(items));
    row->Tag = tag;
    header.Children.push_back(std::move(row));
}

// A strong pointer here would tie header and rows in a circle, since the header's Children own the
// rows that carry this tag, and neither would be freed.
QVariant headerTag(const PropertyListHeaderPtr& header)
{
    return QVariant::fromValue(std::weak_ptr<PropertyListHeader>(header));
}

// The exact type test tells an overlay's tag from a header's. Any other tag gives null, which
// sends ValueChange on to headerOf and ColorChange on to the header's text.
std::shared_ptr<Overlay> overlayOf(const QVariant& tag)
{
    if (tag.metaType() != QMetaType::fromType<std::shared_ptr<Overlay>>())
        return nullptr;
    return tag.value<std::shared_ptr<Overlay>>();
}

// Null comes back for a tag of another type and also for a header that no longer exists, because
// lock() on an expired weak pointer gives an empty one. ValueChange then ignores the row.
PropertyListHeaderPtr headerOf(const QVariant& tag)
{
    if (tag.metaType() != QMetaType::fromType<std::weak_ptr<PropertyListHeader>>())
        return nullptr;
    return tag.value<std::weak_ptr<PropertyListHeader>>().lock();
}

} // namespace

OverlaysPage::OverlaysPage(Controls controls, core::settings::AppSettings& store,
                           const QList<std::shared_ptr<Overlay>>& overlays, std::function<MapCanvas*()> map)
    : mControls(controls), mStore(store), mOverlays(overlays), mMap(std::move(map))
{
}

const QStringList& OverlaysPage::CoordinateFormatLabels()
{
    static const QStringList labels{QStringLiteral("World and (X, Y)"), QStringLiteral("World Only"),
                                    QStringLiteral("(X, Y) Only")};
    return labels;
}

// The key is built from the file name alone, so an overlay keeps its settings when its folder
// changes. Native separators become slashes first because QFileInfo splits a path at slashes. The
// edit methods append the suffix of the single setting to this key.
QString OverlaysPage::OverlayKey(const Overlay& overlay)
{
    return StartupKeys::OverlayPrefix + QFileInfo(QDir::fromNativeSeparators(overlay.Path)).fileName();
}

// ---- building ----

void OverlaysPage::Init()
{
    addMapControls();
    addMovementTrail();
    addDestinationRoute();
    for (const std::shared_ptr<Overlay>& overlay : mOverlays)
        addOverlay(overlay);
    mControls.List->Reload();
}

void OverlaysPage::addMapControls()
{
    const PropertyListHeaderPtr header = PropertyListHeader::Make(QLatin1String(kMapControls), *mControls.List, true);
    const QVariant tag = headerTag(header);
    const auto number = [this](const core::settings::SettingOption& option) {
        return QString::number(option.integer(mStore));
    };
    addRow(*header, tag, QStringLiteral("Show Controls"), boolText(Options::ShowControls.boolean(mStore)),
           Types::Boolean);
    addRow(*header, tag, QStringLiteral("Auto-Hide"), boolText(Options::AutoHide.boolean(mStore)), Types::Boolean);
    addRow(*header, tag, QStringLiteral("Hide After (seconds)"), number(Options::HideDelay), Types::Integer);
    addRow(*header, tag, QStringLiteral("Opacity (%)"), number(Options::Opacity), Types::Integer);
    const QStringList& labels = CoordinateFormatLabels();
    // A stored number outside the three formats is brought into range before it serves as an
    // index: 7 becomes 2, the last label, and -1 becomes 0. Without this, labels.at could be asked
    // for an element that is not there.
    const qint64 format = std::clamp<qint64>(Options::CoordFormat.integer(mStore), 0, labels.size() - 1);
    std::vector<PropertyListChild::ListItem> formats;
    for (qsizetype i = 0; i < labels.size(); ++i)
        formats.emplace_back(labels.at(i), QString::number(i));
    addRow(*header, tag, QStringLiteral("Coordinates"), labels.at(format), Types::PopupList, std::move(formats));
    addRow(*header, tag, QStringLiteral("Text Size"), number(Options::FontSize), Types::Integer);
    addRow(*header, tag, QStringLiteral("Text Color"), VexlinColors::toHex8(Options::TextColor.read(mStore)),
           Types::Color);
    addRow(*header, tag, QStringLiteral("Background Color"), VexlinColors::toHex8(Options::BackColor.read(mStore)),
           Types::Color);
}

void OverlaysPage::addMovementTrail()
{
    const PropertyListHeaderPtr header =
        PropertyListHeader::Make(QLatin1String(kMovementTrail), *mControls.List, true);
    const QVariant tag = headerTag(header);
    // These rows start from the window's trail controls and not from the store, so the controls
    // must be loaded before Init runs; otherwise the rows would show the controls' form values.
    addRow(*header, tag, QStringLiteral("Enabled"), boolText(mControls.TrailEnabled->isChecked()), Types::Boolean);
    addRow(*header, tag, QStringLiteral("Size"), mControls.TrailSize->text(), Types::Integer);
    addRow(*header, tag, QStringLiteral("Length"), mControls.TrailLength->text(), Types::Integer);
    addRow(*header, tag, QStringLiteral("Start Color"), VexlinColors::toHex8(mControls.TrailStart->ColorValue()),
           Types::Color);
    addRow(*header, tag, QStringLiteral("End Color"), VexlinColors::toHex8(mControls.TrailEnd->ColorValue()),
           Types::Color);
}

void OverlaysPage::addDestinationRoute()
{
    const PropertyListHeaderPtr header =
        PropertyListHeader::Make(QLatin1String(kDestinationRoute), *mControls.List, true);
    const QVariant tag = headerTag(header);
    addRow(*header, tag, QStringLiteral("Enabled"), boolText(Options::RouteEnabled.boolean(mStore)), Types::Boolean);
    addRow(*header, tag, QStringLiteral("Color"), VexlinColors::toHex8(Options::RouteColor.read(mStore)),
           Types::Color);
    addRow(*header, tag, QStringLiteral("Size"), QString::number(Options::RouteSize.integer(mStore)), Types::Integer);
}

void OverlaysPage::addOverlay(const std::shared_ptr<Overlay>& overlay)
{
    const PropertyListHeaderPtr header = PropertyListHeader::Make(overlay->Name, *mControls.List, true);
    const QVariant tag = QVariant::fromValue(overlay);
    // The header carries the overlay just as its rows do: ValueChange reads the row's tag, but
    // ColorChange looks up the header and reads the tag there. Without this line a colour picked
    // in the selector would not reach the overlay.
    header->Tag = tag;
    addRow(*header, tag, QStringLiteral("Enabled"), boolText(overlay->Enabled), Types::Boolean);
    addRow(*header, tag, QStringLiteral("Order"), QString::number(overlay->Order), Types::Integer);
    addRow(*header, tag, QStringLiteral("Override Color"), boolText(overlay->OverrideColor), Types::Boolean);
    addRow(*header, tag, QStringLiteral("Color"), VexlinColors::toHex8(overlay->OverrideColorValue), Types::Color);
}

// ---- value edits ----

void OverlaysPage::ValueChange(const PropertyListChildPtr& row)
{
    if (!row)
        return;
    // An overlay's row is one whatever its header's text says.
    if (const std::shared_ptr<Overlay> overlay = overlayOf(row->Tag)) {
        editOverlay(*overlay, *row);
        return;
    }
    const PropertyListHeaderPtr header = headerOf(row->Tag);
    if (!header)
        return;
    if (same(header->Text, QLatin1String(kMovementTrail))) {
        editTrail(*row);
    } else if (same(header->Text, QLatin1String(kDestinationRoute))) {
        editRoute(*row);
        repaintMap();
    } else if (same(header->Text, QLatin1String(kMapControls))) {
        editMapControls(*row);
        // Also when nothing was stored: the controls read their options again.
        reloadControls();
    }
}

void OverlaysPage::editOverlay(Overlay& overlay, const PropertyListChild& row)
{
    // The map reads these fields at every paint: nothing is repainted here.
    const QString key = OverlayKey(overlay);
    // Each branch sets the overlay's field first and then stores that same field, so the overlay
    // and the store hold one value.
    if (same(row.Name, QLatin1String("Enabled"))) {
        overlay.Enabled = row.ValueBoolean();
        mStore.SetValue(key + StartupKeys::OverlayEnabled, overlay.Enabled);
    } else if (same(row.Name, QLatin1String("Order"))) {
        overlay.Order = row.ValueInteger();
        mStore.SetValue(key + StartupKeys::OverlayOrder, overlay.Order);
    } else if (same(row.Name, QLatin1String("Override Color"))) {
        overlay.OverrideColor = row.ValueBoolean();
        mStore.SetValue(key + StartupKeys::OverlayOverrideColor, overlay.OverrideColor);
    } else if (same(row.Name, QLatin1String("Color"))) {
        overlay.OverrideColorValue = row.ValueColor();
        SetColorValue(mStore, key + StartupKeys::OverlayColor, overlay.OverrideColorValue);
    }
}

void OverlaysPage::editTrail(const PropertyListChild& row)
{
    // The window's OK saves these controls; nothing reaches the store before.
    if (same(row.Name, QLatin1String("Enabled")))
        mControls.TrailEnabled->setChecked(row.ValueBoolean());
    else if (same(row.Name, QLatin1String("Size")))
        mControls.TrailSize->setText(QString::number(row.ValueInteger()));
    else if (same(row.Name, QLatin1String("Length")))
        mControls.TrailLength->setText(QString::number(row.ValueInteger()));
    else if (same(row.Name, QLatin1String("Start Color")))
        mControls.TrailStart->setColorValue(row.ValueColor());
    else if (same(row.Name, QLatin1String("End Color")))
        mControls.TrailEnd->setColorValue(row.ValueColor());
}

// The route's options go straight into the store, and ValueChange repaints the map afterwards. The
// size has a lower bound of 1, so 0 or -3 is stored as 1; no upper bound is set here.
void OverlaysPage::editRoute(const PropertyListChild& row)
{
    if (same(row.Name, QLatin1String("Enabled")))
        Options::RouteEnabled.write(mStore, row.ValueBoolean());
    else if (same(row.Name, QLatin1String("Color")))
        Options::RouteColor.write(mStore, row.ValueColor());
    else if (same(row.Name, QLatin1String("Size")))
        Options::RouteSize.write(mStore, std::max<qint64>(1, row.ValueInteger()));
}

void OverlaysPage::editMapControls(const PropertyListChild& row)
{
    const qint64 number = row.ValueInteger();
    if (same(row.Name, QLatin1String("Show Controls"))) {
        Options::ShowControls.write(mStore, row.ValueBoolean());
    } else if (same(row.Name, QLatin1String("Auto-Hide"))) {
        Options::AutoHide.write(mStore, row.ValueBoolean());
    } else if (same(row.Name, QLatin1String("Hide After (seconds)"))) {
        Options::HideDelay.write(mStore, std::max<qint64>(0, number));
    } else if (same(row.Name, QLatin1String("Opacity (%)"))) {
        // The opacity is held between 10 and 100: 5 is stored as 10 and 250 as 100, while 60
        // stays.
        Options::Opacity.write(mStore, std::min<qint64>(100, std::max<qint64>(10, number)));
    } else if (same(row.Name, QLatin1String("Coordinates"))) {
        const QStringList& labels = CoordinateFormatLabels();
        // A label's position in the list is the number of its format, so "(X, Y) Only" is stored
        // as 2. Changing the order of the labels would change what stored numbers mean.
        const auto found = std::find_if(labels.begin(), labels.end(),
                                        [&row](const QString& label) { return same(label, row.Value); });
        // A text that is none of the labels stores the first format.
        Options::CoordFormat.write(mStore, qint64(found == labels.end() ? 0 : found - labels.begin()));
    } else if (same(row.Name, QLatin1String("Text Size"))) {
        // The text size is held between 8 and 24: 5 is stored as 8 and 40 as 24.
        Options::FontSize.write(mStore, std::min<qint64>(24, std::max<qint64>(8, number)));
    } else if (same(row.Name, QLatin1String("Text Color"))) {
        Options::TextColor.write(mStore, row.ValueColor());
    } else if (same(row.Name, QLatin1String("Background Color"))) {
        Options::BackColor.write(mStore, row.ValueColor());
    }
}

void OverlaysPage::reloadControls()
{
    // Both the function and the map it returns may be missing, and then nothing happens. The
    // settings are loaded before update() so that the repaint uses the new ones.
    if (MapCanvas* map = mMap ? mMap() : nullptr) {
        map->Overlay_().LoadSettings();
        map->update();
    }
}

void OverlaysPage::repaintMap()
{
    if (MapCanvas* map = mMap ? mMap() : nullptr)
        map->update();
}

// ---- colour edits ----

bool OverlaysPage::ColorEdit(const PropertyListChildPtr& row)
{
    // The row must be remembered before the swatch is set, because setting it can run ColorChange,
    // which works on the remembered row. In the other order the new colour would land on the row
    // clicked before.
    mColorEditNode = row;
    // A colour other than the swatch's runs ColorChange for this row at once, with its own
    // colour.
    mControls.Editing->setColorValue(row->ValueColor());
    mControls.Editing->ShowColorPicker();
    return true;
}

void OverlaysPage::ColorChange()
{
    // The row is held as a record: the reload below and the list's own rebuilds never move it.
    const PropertyListChildPtr row = mColorEditNode;
    if (!row)
        return;
    const Colour colour = mControls.Editing->ColorValue();
    // For a row the list finds under no header, the colour is stored nowhere; only the row's text
    // is updated below.
    if (const PropertyListHeaderPtr header = mControls.List->FindHeaderByChild(row)) {
        if (const std::shared_ptr<Overlay> overlay = overlayOf(header->Tag)) {
            overlay->OverrideColorValue = colour;
            SetColorValue(mStore, OverlayKey(*overlay) + StartupKeys::OverlayColor, colour);
        } else if (same(header->Text, QLatin1String(kDestinationRoute))) {
            Options::RouteColor.write(mStore, colour);
            repaintMap();
        } else if (same(header->Text, QLatin1String(kMovementTrail))) {
            if (same(row->Name, QLatin1String("Start Color")))
                mControls.TrailStart->setColorValue(colour);
            else if (same(row->Name, QLatin1String("End Color")))
                mControls.TrailEnd->setColorValue(colour);
        } else if (same(header->Text, QLatin1String(kMapControls))) {
            const bool text = same(row->Name, QLatin1String("Text Color"));
            const bool back = same(row->Name, QLatin1String("Background Color"));
            if (text)
                Options::TextColor.write(mStore, colour);
            else if (back)
                Options::BackColor.write(mStore, colour);
            // The controls are reloaded only when one of their two colours was stored.
            if (text || back)
                reloadControls();
        }
    }
    row->Value = VexlinColors::toHex8(colour);
    mControls.List->Reload();
}
