/*
 * Builds the map's context menu as a tree of entries and later runs the command of the entry
 * picked. Build reads the hover kept in MapInteraction: a member under the pointer wins over a
 * marker, and a marker wins over the bare map. An entry can carry what its command needs, as a tag
 * or as a subject, because the hover may change while the menu is open. Eval puts the subject back
 * under the pointer, tries the tag before the text, restores the hover and then drops a hovered
 * marker that has left the map's list.
 */
#include "mapview/MapContextMenu.h"

#include "core/app/App.h"
#include "core/log/DebugLog.h"
#include "core/model/MapMarker.h"
#include "core/model/MapMembers.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingKeys.h"
#include "core/settings/ValueText.h"
#include "core/ui/DialogHelpers.h"
#include "core/ui/NamedPictures.h"
#include "groupserver/ClientSocket.h"
#include "mapview/MapCanvas.h"
#include "mapview/MapMenuServices.h"

#include <QClipboard>
#include <QGuiApplication>

#include <functional>
#include <utility>

using namespace core::model;
namespace CoreOptions = core::settings::CoreOptions;

namespace {

using Member = std::shared_ptr<MapMembers>;
using Marker = std::shared_ptr<MapMarker>;

bool isInternal(const MapMarker& marker)
{
    return marker.Identifier.compare(InternalCategory, Qt::CaseInsensitive) == 0;
}

// Even numbers from `first` to `last`, each an entry of `menu` tagged `tag` that sets that
// style of `member`.
void addEvenNumbers(MapMenuEntry& menu, int first, int last, const QString& tag, const Member& member)
{
    // Both ends count when they are even: 6 to 72 gives 34 entries, 0 to 50 gives 26. The number
    // is kept as the entry's text, which setMemberStyle later receives as the value.
    for (int n = first; n <= last; n += 2)
        menu.Add(QString::number(n), tag).Subject = member;
}

// While a command runs, the member or marker its entry was built for lies under the pointer
// (the commands and the marker windows they open read it there); afterwards what lay there
// before comes back. An entry without a subject leaves the hover as it stands.
class SubjectUnderPointer {
public:
    // The old hover is saved in the initialisers, before the body overwrites it. A subject that
    // holds a null pointer still counts as one, so the commands test the hover for null
    // themselves.
    SubjectUnderPointer(MapInteraction& hands, const MapMenuEntry::SubjectValue& subject)
        : mHands(hands), mMember(hands.PlayerOver), mMarker(hands.MarkerOver),
          mActive(!std::holds_alternative<std::monostate>(subject))
    {
        if (const Member* member = std::get_if<Member>(&subject)) {
            // The hovered marker is left alone here, since the member commands read PlayerOver
            // only.
            hands.PlayerOver = *member;
        } else if (const Marker* marker = std::get_if<Marker>(&subject)) {
            hands.PlayerOver = nullptr; // the marker menu is the one of no member
            hands.MarkerOver = *marker;
        }
    }
    ~SubjectUnderPointer()
    {
        if (!mActive)
            return;
        mHands.PlayerOver = std::move(mMember);
        mHands.MarkerOver = std::move(mMarker);
    }
    // Not copyable: a copy would put the saved hover back a second time, when its own life ends.
    SubjectUnderPointer(const SubjectUnderPointer&) = delete;
    SubjectUnderPointer& operator=(const SubjectUnderPointer&) = delete;

private:
    MapInteraction& mHands;
    Member mMember;
    Marker mMarker;
    bool mActive;
};

} // namespace

std::unique_ptr<MapMenuEntry> MapContextMenu::Build() const
{
    auto root = std::make_unique<MapMenuEntry>();
    const MapInteraction& hands = mMap.Interaction();
    if (hands.PlayerOver)
        memberMenu(*root);
    else if (hands.MarkerOver)
        markerMenu(*root);
    else
        mapMenu(*root);
    return root;
}

void MapContextMenu::memberMenu(MapMenuEntry& root) const
{
    const Member member = mMap.Interaction().PlayerOver;
    // The member goes in as the tag, not as the subject: evalByTag takes a member tag to mean
    // "follow this one".
    root.Add(FollowPlayerText, member);
    root.AddSeparator();
    MapMenuEntry& fonts = root.Add(QStringLiteral("Font Face"));
    for (const QString& font : core::ui::GetFontArray())
        fonts.Add(font, FontTag).Subject = member;
    addEvenNumbers(root.Add(QStringLiteral("Font Size")), 6, 72, SizeTag, member);
    addEvenNumbers(root.Add(QStringLiteral("Health Bar Size")), 0, 50, HealthbarTag, member);
    root.Add(ColorText).Subject = member;
}

void MapContextMenu::markerMenu(MapMenuEntry& root) const
{
    const Marker marker = mMap.Interaction().MarkerOver;
    const Marker& destination = mMap.Scene().Destination;
    // With no destination set, this offers to set one and the entry to clear it is absent. When
    // the marker is itself the destination, only clearing is offered.
    if (marker != destination)
        root.Add(SetDestinationText, marker);
    if (destination)
        root.Add(ClearDestinationText);
    root.AddSeparator();
    MapMenuEntry& edit = root.Add(EditMarkerText);
    edit.Subject = marker;
    // Markers of the internal category can't be edited, but they can be deleted unless they are
    // the destination.
    edit.Enabled = !isInternal(*marker);
    MapMenuEntry& remove = root.Add(DeleteMarkerText);
    remove.Subject = marker;
    remove.Enabled = marker != destination;
    root.AddSeparator();
    // The point is copied into the tag when the menu is built, so copyCoordinates needs no hover
    // and serves this menu and the map's alike.
    root.Add(CopyCoordinatesText, MapPoint{marker->X, marker->Y});
    root.Add(CreateLinkText).Subject = marker;
}

void MapContextMenu::mapMenu(MapMenuEntry& root) const
{
    // A copy: the mouse moving on while the menu is open does not move the point.
    const MapPoint point = mMap.Interaction().MousePosition;
    root.Add(SetDestinationHereText);
    if (mMap.Scene().Destination)
        root.Add(ClearDestinationText);
    root.AddSeparator();
    root.Add(AddMarkerHereText);
    root.Add(CenterHereText, point);
    root.Add(CopyCoordinatesText, point);
    root.AddSeparator();
    root.Add(ClearTemporaryText);
    root.AddSeparator();
    usersMenu(root.Add(QStringLiteral("Users")));
}

void MapContextMenu::usersMenu(MapMenuEntry& users) const
{
    const ClientSocket* socket = mMap.Scene().mySocket;
    // Without a socket, or with an empty client list, one disabled entry stands in for the
    // members; the entries below the separator are added either way.
    if (socket && !socket->Clients.isEmpty()) {
        const Member followed = mMap.FollowPlayer();
        const Member panicking = mMap.panicPlayer();
        for (const Member& member : socket->Clients) {
            // The user name is only the label. The tag decides what the entry does, so a member
            // named like a command is still followed.
            MapMenuEntry& entry = users.Add(member->Username, member);
            entry.Checked = member == followed;
            if (member == panicking)
                entry.Icon = core::ui::NamedPictures::ArrowEast();
        }
    } else {
        users.Add(QStringLiteral("No Users Connected")).Enabled = false;
    }
    users.AddSeparator();
    // The check mark is also input for the command: toggleCenterOnCharacter reads it to learn
    // which way to switch.
    users.Add(CenterOnCharacterText).Checked = mMap.CenterOnPlayer();
    users.Add(NextCharacterText);
}

void MapContextMenu::Eval(const MapMenuEntry* entry)
{
    if (!entry)
        return;
    {
        // The inner block limits how long the subject replaces the hover: its destructor runs
        // before forgetGoneMarker looks.
        const SubjectUnderPointer subject(mMap.Interaction(), entry->Subject);
        if (!evalByTag(*entry))
            evalByText(*entry);
    }
    // Must follow the block, because restoring the hover can bring back the very marker that the
    // command has just removed.
    forgetGoneMarker();
}

// A marker deleted, edited or cleared away would otherwise stay drawn, label and all, until the
// pointer moves, and the next menu would offer to change it again.
void MapContextMenu::forgetGoneMarker()
{
    MapInteraction& hands = mMap.Interaction();
    if (hands.MarkerOver && !mMap.Scene().myMarkers->contains(hands.MarkerOver)) {
        hands.MarkerOver = nullptr;
        mMap.update();
    }
}

bool MapContextMenu::evalByTag(const MapMenuEntry& entry)
{
    // Members are tested first, then style names. Any other tag, such as a marker or a map point,
    // gives false here and is read by the command that evalByText finds.
    if (const Member* member = entry.TagAs<Member>()) {
        followMember(*member);
        return true;
    }
    const QString* style = entry.TagAs<QString>();
    if (!style)
        return false;
    // A style entry is decided here even when its member is gone: a font named like a
    // command must not run that command.
    setMemberStyle(*style, entry.Text);
    return true;
}

bool MapContextMenu::evalByText(const MapMenuEntry& entry)
{
    // The table is built anew for each call and its functions capture the entry by reference,
    // which holds because the chosen one runs before this method returns.
    const std::pair<const QString&, std::function<void()>> commands[] = {
        {ColorText, [this] { chooseMemberColor(); }},
        {EditMarkerText, [this] { editMarker(); }},
        {DeleteMarkerText, [this] { deleteMarker(); }},
        {CreateLinkText, [this] { mServices.OpenMarkerLink(mMap); }},
        {ClearTemporaryText, [this] { clearTemporaryMarkers(); }},
        {SetDestinationText, [this, &entry] { setDestination(entry); }},
        {ClearDestinationText, [this] { mMap.ClearDestination(); }},
        {CenterOnCharacterText, [this, &entry] { toggleCenterOnCharacter(entry); }},
        {NextCharacterText, [this] { mServices.SelectNextCharacter(); }},
        {SetDestinationHereText, [this] { mMap.SetDestination(nullptr); }},
        {AddMarkerHereText, [this] { addMarkerHere(); }},
        {CenterHereText, [this, &entry] { centerHere(entry); }},
        {CopyCoordinatesText, [this, &entry] { copyCoordinates(entry); }},
    };
    for (const auto& [text, command] : commands) {
        if (entry.Text.compare(text, Qt::CaseInsensitive) == 0) {
            command();
            return true;
        }
    }
    return false;
}

void MapContextMenu::chooseMemberColor()
{
    const Member member = mMap.Interaction().PlayerOver;
    if (!member)
        return; // an entry made without its member
    ChooseMemberColor(mServices, *member, mMap.window());
}

void MapContextMenu::ChooseMemberColor(MapMenuServices& services, core::model::MapMembers& member, QWidget* parent)
{
    // The dialog starts from the member's present colour; when it yields no colour, the member
    // stays as it is.
    const auto chosen = services.ChooseColor(member.MemberColor().toQColor(), QStringLiteral("Select a Color"), parent);
    if (chosen)
        member.setMemberColor(core::settings::Colour::fromQColor(*chosen));
}

void MapContextMenu::editMarker()
{
    if (!mMap.Interaction().MarkerOver)
        return;
    MapInteraction& hands = mMap.Interaction();
    // The flag is up only while OpenAddMarker runs, so the window has to read it, and the hovered
    // marker, before that call returns.
    hands.isEdit = true;
    mServices.OpenAddMarker(mMap);
    hands.isEdit = false;
    mMap.update(); // the marker may have changed or moved
}

void MapContextMenu::deleteMarker()
{
    // A copy of the pointer keeps the marker alive through its removal and lets the list be
    // searched for it afterwards. The map is repainted only if it has really gone from the list.
    const Marker marker = mMap.Interaction().MarkerOver;
    if (!marker)
        return;
    mServices.RemoveMarkerFromFile(marker->Identifier, marker);
    if (!mMap.Scene().myMarkers->contains(marker))
        mMap.update();
}

void MapContextMenu::clearTemporaryMarkers()
{
    MapCanvas::MarkerList& markers = *mMap.Scene().myMarkers;
    const Marker& destination = mMap.Scene().Destination;
    // Runs from the end because removeAt shifts the later markers down: after index 2 is removed,
    // the old index 3 sits at 2 and has already been tested. Going upward would skip it.
    for (qsizetype i = markers.size() - 1; i >= 0; --i) {
        // The destination is spared even when it is internal, as the scene still refers to it;
        // ClearDestination is what takes it away.
        if (isInternal(*markers[i]) && markers[i] != destination)
            markers.removeAt(i);
    }
}

void MapContextMenu::followMember(const Member& member)
{
    // Comes first so that a glide under way, or centring on the own character, doesn't pull the
    // view off the member centred next.
    mMap.HoldView();
    mMap.CenterOnPoint(MapPoint{member->X, member->Y}, member->Facet);
    mMap.setFollowPlayer(member);
    mMap.update();
}

void MapContextMenu::setDestination(const MapMenuEntry& entry)
{
    const Marker* marker = entry.TagAs<Marker>();
    // An entry without a marker tag passes null, which leaves SetDestination to take the place
    // from under the pointer.
    mMap.SetDestination(marker ? *marker : nullptr);
}

void MapContextMenu::toggleCenterOnCharacter(const MapMenuEntry& entry)
{
    // Flips the state shown when the menu was built, not the state at the time of the click.
    // Following another member ends in both directions.
    mMap.CenterOnCharacter(!entry.Checked);
    mMap.setFollowPlayer(nullptr);
}

void MapContextMenu::addMarkerHere()
{
    MapInteraction& hands = mMap.Interaction();
    // OnMap marks this as an addition at a map point and lasts only for the call; isEdit is
    // cleared so that the window doesn't treat it as a change to an existing marker.
    hands.OnMap = true;
    hands.isEdit = false;
    mServices.OpenAddMarker(mMap);
    hands.OnMap = false;
}

void MapContextMenu::centerHere(const MapMenuEntry& entry)
{
    if (const MapPoint* point = entry.TagAs<MapPoint>()) {
        // Centring goes off before the glide, and the last argument of GlideTo keeps it from being
        // switched on at the end, so the view rests on the chosen point.
        mMap.setCenterOnPlayer(false);
        mMap.GlideTo(*point, mMap.Facet(), false);
    }
}

void MapContextMenu::copyCoordinates(const MapMenuEntry& entry)
{
    // A point with X 1400 and Y 1600 is copied as "1400, 1600".
    if (const MapPoint* point = entry.TagAs<MapPoint>())
        QGuiApplication::clipboard()->setText(QString::number(point->X) + QStringLiteral(", ") + QString::number(point->Y));
}

void MapContextMenu::setMemberStyle(const QString& style, const QString& value)
{
    const Member member = mMap.Interaction().PlayerOver;
    if (member)
        SetMemberStyle(*member, style, value);
}

// Applies the style to the live member and stores it under the user name. Picking "12" under the
// health bar tag sets HealthbarSize to 12 and writes the text "12"; a style that matches none of
// the three tags changes nothing.
void MapContextMenu::SetMemberStyle(core::model::MapMembers& member, const QString& style, const QString& value)
{
    core::settings::AppSettings& store = *core::app::App::instance()->mySettings;
    if (style.compare(HealthbarTag, Qt::CaseInsensitive) == 0) {
        member.HealthbarSize = core::settings::ValInteger(value);
        CoreOptions::MemberHealthbar.write(store, member.Username, value);
    } else if (style.compare(FontTag, Qt::CaseInsensitive) == 0) {
        member.setMemberFont(value);
        CoreOptions::MemberFont.write(store, member.Username, value);
    } else if (style.compare(SizeTag, Qt::CaseInsensitive) == 0) {
        member.setMemberFontSize(core::settings::ValInteger(value));
        CoreOptions::MemberSize.write(store, member.Username, value);
    }
}
