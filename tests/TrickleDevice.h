#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

// A pipe-like device over some bytes: sequential, with no size known in
// advance, handing out at most `piece` bytes per read. It notes the largest
// read asked of it. Open it with QIODevice::Unbuffered so that every read
// reaches it as asked.
class TrickleDevice : public QIODevice
{
public:
    TrickleDevice(const QByteArray& data, qint64 piece) : data(data), piece(piece) { }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override
    {
        return data.size() - position + QIODevice::bytesAvailable();
    }

    qint64 largestRequest = 0;

protected:
    qint64 readData(char* out, qint64 maxSize) override
    {
        largestRequest = std::max(largestRequest, maxSize);
        const qint64 count = std::min({maxSize, piece, qint64(data.size()) - position});
        if (count <= 0)
            return position >= data.size() ? -1 : 0;
        std::memcpy(out, data.constData() + position, size_t(count));
        position += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray data;
    qint64 piece;
    qint64 position = 0;
};
