#include "groupserver/MessageFrame.h"

#include <QtEndian>

namespace MessageFrame {
namespace {

qint32 readInt32(const char* at)
{
    return qFromBigEndian<qint32>(at);
}

} // namespace

QByteArray Encode(qint32 command, const QByteArray& payload)
{
    QByteArray frame(HeaderSize + payload.size(), Qt::Uninitialized);
    qToBigEndian<qint32>(qint32(frame.size()), frame.data());
    qToBigEndian<qint32>(command, frame.data() + 4);
    if (!payload.isEmpty())
        memcpy(frame.data() + HeaderSize, payload.constData(), size_t(payload.size()));
    return frame;
}

void Reader::append(const QByteArray& bytes)
{
    if (mBroken || bytes.isEmpty())
        return;
    // Move what is left to the front once the consumed part outweighs it, so the buffer
    // neither grows without end nor is copied for every frame.
    if (mOffset > 0 && mOffset >= mBuffer.size() - mOffset) {
        mBuffer.remove(0, mOffset);
        mOffset = 0;
    }
    mBuffer.append(bytes);
}

Reader::Result Reader::next(Message& message)
{
    if (mBroken)
        return Result::Malformed;
    const qsizetype available = mBuffer.size() - mOffset;
    if (available < 4)
        return Result::NeedMore;
    const char* front = mBuffer.constData() + mOffset;
    const qint32 length = readInt32(front);
    if (length < HeaderSize || length > MaximumSize) {
        mBroken = true;
        mBuffer.clear();
        mOffset = 0;
        return Result::Malformed;
    }
    if (available < length)
        return Result::NeedMore;
    message.command = readInt32(front + 4);
    message.payload = QByteArray(front + HeaderSize, length - HeaderSize);
    mOffset += length;
    if (mOffset == mBuffer.size()) {
        mBuffer.resize(0); // keeps the capacity for the next bytes
        mOffset = 0;
    }
    return Result::Message;
}

void Reader::clear()
{
    mBuffer.clear();
    mOffset = 0;
    mBroken = false;
}

} // namespace MessageFrame
