/*
 * Turns the symbols of each group into a key table of its own, then tests a phrase against one
 * whole table at a time, so one group has to type all its characters.
 */
#include "platform/X11LayoutGroups.h"

#include <algorithm>

namespace platform {

X11LayoutGroups::X11LayoutGroups(const std::vector<std::vector<X11KeySymbols>>& groups)
{
    mGroups.reserve(groups.size());
    for (const std::vector<X11KeySymbols>& keys : groups)
        mGroups.emplace_back(keys);
}

const X11LayoutKeys& X11LayoutGroups::keys(int group) const
{
    // An empty table finds no character, so a group out of range can type nothing but an empty
    // phrase.
    static const X11LayoutKeys none;
    return group >= 0 && group < count() ? mGroups[std::size_t(group)] : none;
}

int X11LayoutGroups::groupFor(const std::u32string& characters, int inForce) const
{
    if (typesAll(inForce, characters))
        return inForce;
    for (int group = 0; group < count(); ++group)
        if (group != inForce && typesAll(group, characters))
            return group;
    return inForce;
}

bool X11LayoutGroups::typesAll(int group, const std::u32string& characters) const
{
    const X11LayoutKeys& table = keys(group);
    // An empty phrase passes, which leaves the group in force.
    return std::all_of(characters.begin(), characters.end(),
                       [&table](char32_t character) { return table.vkKeyScan(character) != -1; });
}

} // namespace platform
