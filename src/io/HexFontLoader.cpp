/*
 * Reads a font of `CODE:DIGITS` lines, each code and bitmap in hex, from a device into a Font of
 * the codes 0 to 255, each glyph a fixed number of rows high. Parser pulls lines through nextLine
 * from a buffer refilled in pieces, splits each with splitLine, and hands each first line of a
 * code below 256 to readGlyph, which builds a glyph 8, 16, 24 or 32 pixels wide. Any fault throws
 * Failure with the line number; load catches it and returns a null font, passing on the reason.
 * looksLikeHex judges a file by the first non-blank line of its opening bytes.
 */
#include "io/HexFontLoader.h"

#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"
#include "io/FileExcerpt.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QIODevice>
#include <QString>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace {

constexpr int GlyphCount = FontLimits::CodeCount;
constexpr int Height = HexFontLoader::GlyphHeight;
constexpr qint64 ReadPiece = qint64(256) << 10;
// Digits of a code: Unifont writes 4 or 6.
constexpr int LongestCode = 8;

QString tr(const char* text)
{
    return QCoreApplication::translate("HexFontLoader", text);
}

struct Failure
{
    QString reason;
};

// Each byte's value as a hex digit, or -1: one look-up per character, since
// every line's code is read, also of the 57,000 lines passed over.
constexpr std::array<qint8, 256> HexValues = [] {
    // Zero-filled first, so the loop below must mark every byte -1; otherwise any character would
    // read as the digit 0.
    std::array<qint8, 256> values {};
    for (int c = 0; c < 256; ++c)
        values[std::size_t(c)] = -1;
    for (int c = 0; c < 10; ++c)
        values[std::size_t('0' + c)] = qint8(c);
    for (int c = 0; c < 6; ++c) {
        values[std::size_t('A' + c)] = qint8(10 + c);
        values[std::size_t('a' + c)] = qint8(10 + c);
    }
    return values;
}();

int hexValue(char c)
{
    // Through quint8, so bytes above 127 index 128 to 255 rather than a negative slot.
    return HexValues[quint8(c)];
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// A line split at its colon: the code and the bitmap's digits.
struct GlyphLine
{
    quint64 code = 0;
    const char* digits = nullptr;
    qsizetype digitCount = 0;
};

// False when the line is no `CODE:DIGITS` line; the digits are not looked at.
bool splitLine(const char* line, qsizetype length, GlyphLine* result)
{
    // At most LongestCode digits are read: a longer code leaves a digit, not a colon, at `at`, and
    // the line is refused. "0041:00..." gives at = 4 and code 0x41.
    const qsizetype end = std::min<qsizetype>(length, LongestCode);
    qsizetype at = 0;
    quint64 code = 0;
    for (int digit; at < end && (digit = hexValue(line[at])) >= 0; ++at)
        code = code << 4 | quint64(digit);
    // `at >= length` is checked first, so line[at] is never read past the line.
    if (at == 0 || at >= length || line[at] != ':')
        return false;
    result->code = code;
    result->digits = line + at + 1;
    result->digitCount = length - at - 1;
    return true;
}

class Parser
{
public:
    explicit Parser(QIODevice& in) : in(in) { }

    boost::shared_ptr<Font> parse(int* mappedCodes);

private:
    // The next line without its end and trailing blanks; false at the end.
    bool nextLine(const char** line, qsizetype* length);
    void readGlyph(Font& font, const GlyphLine& glyph, const char* line, qsizetype length);

    [[noreturn]] void fail(const QString& reason) const
    {
        // The line number is the one nextLine last counted, that of the line being read.
        throw Failure {tr("line %1: %2").arg(lineNumber).arg(reason)};
    }

    QIODevice& in;
    QByteArray buffer;
    qsizetype position = 0;
    bool atEnd = false;
    qint64 lineNumber = 0;
};

bool Parser::nextLine(const char** line, qsizetype* length)
{
    while (true) {
        const char* start = buffer.constData() + position;
        const qsizetype left = buffer.size() - position;
        const auto* end = static_cast<const char*>(std::memchr(start, '\n', std::size_t(left)));
        // A last line without a newline is taken only once the device is exhausted, since more of
        // it may still be unread.
        if (end || (atEnd && left > 0)) {
            qsizetype size = end ? end - start : left;
            // Steps over the newline too, but not past the buffer's end when there is none.
            position += end ? size + 1 : size;
            ++lineNumber;
            // Measured before trailing blanks are trimmed, so blanks count toward the limit.
            if (size > HexFontLoader::MaximumLineLength)
                fail(tr("the line is longer than %1 characters")
                         .arg(HexFontLoader::MaximumLineLength));
            while (size > 0 && isBlank(start[size - 1]))
                --size;
            *line = start;
            *length = size;
            return true;
        }
        if (atEnd)
            return false;
        // An unfinished line already over the limit fails before more is read, which keeps the
        // buffer near MaximumLineLength plus one ReadPiece.
        if (left > HexFontLoader::MaximumLineLength) {
            ++lineNumber;
            fail(tr("the line is longer than %1 characters").arg(HexFontLoader::MaximumLineLength));
        }
        // Keep the unfinished line and read on.
        buffer.remove(0, position);
        position = 0;
        const qsizetype kept = buffer.size();
        buffer.resize(kept + qsizetype(ReadPiece));
        const qint64 got = in.read(buffer.data() + kept, ReadPiece);
        // Trims the unread part of the new piece; a read error (-1) is treated as the end of the
        // device.
        buffer.resize(kept + qsizetype(got > 0 ? got : 0));
        if (got <= 0)
            atEnd = true;
    }
}

void Parser::readGlyph(Font& font, const GlyphLine& glyph, const char* line, qsizetype length)
{
    // The digits must split evenly over the rows, two to eight per row, an even count. With 16
    // rows, 32 digits give 2 per row, 8 pixels; 64 give 4 per row, 16 pixels.
    const qsizetype digitsPerRow = glyph.digitCount / Height;
    if (glyph.digitCount % Height != 0 || digitsPerRow % 2 != 0 || digitsPerRow < 2 ||
        digitsPerRow > 8)
        fail(tr("the glyph of U+%1 has %2 hex digits; 16 rows of 8, 16, 24 or 32 pixels take "
                "32, 64, 96 or 128")
                 .arg(QString::number(glyph.code, 16).toUpper().rightJustified(4, u'0'))
                 .arg(glyph.digitCount));
    const int width = int(digitsPerRow * 4);
    auto result =
        std::make_unique<Glyph>(static_cast<unsigned char>(glyph.code), QSize(width, Height));
    result->setBaseline(HexFontLoader::Baseline);
    for (qsizetype i = 0; i < glyph.digitCount; ++i) {
        const int value = hexValue(glyph.digits[i]);
        if (value < 0)
            fail(tr("\"%1\" is not a glyph in hex digits").arg(FileExcerpt::shown(QByteArrayView(line, length))));
        // Digits run row by row: digit i lies in row i / digitsPerRow, and its four bits cover
        // columns x to x + 3, the value 8 being the leftmost.
        const int y = int(i / digitsPerRow);
        const int x = int(i % digitsPerRow) * 4;
        for (int bit = 0; bit < 4; ++bit) {
            if (value & (8 >> bit))
                result->setBit(unsigned(x + bit), unsigned(y));
        }
    }
    // The font takes the glyph from here; release hands over ownership.
    font.addGlyph(result.release());
}

boost::shared_ptr<Font> Parser::parse(int* mappedCodes)
{
    auto font = boost::make_shared<Font>();
    int mapped = 0;
    const char* line = nullptr;
    qsizetype length = 0;
    // All 256 read, the rest of the file is not.
    while (mapped < GlyphCount && nextLine(&line, &length)) {
        if (length == 0)
            continue;
        GlyphLine glyph;
        if (!splitLine(line, length, &glyph))
            fail(tr("\"%1\" is not a glyph line (a code in hex, a colon, the bitmap in hex)")
                     .arg(FileExcerpt::shown(QByteArrayView(line, length))));
        // Other codes are passed over unread; the first line of a code wins.
        if (glyph.code >= quint64(GlyphCount) || font->getGlyph(int(glyph.code)))
            continue;
        readGlyph(*font, glyph, line, length);
        ++mapped;
    }
    // A file whose codes all lie at 256 or above is refused rather than returned blank.
    if (mapped == 0)
        throw Failure {tr("it holds no glyph with a code from 0 to %1").arg(GlyphCount - 1)};
    // Codes the file did not give become blank glyphs, 8 pixels wide, on the same baseline.
    font->addBlankGlyphs(QSize(8, Height), HexFontLoader::Baseline);
    font->lineAdvance = Height;
    if (mappedCodes)
        *mappedCodes = mapped;
    return font;
}

} // namespace

boost::shared_ptr<Font> HexFontLoader::load(const QString& path)
{
    QFile file(path);
    // An unopenable file gives a null font with no reason.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return load(file);
}

boost::shared_ptr<Font> HexFontLoader::load(QIODevice& in, QString* errorMessage, int* mappedCodes)
{
    try {
        // Only Failure is caught; any other exception leaves load.
        return Parser(in).parse(mappedCodes);
    } catch (const Failure& failure) {
        if (errorMessage)
            *errorMessage = failure.reason;
    }
    return {};
}

bool HexFontLoader::looksLikeHex(const QByteArray& start)
{
    // The first line that is not blank, as far as the bytes go.
    qsizetype from = 0;
    // Skips blank lines and leading blanks, as parse passes over empty lines.
    while (from < start.size() && (isBlank(start.at(from)) || start.at(from) == '\n'))
        ++from;
    qsizetype to = start.indexOf('\n', from);
    // Whether the line ends inside the bytes given or is cut off by their end.
    const bool whole = to >= 0;
    if (!whole)
        to = start.size();
    while (to > from && isBlank(start.at(to - 1)))
        --to;
    GlyphLine glyph;
    if (!splitLine(start.constData() + from, to - from, &glyph))
        return false;
    for (qsizetype i = 0; i < glyph.digitCount; ++i) {
        if (hexValue(glyph.digits[i]) < 0)
            return false;
    }
    // A line cut off by the end of the bytes shown only needs to be long enough.
    if (!whole)
        return glyph.digitCount >= 2 * Height;
    // The digit counts readGlyph accepts: a multiple of 2 × Height up to 8 × Height, that is 8 to
    // 32 pixels wide.
    return glyph.digitCount >= 2 * Height && glyph.digitCount % (2 * Height) == 0 &&
        glyph.digitCount <= 8 * Height;
}
