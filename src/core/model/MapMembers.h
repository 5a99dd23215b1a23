#pragma once

#include "core/settings/Colour.h"

#include <QString>
#include <QtGlobal>

namespace core::settings {
class AppSettings;
}

namespace core::model {

// One character on the map: another group member, the user's own, or another of the user's
// local characters. Made from and updated with a MemberRecord line. Its display style lives in
// the settings under keys made from its name ("<name>_color", "_font", "_size", "_hbsize"), so
// every character of one name shares it. Used on the UI thread only.
class MapMembers {
public:
    /// A member made from `record`, its style read from `settings` (which must outlive it)
    /// and saved there only by the setters; without a store the style is the default one and
    /// nothing is saved.
    MapMembers(const QString& record, core::settings::AppSettings* settings);

    /// Takes the record's fields; with `withStyle` also loads the style from the settings.
    void Update(const QString& record, bool withStyle);

    core::settings::Colour MemberColor() const { return mMemberColor; }
    QString MemberFont() const { return mMemberFont; }
    qint64 MemberFontSize() const { return mMemberFontSize; }
    // Each stores the value and saves it under the member's name at once.
    void setMemberColor(core::settings::Colour colour);
    void setMemberFont(const QString& font);
    void setMemberFontSize(qint64 size);

    qint64 Facet = 0;         // a FacetID
    qint64 HealthbarSize = 0;
    qint64 HP = 0;            // percent
    bool InBattle = false;
    bool IsDead = false;
    qint64 LastUpdate = 0;    // ticks of 1/60 s at the server's last record; 0 until then
    QString Username;
    qint64 X = 0;
    qint64 Y = 0;
    /// False while no source has reported where the character stands (the user's own member
    /// before the first report): X and Y hold no place then, and the map draws none.
    bool PositionKnown = true;

private:
    void loadStyle();

    core::settings::AppSettings* mSettings;

    core::settings::Colour mMemberColor{0, 255, 0};
    QString mMemberFont;      // "System" is the platform's font
    qint64 mMemberFontSize = 0; // 0: the drawing surface's default size
};

} // namespace core::model
