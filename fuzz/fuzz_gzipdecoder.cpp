// Unpacking gzip on any bytes: never more than the cap, a reason whenever
// the data cannot be unpacked, and the start of a file always the start of
// what the whole unpacks to.
#include "io/GzipDecoder.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// Small, so that the fuzzer meets the cap often and cheaply.
constexpr qint64 Cap = qint64(1) << 20;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer whole;
    whole.setData(input);
    check(whole.open(QIODevice::ReadOnly));
    QString error;
    const QByteArray unpacked = GzipDecoder::decode(whole, &error, Cap);
    check(unpacked.size() <= Cap);
    check(error.isEmpty() || unpacked.isEmpty());

    QBuffer start;
    start.setData(input);
    check(start.open(QIODevice::ReadOnly));
    const QByteArray first = GzipDecoder::decodeStart(start, 4096);
    check(first.size() <= 4096);
    if (error.isEmpty())
        check(unpacked.startsWith(first));
    return 0;
}
