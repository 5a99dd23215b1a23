#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <memory>

namespace core::model {
class MapMembers;
}

// The other members of the network, in the order they joined, with an index by name: a group
// of thousands is looked up in constant time, as each of the server's records is. Names
// compare without regard to letter case, and as MemberRecord keeps them (cut to its bound).
// Where two members share a name, the first stands for it. The list holds at most MostMembers;
// it is changed only through its own operations, so the index always matches it, and a
// member's Username changes only through rename.
class MemberList {
public:
    using Member = std::shared_ptr<core::model::MapMembers>;
    using const_iterator = QList<Member>::const_iterator;

    /// Far more members than any group has: a server that reports more is not playing fair.
    static constexpr qsizetype MostMembers = 5000;

    MemberList() = default;
    MemberList(std::initializer_list<Member> members);

    const_iterator begin() const { return mMembers.cbegin(); }
    const_iterator end() const { return mMembers.cend(); }
    qsizetype size() const { return mMembers.size(); }
    bool isEmpty() const { return mMembers.isEmpty(); }
    const Member& at(qsizetype i) const { return mMembers.at(i); }
    const Member& first() const { return mMembers.first(); }
    const Member& last() const { return mMembers.last(); }
    /// The members in their order.
    const QList<Member>& members() const { return mMembers; }
    bool isFull() const { return mMembers.size() >= MostMembers; }

    /// The first member of that name; null when none.
    Member find(const QString& name) const;
    /// Adds `member` at the end; false, and nothing added, when the list is full.
    bool append(const Member& member);
    MemberList& operator<<(const Member& member)
    {
        append(member);
        return *this;
    }
    /// Gives `member`, one of the list, the name `name`.
    void rename(const Member& member, const QString& name);
    /// Removes the first member of that name; false when there is none.
    bool removeFirst(const QString& name);
    /// Removes every member for which `drop` is true, keeping the order of the others.
    void removeIf(const std::function<bool(const Member&)>& drop);
    void clear();

private:
    struct Entry {
        Member first; // the first member of the name
        qsizetype count = 0; // how many members have it
    };
    static QString keyOf(const QString& name);
    void index(const Member& member);
    /// One member of the name `key` is gone: its entry points at the next of that name, if any.
    void unindex(const QString& key);
    /// The first member of the name `key`, found by walking the list.
    Member firstOf(const QString& key) const;

    QList<Member> mMembers;
    QHash<QString, Entry> mByName; // case-folded kept name -> its members
};
