#pragma once

#include "platform/X11LayoutKeys.h"

#include <string>
#include <vector>

namespace platform {

/// The layouts of an X keyboard map, one a group (setxkbmap -layout us,ru makes two), each read
/// as user32 would read a layout of its own; and which of them types a phrase.
class X11LayoutGroups {
public:
    X11LayoutGroups() = default;
    /// The groups from the symbols of every key in each, the first group first.
    explicit X11LayoutGroups(const std::vector<std::vector<X11KeySymbols>>& groups);

    int count() const { return int(mGroups.size()); }
    /// The keys of a group; an empty table for a group the map lacks.
    const X11LayoutKeys& keys(int group) const;
    /// The group a phrase of these characters is typed with: the one in force when it types
    /// them all, else the first other group that does; the one in force again when none does,
    /// so the characters it lacks are the ones to name.
    int groupFor(const std::u32string& characters, int inForce) const;

private:
    bool typesAll(int group, const std::u32string& characters) const;

    std::vector<X11LayoutKeys> mGroups;
};

} // namespace platform
