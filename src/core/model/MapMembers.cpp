/*
 * Keeps one map member's fields and display style in step with its record line and the settings
 * store. Update parses a line and copies its fields; loadStyle then uses the name just stored to
 * find that name's colour, font and sizes. The setters work the other way: they change the member
 * first and write the value under the same name if there is a store.
 */
#include "core/model/MapMembers.h"

#include "core/model/MemberRecord.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"

using namespace core::settings;

namespace core::model {

namespace {

// The value may hold a Colour itself or its text form; text that fromText refuses gives the
// fallback, so a damaged setting still yields a usable colour.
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
    // mSettings is already set by the initializer list, which loadStyle relies on.
    Update(record, true);
}

// LastUpdate and PositionKnown are not part of a record and stay as they were.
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
    // This has to follow the assignment of Username, because the style keys are built from it.
    if (withStyle)
        loadStyle();
}

void MapMembers::loadStyle()
{
    AppSettings* store = mSettings;
    if (!store) {
        mMemberColor = toColour(QString(CoreOptions::MemberColor.Default), kDefaultColour);
        mMemberFont = CoreOptions::MemberFont.Default;
        mMemberFontSize = AppSettings::ToInteger(QString(CoreOptions::MemberSize.Default));
        HealthbarSize = AppSettings::ToInteger(QString(CoreOptions::HBSize.Default));
        return;
    }
    // Names come from the group server and from any local page, so the style is only read:
    // a key is written when the user changes the style, never for a name merely seen.
    mMemberColor = toColour(CoreOptions::MemberColor.stored(*store, Username), kDefaultColour);
    mMemberFont = AppSettings::TextForm(CoreOptions::MemberFont.stored(*store, Username));
    mMemberFontSize = AppSettings::ToInteger(CoreOptions::MemberSize.stored(*store, Username));
    // The health bar size alone has a general setting behind it: a name without a stored size of
    // its own takes the current HBSize.
    const QString healthbarDefault = CoreOptions::HBSize.text(*store);
    HealthbarSize = AppSettings::ToInteger(
        store->StoredValue(CoreOptions::MemberHealthbar.key(Username), healthbarDefault));
}

void MapMembers::setMemberColor(Colour colour)
{
    mMemberColor = colour;
    if (AppSettings* store = mSettings)
        CoreOptions::MemberColor.write(*store, Username, QVariant::fromValue(colour));
}

void MapMembers::setMemberFont(const QString& font)
{
    mMemberFont = font;
    if (AppSettings* store = mSettings)
        CoreOptions::MemberFont.write(*store, Username, font);
}

void MapMembers::setMemberFontSize(qint64 size)
{
    mMemberFontSize = size;
    if (AppSettings* store = mSettings)
        CoreOptions::MemberSize.write(*store, Username, size);
}

} // namespace core::model
