#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

// The table of position messages of the loopback API with the close code and reason each one
// gets (code 0: accepted, with the fields it gives), in tests/data/position_messages.json; the
// node peer script reads the same file.
struct PositionMessageCase {
    QString what;
    QByteArray message;
    int code = 0;
    QString reason;
    QJsonObject expect;
};

inline QString positionMessageCasesFile()
{
    return QStringLiteral(CORVANDEL_SOURCE_DIR "/tests/data/position_messages.json");
}

inline QList<PositionMessageCase> positionMessageCases()
{
    QFile file(positionMessageCasesFile());
    file.open(QIODevice::ReadOnly);
    QList<PositionMessageCase> cases;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array()) {
        const QJsonObject row = value.toObject();
        PositionMessageCase c;
        c.what = row.value("what").toString();
        c.message = row.contains("messageHex") ? QByteArray::fromHex(row.value("messageHex").toString().toLatin1())
                                               : row.value("message").toString().toUtf8();
        c.code = row.value("code").toInt();
        c.reason = row.value("reason").toString();
        c.expect = row.value("expect").toObject();
        cases.append(c);
    }
    return cases;
}

/// Checks the fields a row expects of an accepted message against what was taken from it.
inline void expectPositionFields(const QJsonObject& expect, quint32 serial, const QString& name, qint64 x, qint64 y,
    qint64 facet, int health, bool warMode, bool dead)
{
    if (expect.contains("serial")) EXPECT_EQ(serial, quint32(expect.value("serial").toDouble()));
    if (expect.contains("name")) EXPECT_EQ(name, expect.value("name").toString());
    if (expect.contains("x")) EXPECT_EQ(x, expect.value("x").toInt());
    if (expect.contains("y")) EXPECT_EQ(y, expect.value("y").toInt());
    if (expect.contains("facet")) EXPECT_EQ(facet, expect.value("facet").toInt());
    if (expect.contains("health")) EXPECT_EQ(health, expect.value("health").toInt());
    if (expect.contains("warMode")) EXPECT_EQ(warMode, expect.value("warMode").toBool());
    if (expect.contains("dead")) EXPECT_EQ(dead, expect.value("dead").toBool());
}
