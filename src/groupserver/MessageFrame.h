#pragma once

#include <QByteArray>
#include <QtGlobal>

// The framing of every message to and from the group server: a signed 32-bit big-endian length
// (the whole frame, its 8 header bytes included), a signed 32-bit big-endian command number,
// then the payload. Nothing else: frames follow each other directly on the stream.
namespace MessageFrame {

constexpr qint32 HeaderSize = 8;
/// The largest frame a peer may send; a longer declared length is taken as a broken stream
/// rather than a reason to hold that much in memory.
constexpr qint32 MaximumSize = 16 * 1024 * 1024;

/// One whole frame of `command` with `payload`.
QByteArray Encode(qint32 command, const QByteArray& payload);

/// One message taken from the stream.
struct Message {
    qint32 command = 0;
    QByteArray payload;
};

// Cuts a byte stream into frames. Bytes are appended as they arrive, in pieces of any size;
// whole frames are taken from the front. The buffer is consumed through a read offset and
// compacted only now and then, so a burst of small frames costs no copying per frame.
class Reader {
public:
    enum class Result { Message, NeedMore, Malformed };

    void append(const QByteArray& bytes);
    /// Takes the next whole frame into `message`. NeedMore while its last byte has not arrived;
    /// Malformed, for good, once a length field lies outside 8 to MaximumSize.
    Result next(Message& message);
    /// Bytes received and not yet taken as frames.
    qsizetype pending() const { return mBuffer.size() - mOffset; }
    /// Forgets everything received, as for a new link.
    void clear();

private:
    QByteArray mBuffer;
    qsizetype mOffset = 0;
    bool mBroken = false;
};

} // namespace MessageFrame
