#pragma once

#include "core/app/RuntimeException.h"
#include "kit/propertylist/VexlinPropertyList.h"

#include <QDateTime>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// What the exchange-form tests share: a list holding one child of every type (and one of an
// unknown type), and a way to run an import and keep the error it raised.
namespace exchange {

using Types = PropertyListChild::Types;

inline PropertyListChildPtr add(const PropertyListHeaderPtr& header, const QString& name, const QString& value,
                                Types type, bool visible = true)
{
    auto child = std::make_shared<PropertyListChild>(name, value, type, visible);
    header->Children.push_back(child);
    return child;
}

/// A small picture with a pixel of every channel, transparency included.
inline QImage testPicture()
{
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    picture.setPixelColor(0, 0, QColor(255, 0, 0));
    picture.setPixelColor(1, 0, QColor(0, 255, 0, 128));
    picture.setPixelColor(2, 1, QColor(0, 0, 255));
    return picture;
}

inline QDateTime testDateTime()
{
    return QDateTime(QDate(2025, 7, 14), QTime(18, 5, 9), Qt::LocalTime);
}

/// Header "All Types" (visible) with one child per type 0 to 15 and one of type 42, each with
/// a tag, editor texts and a selected-list tag; header "Hidden Header" (hidden) with a hidden
/// child; header "Empty" without children.
inline void fillEveryType(VexlinPropertyList& list)
{
    const PropertyListHeaderPtr all = PropertyListHeader::Make(QStringLiteral("All Types"), list, true);
    add(all, "Plain", "plain text", Types::PlainText);
    add(all, "Text", "  some text  ", Types::Text);
    add(all, "Lines", "first\nsecond\n\tthird", Types::MultiLineText);
    add(all, "Colour", "#12345678", Types::Color);
    add(all, "File", "/tmp/a file.txt", Types::File);
    add(all, "Folder", "/tmp/a folder", Types::Folder);
    add(all, "Flag", "True", Types::Boolean);
    add(all, "Count", "9007199254740993", Types::Integer);
    const PropertyListChildPtr popup = add(all, "Popup", "Green", Types::PopupList);
    popup->ListItems = {{QStringLiteral("Red"), QStringLiteral("1")}, {QStringLiteral("Green"), QStringLiteral("2")}};
    popup->SelListTag = QStringLiteral("2");
    const PropertyListChildPtr picture = add(all, "Picture", "", Types::Picture);
    picture->setValuePicture(testPicture());
    const PropertyListChildPtr choice = add(all, "Choice", "Second", Types::List);
    choice->ListItems = {{QStringLiteral("First"), QStringLiteral("a")}, {QStringLiteral("Second"), QStringLiteral("b")}};
    choice->SelListTag = QStringLiteral("b");
    add(all, "Password", "s3cret", Types::Password);
    add(all, "Custom", "host data", Types::Custom);
    for (const Types type : {Types::Date, Types::Time, Types::DateTime})
        add(all, QStringLiteral("When %1").arg(qint64(type)), "", type)->ValueDateTime = testDateTime();
    add(all, "Future", "kept as text", Types(42));
    for (const PropertyListChildPtr& child : all->Children) {
        child->Tag = QStringLiteral("tag of %1").arg(child->Name);
        child->EditorFormat = QStringLiteral("format");
        child->EditorMask = QStringLiteral("mask");
        child->ReadOnly = child->Type == Types::Text;
        if (child->SelListTag.isEmpty())
            child->SelListTag = QStringLiteral("not a list");
    }
    const PropertyListHeaderPtr hidden = PropertyListHeader::Make(QStringLiteral("Hidden Header"), list, false);
    add(hidden, "Hidden Child", "x", Types::Text, false);
    PropertyListHeader::Make(QStringLiteral("Empty"), list, true);
}

/// Runs `import` and gives the message of the program's error it raised, or "" when none.
inline QString errorOf(const std::function<void()>& import)
{
    try {
        import();
    } catch (const core::app::RuntimeException& error) {
        return error.typeName() + QStringLiteral(": ") + error.message();
    }
    return {};
}

/// Walks two lists' headers and children side by side, checking what both forms carry (order,
/// texts, visibility, names, types, and list items of pop-up and list children, none on the
/// others), and hands each pair of children to `compare` for the rest.
inline void compareRecords(const VexlinPropertyList& source, const VexlinPropertyList& back,
                           const std::function<void(const PropertyListChild& want, const PropertyListChild& got)>& compare)
{
    ASSERT_EQ(back.Headers.size(), source.Headers.size());
    for (size_t h = 0; h < source.Headers.size(); ++h) {
        const PropertyListHeader& want = *source.Headers[h];
        const PropertyListHeader& got = *back.Headers[h];
        SCOPED_TRACE(want.Text.toStdString());
        EXPECT_EQ(got.Text, want.Text);
        EXPECT_EQ(got.Visible, want.Visible);
        EXPECT_FALSE(got.Tag.isValid()) << "a header's tag is not carried";
        ASSERT_EQ(got.Children.size(), want.Children.size());
        for (size_t c = 0; c < want.Children.size(); ++c) {
            const PropertyListChild& w = *want.Children[c];
            const PropertyListChild& g = *got.Children[c];
            SCOPED_TRACE(w.Name.toStdString());
            EXPECT_EQ(g.Name, w.Name);
            EXPECT_EQ(g.Type, w.Type);
            EXPECT_EQ(g.Visible, w.Visible);
            const bool isList = w.Type == Types::PopupList || w.Type == Types::List;
            EXPECT_EQ(g.ListItems, isList ? w.ListItems : std::vector<PropertyListChild::ListItem>());
            compare(w, g);
        }
    }
}

/// A list holding one header "Old" with one child, to show what an import replaced or kept.
inline void fillOld(VexlinPropertyList& list)
{
    add(PropertyListHeader::Make(QStringLiteral("Old"), list, true), "old child", "old", Types::Text);
    list.Reload();
}

} // namespace exchange
