#pragma once

#include "kit/propertylist/VexlinPropertyList.h"

#include <QStringList>

#include <memory>

// A property list with headers A (two visible children and a hidden one), B (hidden, with a
// child) and C (visible, empty), recording the headers it opens and closes.
struct PropertyListFixture {
    using Types = PropertyListChild::Types;

    PropertyListFixture()
    {
        a = PropertyListHeader::Make(QStringLiteral("A"), list, true);
        a1 = add(a, "a1", "one", Types::Text);
        a2 = add(a, "a2", "2", Types::Integer);
        a3 = add(a, "a3", "hidden", Types::Text, false);
        b = PropertyListHeader::Make(QStringLiteral("B"), list, false);
        b1 = add(b, "b1", "in b", Types::Text);
        c = PropertyListHeader::Make(QStringLiteral("C"), list, true);
        list.events.ExpandHeader = [this](const PropertyListHeaderPtr& h) { opened << (h ? h->Text : "none"); };
        list.events.CollapseHeader = [this](const PropertyListHeaderPtr& h) { closed << (h ? h->Text : "none"); };
    }

    static PropertyListChildPtr add(const PropertyListHeaderPtr& header, const char* name, const QString& value,
                                    Types type, bool visible = true)
    {
        auto child = std::make_shared<PropertyListChild>(QString::fromLatin1(name), value, type, visible);
        header->Children.push_back(child);
        return child;
    }

    /// The name cells of all rows, in order.
    QStringList names() const
    {
        QStringList texts;
        for (qint64 row = 0; row < list.ListCount(); ++row)
            texts << list.Cell(row, 0);
        return texts;
    }

    VexlinPropertyList list;
    PropertyListHeaderPtr a, b, c;
    PropertyListChildPtr a1, a2, a3, b1;
    QStringList opened, closed;
};
