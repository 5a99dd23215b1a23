/*
 * Runs text lines through ECPositionLine::Parse and compares each field of the result, or the lack
 * of one, with a table. The table mixes lines that start their fields with a "v2" marker and
 * shorter ones that start with the facet. A separate test covers NUL characters inside a line.
 */
#include "tracking/ECPositionLine.h"

#include <gtest/gtest.h>

namespace {

TEST(ECPositionLineTest, BothFormsAndTheCleaning)
{
    struct Case {
        const char* line;
        bool position;
        qint64 facet, x, y, health;
        bool inBattle, dead;
        const char* name; // nullptr: the line names nobody
    };
    // In the first row the fields after "v2" are facet 1, x 1500, y 2100, health 87, battle 1,
    // dead 0 and an unused "x"; the name is all the rest, so its comma stays while the "!" goes.
    // Numbers are read from their leading part and cut toward zero: "5x" gives 5, "-2100.9" gives
    // -2100. A line without a y is no position.
    const Case cases[] = {
        {"[a][b]XY:  v2,1,1500,2100,87,1,0,x,Alice, Smith!", true, 1, 1500, 2100, 87, true, false, "Alice, Smith"},
        {"[a][b]2,1500,2100", true, 2, 1500, 2100, 0, false, false, nullptr},
        {"[a][b]2,1500,2100,50,0,1", true, 2, 1500, 2100, 50, false, true, nullptr},
        {"[a][b]V2,3,10,20,99,0,0", true, 3, 10, 20, 99, false, false, nullptr},      // 7 fields: no name
        {"[a][b]v2,3,10,20,99,0,0,x", true, 3, 10, 20, 99, false, false, nullptr},    // 8 fields: no name
        {"[a][b] xy:  v2,4,5,6,7,0.5,-1,x, Bob ", true, 4, 5, 6, 7, true, false, "Bob"}, // any case; flags above 0
        {"[a][b]Xy:  XY:  0,1,2", true, 0, 1, 2, 0, false, false, nullptr},
        {"[a][b]v2,1,1500.9,-2100.9,87,1,0,x,A!l!i!c!e", true, 1, 1500, -2100, 87, true, false, "Alice"},
        {"[a][b]one,two,three,four,five,six", true, 0, 0, 0, 0, false, false, nullptr}, // no numbers: 0
        {"[a][b] 5x,12 tiles,7", true, 5, 12, 7, 0, false, false, nullptr},
        {"[a][b]v2,1,15", false, 0, 0, 0, 0, false, false, nullptr},  // cut short while written
        {"[a][b]1,2", false, 0, 0, 0, 0, false, false, nullptr},
        {"[a]1,2,3", false, 0, 0, 0, 0, false, false, nullptr},       // no second "]"
        {"[a][b]1,2,3]ignored", true, 1, 2, 3, 0, false, false, nullptr},
        {"   ", false, 0, 0, 0, 0, false, false, nullptr},
        {"", false, 0, 0, 0, 0, false, false, nullptr},
    };
    for (const Case& c : cases) {
        const auto line = ECPositionLine::Parse(QString::fromUtf8(c.line));
        // A mismatch ends the test here, before an empty result could be dereferenced.
        ASSERT_EQ(line.has_value(), c.position) << c.line;
        if (!line)
            continue;
        EXPECT_EQ(line->facet, c.facet) << c.line;
        EXPECT_EQ(line->x, c.x) << c.line;
        EXPECT_EQ(line->y, c.y) << c.line;
        EXPECT_EQ(line->health, c.health) << c.line;
        EXPECT_EQ(line->inBattle, c.inBattle) << c.line;
        EXPECT_EQ(line->dead, c.dead) << c.line;
        EXPECT_EQ(line->name.has_value(), c.name != nullptr) << c.line;
        if (c.name && line->name)
            EXPECT_EQ(line->name->toStdString(), c.name) << c.line;
    }
}

TEST(ECPositionLineTest, NulCharactersAreRemovedFirst)
{
    // The NUL splits the x value: "15", NUL, "00" must read as 1500.
    const QString line = QStringLiteral("[a][b]XY:  v2,1,15") + QChar(0) + QStringLiteral("00,2100,87,1,0,x,Alice");
    const auto parsed = ECPositionLine::Parse(line);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->x, 1500);
    EXPECT_EQ(parsed->name, QString("Alice"));
    // Three NULs leave an empty line, which is no position.
    EXPECT_FALSE(ECPositionLine::Parse(QString(3, QChar(0))));
}

} // namespace
