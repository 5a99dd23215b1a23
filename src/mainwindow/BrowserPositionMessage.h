#pragma once

#include "tracking/records/PositionReport.h"

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QtGlobal>

// One position message of the loopback position API: a WebSocket text message of at most
// 4096 bytes of UTF-8 holding one JSON object,
//   {"version": 1, "character": {"serial": 1..4294967295, "x": 0..65535, "y": 0..65535,
//    "facet": 0..255, "name": "...", "hits": 0..maxHits, "maxHits": 1..65535,
//    "warMode": false, "dead": false}}
// (name, hits with maxHits, warMode and dead may be left out; further keys are ignored).
// `Read` checks a message in a fixed order and gives the first failure as the close code and
// reason the connection is closed with. Its report's health is in per cent: 100 without hit
// points, else 100 * hits / maxHits to the nearest whole number; warMode is its in-battle flag.
struct BrowserPositionMessage : PositionReport {
    static constexpr qsizetype MaxBytes = 4096;
    static constexpr qsizetype MaxNameLength = 128;

    quint32 serial = 0;
    QString name;

    /// The outcome of reading a message: valid, or the close code and reason of its failure.
    struct Reading;
    static Reading Read(const QByteArray& message);

    /// The whole-number test of the format: the value when it is a JSON number without
    /// fraction from 0 up to `bound`, else -1.
    static double BrowserInteger(const QJsonValue& value, double bound);
};

struct BrowserPositionMessage::Reading {
    bool valid = false;
    int closeCode = 0;
    QString closeReason;
    BrowserPositionMessage message;
};
