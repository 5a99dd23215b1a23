/*
 * Checks the encoding of the group server's frames and the reader that takes them apart again. A
 * frame is a big-endian 32-bit length, a big-endian 32-bit command and the payload, and the length
 * counts the eight header bytes too. Bytes enter a reader through append in pieces of whatever
 * size, and next hands out one message per call until it needs more bytes or finds the stream
 * malformed. Headers are also built by hand here, so that the encoder is compared with something
 * independent and lengths it would not write can be fed in.
 */
#include "groupserver/MessageFrame.h"

#include <QList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <random>

namespace {

using MessageFrame::Reader;

QByteArray header(qint32 length, qint32 command)
{
    // The two writes below fill all eight bytes, so nothing uninitialized is left in the result.
    QByteArray bytes(8, Qt::Uninitialized);
    qToBigEndian<qint32>(length, bytes.data());
    qToBigEndian<qint32>(command, bytes.data() + 4);
    return bytes;
}

QList<MessageFrame::Message> drain(Reader& reader)
{
    // Stops at the first result that is not a message, so a malformed stream ends the loop just as
    // a lack of bytes does.
    QList<MessageFrame::Message> messages;
    MessageFrame::Message message;
    while (reader.next(message) == Reader::Result::Message)
        messages.append(message);
    return messages;
}

TEST(MessageFrameTest, AFrameIsItsLengthItsCommandAndItsPayload)
{
    EXPECT_EQ(MessageFrame::Encode(9, QByteArray()), header(8, 9));
    EXPECT_EQ(MessageFrame::Encode(998, "hi"), header(10, 998) + "hi");
    // One payload byte gives the length 8 + 1 = 9, the command -1 is written as ffffffff, and "x"
    // is 78.
    EXPECT_EQ(MessageFrame::Encode(-1, "x").toHex(), "00000009ffffffff78");
}

TEST(MessageFrameTest, FramesComeOutWholeHoweverTheStreamIsCut)
{
    // The explicit size 3 keeps the zero byte and the "b" behind it; without it the array would
    // end at the "a".
    QList<QByteArray> payloads = {QByteArray(), "OK", QByteArray(1000, 'z'), QByteArray("a\0b", 3), "UPDATE"};
    QByteArray stream;
    for (qsizetype i = 0; i < payloads.size(); ++i)
        stream += MessageFrame::Encode(qint32(i), payloads.at(i));

    // A fixed seed makes the random cuts, of 1 to 40 bytes, the same in every run.
    std::mt19937 random(7);
    const struct {
        const char* name;
        std::function<qsizetype()> piece;
    } cuts[] = {
        {"byte by byte", [] { return qsizetype(1); }},
        {"all at once", [&stream] { return stream.size(); }},
        {"in pieces of 3", [] { return qsizetype(3); }},
        {"at random", [&random] { return qsizetype(1 + random() % 40); }},
    };
    for (const auto& cut : cuts) {
        Reader reader;
        QList<MessageFrame::Message> messages;
        for (qsizetype at = 0; at < stream.size();) {
            // The last piece may be shorter: the stream is 5 * 8 + 1011 = 1051 bytes, so pieces of
            // 3 leave a single byte at the end.
            const qsizetype size = std::min(cut.piece(), stream.size() - at);
            reader.append(stream.mid(at, size));
            at += size;
            messages += drain(reader);
        }
        ASSERT_EQ(messages.size(), payloads.size()) << cut.name;
        for (qsizetype i = 0; i < payloads.size(); ++i) {
            EXPECT_EQ(messages.at(i).command, i) << cut.name;
            EXPECT_EQ(messages.at(i).payload, payloads.at(i)) << cut.name;
        }
        EXPECT_EQ(reader.pending(), 0) << cut.name;
    }
}

TEST(MessageFrameTest, AFrameWaitsForItsLastByte)
{
    Reader reader;
    const QByteArray frame = MessageFrame::Encode(5, "Bob|1,2,1,100,0,0");
    reader.append(frame.left(frame.size() - 1));
    MessageFrame::Message message;
    EXPECT_EQ(reader.next(message), Reader::Result::NeedMore);
    EXPECT_EQ(reader.pending(), frame.size() - 1);
    reader.append(frame.right(1));
    EXPECT_EQ(reader.next(message), Reader::Result::Message);
    EXPECT_EQ(message.payload, "Bob|1,2,1,100,0,0");
}

TEST(MessageFrameTest, ALengthThatCannotBeAFrameBreaksTheStreamForGood)
{
    // Lengths below 8 cannot even cover the header, and the last two lie above the maximum.
    for (const qint32 length : {0, -1, -8, 4, 7, MessageFrame::MaximumSize + 1, std::numeric_limits<qint32>::max()}) {
        Reader reader;
        // The good frame behind the bad header must not be found again: once the length is wrong,
        // there is no telling where the next frame starts. Only clear makes the reader usable.
        reader.append(MessageFrame::Encode(1, "before") + header(length, 5) + MessageFrame::Encode(1, "after"));
        MessageFrame::Message message;
        ASSERT_EQ(reader.next(message), Reader::Result::Message) << length;
        EXPECT_EQ(message.payload, "before");
        EXPECT_EQ(reader.next(message), Reader::Result::Malformed) << length;
        reader.append(MessageFrame::Encode(1, "later"));
        EXPECT_EQ(reader.next(message), Reader::Result::Malformed) << length;
        reader.clear();
        reader.append(MessageFrame::Encode(1, "new link"));
        EXPECT_EQ(reader.next(message), Reader::Result::Message) << length;
    }
}

TEST(MessageFrameTest, TheLargestFrameIsAwaitedNotRefused)
{
    Reader reader;
    // Only the header is given, so needing more means that the length itself was accepted.
    reader.append(header(MessageFrame::MaximumSize, 998));
    MessageFrame::Message message;
    EXPECT_EQ(reader.next(message), Reader::Result::NeedMore);
}

} // namespace
