/*
 * Reads and steers the core keyboard through the XKEYBOARD extension. The constructor negotiates
 * the extension and selects its events, and the other methods do nothing or return empty results
 * unless the keyboard is available. A caller takes the symbols of every group from groups(), reads
 * or locks the group in force, and uses isMapChange() on incoming events to learn when the symbols
 * have to be read again.
 */
#include "platform/X11XkbKeyboard.h"

// The header names a field "explicit", which C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace platform {
namespace {

// xcb allocates replies with malloc, so they must go back through free, not delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// What a key does in a group it lacks (the high bits of its group information): wrap round,
// keep to its last group, or take one named group.
constexpr std::uint8_t ClampGroups = 0x40, RedirectGroups = 0x80;

int groupOfKey(std::uint8_t groupInfo, int group)
{
    // The low four bits count the key's own groups. A key with none gets the group back unchanged,
    // and groups() then finds it has no symbols.
    const int keyGroups = groupInfo & 0x0f;
    if (keyGroups == 0 || group < keyGroups)
        return group;
    if (groupInfo & RedirectGroups) {
        // Bits 4 and 5 name the target group: 0x92 is a key of two groups that redirects to group
        // 1. A target the key lacks falls back to its first group.
        const int target = (groupInfo >> 4) & 0x03;
        return target < keyGroups ? target : 0;
    }
    if (groupInfo & ClampGroups)
        return keyGroups - 1;
    // Wrapping takes the remainder: group 3 on a key of two groups gives group 1.
    return group % keyGroups;
}

} // namespace

X11XkbKeyboard::X11XkbKeyboard(xcb_connection_t* connection) : mConnection(connection)
{
    // This reply belongs to xcb's own cache for the connection and must not be freed, unlike the
    // others here.
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(mConnection, &xcb_xkb_id);
    if (!extension || !extension->present)
        return;
    // The server must be told the client's XKB version before it accepts other requests of the
    // extension.
    const ReplyPtr<xcb_xkb_use_extension_reply_t> use(xcb_xkb_use_extension_reply(
        mConnection, xcb_xkb_use_extension(mConnection, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!use || !use->supported)
        return;
    const std::uint16_t changes = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    xcb_xkb_select_events(mConnection, XCB_XKB_ID_USE_CORE_KBD, changes, 0, changes, 0xff, 0xff, nullptr);
    // XKB has a single event code for all its events, and isMapChange() compares against it.
    mFirstEvent = extension->first_event;
}

std::vector<std::vector<X11KeySymbols>> X11XkbKeyboard::groups() const
{
    if (!available())
        return {};
    const ReplyPtr<xcb_xkb_get_map_reply_t> reply(xcb_xkb_get_map_reply(
        mConnection,
        xcb_xkb_get_map(mConnection, XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_MAP_PART_KEY_SYMS, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                        0, 0, 0, 0, 0, 0, 0),
        nullptr));
    if (!reply)
        return {};
    xcb_xkb_get_map_map_t map{};
    xcb_xkb_get_map_map_unpack(xcb_xkb_get_map_map(reply.get()), reply->nTypes, reply->nKeySyms, reply->nKeyActions,
                               reply->totalActions, reply->totalKeyBehaviors, reply->virtualMods,
                               reply->totalKeyExplicit, reply->totalModMapKeys, reply->totalVModMapKeys,
                               reply->present, &map);
    // The symbols point into the reply, so these entries are valid only while the reply lives.
    struct KeyOfMap {
        std::uint8_t code;
        std::uint8_t groupInfo;
        int width;
        const xcb_keysym_t* symbols;
    };
    std::vector<KeyOfMap> keys;
    // Starting at 1 gives at least one group, even when no key has any.
    int groupCount = 1;
    xcb_xkb_key_sym_map_iterator_t key = xcb_xkb_get_map_map_syms_rtrn_iterator(reply.get(), &map);
    for (int i = 0; i < reply->nKeySyms && key.rem > 0; ++i, xcb_xkb_key_sym_map_next(&key)) {
        keys.push_back({std::uint8_t(reply->firstKeySym + i), key.data->groupInfo, key.data->width,
                        xcb_xkb_key_sym_map_syms(key.data)});
        groupCount = std::max(groupCount, key.data->groupInfo & 0x0f);
    }
    std::vector<std::vector<X11KeySymbols>> symbolsByGroup(static_cast<std::size_t>(groupCount));
    for (int group = 0; group < groupCount; ++group)
        for (const KeyOfMap& k : keys) {
            // Each key is listed in every group, with the symbols of the group it really uses
            // there: a key of one group on a map of two repeats its group 0 in group 1, if it
            // wraps.
            const int own = groupOfKey(k.groupInfo, group);
            const bool has = (k.groupInfo & 0x0f) > own;
            // Symbols lie group after group, each as wide as the key's widest: with width 4, group
            // 1 starts at index 4. The pointer is read only if the key has that group and level.
            const xcb_keysym_t* level = k.symbols + own * k.width;
            symbolsByGroup[static_cast<std::size_t>(group)].push_back(
                {k.code, has && k.width > 0 ? level[0] : 0u, has && k.width > 1 ? level[1] : 0u});
        }
    return symbolsByGroup;
}

std::optional<X11XkbKeyboard::State> X11XkbKeyboard::state() const
{
    if (!available())
        return std::nullopt;
    const ReplyPtr<xcb_xkb_get_state_reply_t> reply(
        xcb_xkb_get_state_reply(mConnection, xcb_xkb_get_state(mConnection, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    if (!reply)
        return std::nullopt;
    return State{reply->group, reply->lockedGroup, reply->lockedMods};
}

void X11XkbKeyboard::lock(int group, std::uint8_t modifiers, std::uint8_t lockedModifiers) const
{
    if (!available())
        return;
    // The first mask picks the modifiers to change and the second those left locked: 0x12 with
    // 0x02 locks 0x02, unlocks 0x10 and leaves the rest alone. The 1 makes the group lock count;
    // nothing is latched.
    xcb_xkb_latch_lock_state(mConnection, XCB_XKB_ID_USE_CORE_KBD, modifiers, std::uint8_t(lockedModifiers & modifiers),
                             1, std::uint8_t(group), 0, 0, 0);
    xcb_flush(mConnection);
}

bool X11XkbKeyboard::isMapChange(const xcb_generic_event_t* event) const
{
    // The top bit only marks an event sent by another client, so it is masked off before
    // comparing.
    if (!available() || (event->response_type & 0x7f) != mFirstEvent)
        return false;
    // The kind sits at the same place in every XKB event, so it can be read before the event's
    // real type is known.
    const std::uint8_t kind = reinterpret_cast<const xcb_xkb_map_notify_event_t*>(event)->xkbType;
    return kind == XCB_XKB_NEW_KEYBOARD_NOTIFY || kind == XCB_XKB_MAP_NOTIFY;
}

} // namespace platform
