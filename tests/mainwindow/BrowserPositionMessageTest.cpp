/*
 * Checks the reading of position messages without a socket, running the same table of messages and
 * expected outcomes as the bridge's tests through Read, and then the number check on its own.
 */
#include "PositionMessageCases.h"
#include "TestProfile.h"

#include "mainwindow/BrowserPositionMessage.h"

#include <QJsonValue>

#include <gtest/gtest.h>

namespace {

TEST(BrowserPositionMessage, EveryRowOfTheMessageTable)
{
    const QList<PositionMessageCase> cases = positionMessageCases();
    ASSERT_GT(cases.size(), 30);
    for (const PositionMessageCase& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        const BrowserPositionMessage::Reading reading = BrowserPositionMessage::Read(c.message);
        EXPECT_EQ(reading.valid, c.code == 0);
        EXPECT_EQ(reading.closeCode, c.code);
        EXPECT_EQ(reading.closeReason, c.reason);
        const BrowserPositionMessage& m = reading.message;
        expectPositionFields(c.expect, m.serial, m.name, m.x, m.y, m.facet, m.health, m.inBattle, m.dead);
    }
}

// A whole JSON number from 0 to the bound, both included, comes back unchanged; everything else
// gives -1. With a bound of 10, 10 gives 10, while 11, 5.5 and the text "5" give -1.
TEST(BrowserPositionMessage, WholeNumberTest)
{
    struct Case {
        QJsonValue value;
        double bound;
        double result;
    };
    const Case cases[] = {
        {5, 10, 5}, {5.0, 10, 5}, {0, 10, 0}, {10, 10, 10}, {11, 10, -1}, {-1, 10, -1}, {5.5, 10, -1},
        {QStringLiteral("5"), 10, -1}, {true, 10, -1}, {QJsonValue::Null, 10, -1}, {QJsonValue::Undefined, 10, -1},
        {4294967295.0, 4294967295.0, 4294967295.0}, {1e300, 65535, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BrowserPositionMessage::BrowserInteger(c.value, c.bound), c.result);
}

} // namespace
