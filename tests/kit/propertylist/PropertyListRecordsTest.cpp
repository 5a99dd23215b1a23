/*
 * Checks the records behind a property list without showing a window: how a child converts its
 * text to typed values and back, and how a header finds, removes and steps through its children.
 * The text in Value is the single store for the boolean, integer and colour views, while the
 * picture is kept beside it. Headers and list share one way of stepping, MoveNext() followed by
 * Value().
 */
#include "ColourTesting.h"
#include "core/app/RuntimeException.h"
#include "kit/propertylist/VexlinPropertyList.h"

#include <gtest/gtest.h>

using namespace core::settings;
using Types = PropertyListChild::Types;

namespace {

PropertyListChild child(const QString& value)
{
    return PropertyListChild(QStringLiteral("Size"), value, Types::Text, true);
}

TEST(PropertyListChildTest, TheTypedViewsReadValueAsText)
{
    struct Case {
        const char* value;
        bool boolean;
        qint64 integer;
    };
    // The boolean view accepts just the word "true" in any case, so "1" and "Yes" are false. The
    // integer view needs the whole text to be a finite number, apart from blanks around it, and
    // cuts towards zero: "-3.7" gives -3, "7 apples" gives 0. 9007199254740993 is 2^53 + 1, which
    // a double can't hold, so whole numbers must not pass through one.
    const Case cases[] = {
        {"True", true, 0}, {"true", true, 0}, {"TRUE", true, 0}, {"1", false, 1}, {"Yes", false, 0},
        {"", false, 0},    {"42", false, 42}, {"12.9", false, 12}, {"-3.7", false, -3}, {"abc", false, 0},
        {" 7 ", false, 7}, {"7 apples", false, 0}, {"inf", false, 0},
        {"9007199254740993", false, 9007199254740993}, {"-9223372036854775808", false, INT64_MIN},
    };
    for (const Case& c : cases) {
        const PropertyListChild p = child(QString::fromLatin1(c.value));
        EXPECT_EQ(p.ValueBoolean(), c.boolean) << c.value;
        EXPECT_EQ(p.ValueInteger(), c.integer) << c.value;
    }
}

TEST(PropertyListChildTest, WritingAViewStoresItsText)
{
    PropertyListChild p = child(QString());
    p.setValueBoolean(false);
    EXPECT_EQ(p.Value, "False");
    p.setValueBoolean(true);
    EXPECT_EQ(p.Value, "True");
    p.setValueInteger(-5);
    EXPECT_EQ(p.Value, "-5");
    // The written form is nine characters, a # and four channels of two digits, so the fourth
    // channel survives the way back. The shorter form with six digits is read too.
    for (const Colour colour : {Colour(255, 0, 0), Colour(1, 2, 3, 128), Colour(0, 0, 0, 255)}) {
        p.setValueColor(colour);
        EXPECT_EQ(p.Value.size(), 9) << p.Value.toStdString();
        EXPECT_EQ(p.ValueColor(), colour);
    }
    p.Value = QStringLiteral("#00FF00");
    EXPECT_EQ(p.ValueColor(), Colour(0, 255, 0));
}

TEST(PropertyListChildTest, PictureAndValueAreApart)
{
    PropertyListChild p = child(QStringLiteral("photo.png"));
    QImage picture(4, 4, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Neither setter may touch the other's data, so a file name can stay in Value while a picture
    // is set.
    p.setValuePicture(picture);
    EXPECT_EQ(p.Value, "photo.png");
    p.Value = QStringLiteral("other.png");
    EXPECT_EQ(p.ValuePicture().pixelColor(0, 0), QColor(Qt::red));
}

TEST(PropertyListChildTest, TheListItemsKeepTheirOrder)
{
    const PropertyListChild p(QStringLiteral("Facet"), QString(), Types::PopupList, true,
                              {{"Felucca", 0}, {"Trammel", 1}, {"Ilshenar", 2}});
    ASSERT_EQ(p.ListItems.size(), 3u);
    EXPECT_EQ(p.ListItems[1].first.toString(), "Trammel");
    EXPECT_EQ(p.ListItems[2].second.toInt(), 2);
}

class PropertyListHeaderTest : public ::testing::Test {
protected:
    PropertyListHeaderTest()
    {
        header = PropertyListHeader::Make(QStringLiteral("General"), list, true);
        // Two children share the name "Size" and differ in value, so the tests can tell a match by
        // name from one by name and value.
        for (const char* value : {"3", "4"})
            header->Children.push_back(std::make_shared<PropertyListChild>("Size", value, Types::Integer, true));
        header->Children.push_back(std::make_shared<PropertyListChild>("Colour", "#FF0000", Types::Color, true));
    }
    VexlinPropertyList list;
    PropertyListHeaderPtr header;
};

TEST_F(PropertyListHeaderTest, MakingAHeaderAppendsItToTheList)
{
    const PropertyListHeaderPtr second = PropertyListHeader::Make(QStringLiteral("Hidden"), list, false);
    ASSERT_EQ(list.Headers.size(), 2u);
    EXPECT_EQ(list.Headers[0], header);
    EXPECT_EQ(list.Headers[1], second);
    EXPECT_EQ(list.ListCount(), 0) << "no rows until Reload";
}

TEST_F(PropertyListHeaderTest, ChildByIndexAndByName)
{
    EXPECT_EQ(header->Child(0), header->Children[0]);
    EXPECT_EQ(header->Child(2), header->Children[2]);
    EXPECT_EQ(header->Child(-1), nullptr);
    EXPECT_EQ(header->Child(3), nullptr);
    EXPECT_EQ(header->Child(QStringLiteral("size")), header->Children[0]) << "the first of two";
    EXPECT_EQ(header->Child(QStringLiteral("Weight")), nullptr);
}

TEST_F(PropertyListHeaderTest, RemoveChildNeedsNameAndValue)
{
    // Kept to show which of the two went: after "3" is removed, this one has to move to the front.
    // Name and value are both compared without regard to case.
    const PropertyListChildPtr four = header->Children[1];
    EXPECT_FALSE(header->RemoveChild(QStringLiteral("Size"), QStringLiteral("5")));
    EXPECT_EQ(header->Children.size(), 3u);
    EXPECT_TRUE(header->RemoveChild(QStringLiteral("SIZE"), QStringLiteral("3")));
    ASSERT_EQ(header->Children.size(), 2u);
    EXPECT_EQ(header->Children[0], four);
    EXPECT_TRUE(header->RemoveChild(QStringLiteral("colour"), QStringLiteral("#ff0000")));
    EXPECT_EQ(header->Children.size(), 1u);
}

TEST_F(PropertyListHeaderTest, IterationsRunThroughAndStartAgain)
{
    EXPECT_THROW(header->Value(), core::app::OutOfBoundsException) << "before the first step";
    // The second round proves that a finished run leaves nothing behind: Iterator() and MoveNext()
    // must deliver the children from the first one again.
    for (int round = 0; round < 2; ++round) {
        std::vector<PropertyListChildPtr> seen;
        PropertyListHeader& it = header->Iterator();
        while (it.MoveNext())
            seen.push_back(it.Value());
        EXPECT_EQ(seen, header->Children);
    }
    PropertyListHeader empty(QStringLiteral("Empty"), true);
    EXPECT_FALSE(empty.MoveNext());

    PropertyListHeader::Make(QStringLiteral("Second"), list, true);
    std::vector<PropertyListHeaderPtr> headers;
    // The list is stepped through directly, without an Iterator() call before it.
    while (list.MoveNext())
        headers.push_back(list.Value());
    EXPECT_EQ(headers, list.Headers);
}

TEST(PropertyListTextTest, PasswordsAndListItemsAsText)
{
    EXPECT_EQ(VexlinPropertyList::toPasswordString(0), "");
    EXPECT_EQ(VexlinPropertyList::toPasswordString(3), QString::fromUtf8("●●●"));
    using Items = std::vector<PropertyListChild::ListItem>;
    EXPECT_EQ(VexlinPropertyList::ListItems_ToString(Items{{"Red", 1}, {"Blue", 2}}), "Red|1,Blue|2");
    EXPECT_EQ(VexlinPropertyList::ListItems_ToString(Items{{"A", "B"}}), "A|B");
    // The separators inside a text or tag look just like those between items, so such a string
    // can't be split back into the same items.
    EXPECT_EQ(VexlinPropertyList::ListItems_ToString(Items{{"a|b", "c,d"}}), "a|b|c,d") << "nothing escaped";
    EXPECT_EQ(VexlinPropertyList::ListItems_ToString(Items{}), "");
}

} // namespace
