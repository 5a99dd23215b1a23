#include "groupserver/MemberList.h"

#include "core/model/MapMembers.h"
#include "core/model/MemberRecord.h"

using core::model::MemberRecord;

MemberList::MemberList(std::initializer_list<Member> members)
{
    for (const Member& member : members)
        append(member);
}

QString MemberList::keyOf(const QString& name)
{
    return MemberRecord::KeptName(name).toCaseFolded();
}

MemberList::Member MemberList::find(const QString& name) const
{
    return mByName.value(keyOf(name)).first;
}

bool MemberList::append(const Member& member)
{
    if (isFull())
        return false;
    mMembers.append(member);
    index(member);
    return true;
}

void MemberList::rename(const Member& member, const QString& name)
{
    const QString before = keyOf(member->Username);
    const QString after = keyOf(name);
    member->Username = name;
    // A change of letter case alone, as each record of the member may bring, keeps its entry.
    if (after == before)
        return;
    unindex(before);
    index(member);
    // Of several members of the new name, the first in the list stands for it.
    Entry& entry = mByName[after];
    if (entry.count > 1)
        entry.first = firstOf(after);
}

bool MemberList::removeFirst(const QString& name)
{
    const QString key = keyOf(name);
    const Member first = mByName.value(key).first;
    if (!first)
        return false;
    mMembers.removeAt(mMembers.indexOf(first));
    unindex(key);
    return true;
}

void MemberList::removeIf(const std::function<bool(const Member&)>& drop)
{
    if (mMembers.removeIf(drop) == 0)
        return;
    const QList<Member> kept = std::move(mMembers);
    clear();
    for (const Member& member : kept)
        append(member);
}

void MemberList::clear()
{
    mMembers.clear();
    mByName.clear();
}

void MemberList::index(const Member& member)
{
    if (!member)
        return;
    Entry& entry = mByName[keyOf(member->Username)];
    if (!entry.first)
        entry.first = member;
    ++entry.count;
}

void MemberList::unindex(const QString& key)
{
    const auto entry = mByName.find(key);
    if (entry == mByName.end())
        return;
    if (--entry->count == 0) {
        mByName.erase(entry);
        return;
    }
    // Only a list given members of one name by hand comes here: the server's records of a
    // known name update its member.
    entry->first = firstOf(key);
}

MemberList::Member MemberList::firstOf(const QString& key) const
{
    for (const Member& member : mMembers)
        if (member && keyOf(member->Username) == key)
            return member;
    return nullptr;
}
