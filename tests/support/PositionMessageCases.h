#pragma once

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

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
