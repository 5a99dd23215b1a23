#include "core/model/MapMembers.h"

#include "core/model/MemberRecord.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"

using namespace core::settings;

namespace core::model {

namespace {

Colour toColour(const QVariant& value, Colour fallback)
{
    if (value.typeId() == qMetaTypeId<Colour>())
        return value.value<Colour>();
    Colour colour;
    return Colour::fromText(value.toString(), &colour) ? colour : fallback;
}

const Colour kDefaultColour(0, 255, 0);

} // namespace

MapMembers::MapMembers(const QString& record, AppSettings* settings) : mSettings(settings)
{
    Update(record, true);
}

void MapMembers::Update(const QString& record, bool withStyle)
{
    const MemberRecord r = MemberRecord::parse(record);
    Username = r.Username;
    X = r.X;
    Y = r.Y;
    Facet = r.Facet;
    HP = r.HP;
    InBattle = r.InBattle;
    IsDead = r.IsDead;
    if (withStyle)
        loadStyle();
}

void MapMembers::loadStyle()
{
    AppSettings* store = mSettings;
    if (!store) {
        mMemberColor = kDefaultColour;
        mMemberFont = QStringLiteral("System");
        mMemberFontSize = 0;
        HealthbarSize = 10;
        return;
    }
    // Names come from the group server and from any local page, so the style is only read:
    // a key is written when the user changes the style, never for a name merely seen.
    mMemberColor = toColour(store->StoredValue(Username + Keys::MemberColorSuffix, QStringLiteral("&c00ff00")), kDefaultColour);
    mMemberFont = AppSettings::TextForm(store->StoredValue(Username + Keys::MemberFontSuffix, QStringLiteral("System")));
    mMemberFontSize = AppSettings::ToInteger(store->StoredValue(Username + Keys::MemberSizeSuffix, QStringLiteral("0")));
    const QString healthbarDefault = store->GetText(Keys::HBSize, QStringLiteral("10"));
    HealthbarSize = AppSettings::ToInteger(store->StoredValue(Username + Keys::MemberHealthbarSuffix, healthbarDefault));
}

void MapMembers::setMemberColor(Colour colour)
{
    mMemberColor = colour;
    if (AppSettings* store = mSettings)
        store->SetValue(Username + Keys::MemberColorSuffix, QVariant::fromValue(colour));
}

void MapMembers::setMemberFont(const QString& font)
{
    mMemberFont = font;
    if (AppSettings* store = mSettings)
        store->SetValue(Username + Keys::MemberFontSuffix, font);
}

void MapMembers::setMemberFontSize(qint64 size)
{
    mMemberFontSize = size;
    if (AppSettings* store = mSettings)
        store->SetValue(Username + Keys::MemberSizeSuffix, size);
}

} // namespace core::model
