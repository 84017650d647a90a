#include "io/BdfFontLoader.h"

#include "model/GlyphCell.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"
#include "io/FileExcerpt.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QString>

#include <boost/make_shared.hpp>

#include <memory>
#include <optional>

namespace {

constexpr int GlyphCount = FontLimits::CodeCount;
constexpr int Limit = BdfFontLoader::MaximumGlyphSize;
const QByteArray ByteOrderMark("\xEF\xBB\xBF");

QString tr(const char* text)
{
    return QCoreApplication::translate("BdfFontLoader", text);
}

using FileExcerpt::shown;

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int hexValue(char c)
{
    if (c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

// Why the file cannot be read; thrown inside the parser and caught by load(),
// so no caller ever sees it.
struct Failure
{
    QString reason;
};

class Parser
{
public:
    explicit Parser(QIODevice& in) : in(in) { }

    boost::shared_ptr<Font> parse(int* mappedCodes);

private:
    // The next line and its blank-separated tokens; false at the end of the file.
    bool nextLine();
    // The next line that is neither empty nor a comment.
    bool nextStatement();
    QByteArray keyword() const { return tokens.isEmpty() ? QByteArray() : tokens.first(); }
    qint64 number(int index) const;
    int smallNumber(int index) const;

    [[noreturn]] void fail(const QString& reason) const
    {
        throw Failure {tr("line %1: %2").arg(lineNumber).arg(reason)};
    }
    [[noreturn]] void failAtEnd(const QString& where) const
    {
        throw Failure {tr("the file ends after line %1, %2").arg(lineNumber).arg(where)};
    }

    void readHeader();
    void readProperties();
    void readGlyph(Font& font);
    void readBitmap(Glyph& glyph, const QString& named, int width, int height,
                    const GlyphCell& cell);
    void skipGlyph(const QString& glyph);

    // The font's line from FONT_ASCENT and FONT_DESCENT, when they fit in a glyph.
    struct Line
    {
        qint64 ascent = 0;
        qint64 descent = 0;
    };
    Line fontLine() const;

    QIODevice& in;
    QByteArray buffer;
    QByteArray line;
    QList<QByteArray> tokens;
    qint64 lineNumber = 0;

    std::optional<qint64> defaultAdvance;
    std::optional<qint64> fontAscent;
    std::optional<qint64> fontDescent;
};

bool Parser::nextLine()
{
    // One line at most, whatever the file holds: a longer one is refused.
    buffer.resize(BdfFontLoader::MaximumLineLength + 3);
    const qint64 length = in.readLine(buffer.data(), buffer.size());
    if (length <= 0)
        return false;
    ++lineNumber;
    line = QByteArray(buffer.constData(), qsizetype(length));
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    if (lineNumber == 1 && line.startsWith(ByteOrderMark))
        line.remove(0, ByteOrderMark.size());
    if (line.size() > BdfFontLoader::MaximumLineLength)
        fail(tr("the line is longer than %1 characters").arg(BdfFontLoader::MaximumLineLength));
    const QByteArray simplified = line.simplified();
    tokens = simplified.isEmpty() ? QList<QByteArray>() : simplified.split(' ');
    return true;
}

bool Parser::nextStatement()
{
    while (nextLine()) {
        if (!tokens.isEmpty() && tokens.first() != "COMMENT")
            return true;
    }
    return false;
}

qint64 Parser::number(int index) const
{
    if (index >= tokens.size())
        fail(tr("%1 lacks a number").arg(shown(keyword())));
    bool ok = false;
    const qint64 value = tokens.at(index).toLongLong(&ok, 10);
    if (!ok)
        fail(tr("\"%1\" is not a whole number").arg(shown(tokens.at(index))));
    return value;
}

// Sizes and offsets: anything beyond this is no glyph a font could hold.
int Parser::smallNumber(int index) const
{
    constexpr qint64 Largest = 1 << 20;
    const qint64 value = number(index);
    if (value < -Largest || value > Largest)
        fail(tr("%1 is out of range").arg(value));
    return int(value);
}

void Parser::readHeader()
{
    // Blank lines and comments before STARTFONT are tolerated, as FreeType does.
    if (!nextStatement() || keyword() != "STARTFONT")
        throw Failure {tr("it does not begin with STARTFONT")};
    while (true) {
        if (!nextStatement())
            failAtEnd(tr("before CHARS"));
        const QByteArray word = keyword();
        if (word == "STARTPROPERTIES") {
            readProperties();
        } else if (word == "DWIDTH") {
            defaultAdvance = smallNumber(1);
        } else if (word == "CHARS") {
            if (number(1) < 0)
                fail(tr("CHARS cannot be negative"));
            return;
        } else if (word == "STARTCHAR" || word == "ENDFONT") {
            fail(tr("%1 comes before CHARS").arg(QString::fromLatin1(word)));
        }
        // FONT, SIZE, FONTBOUNDINGBOX and the like hold nothing a glyph needs.
    }
}

void Parser::readProperties()
{
    while (true) {
        if (!nextStatement())
            failAtEnd(tr("before ENDPROPERTIES"));
        const QByteArray word = keyword();
        if (word == "ENDPROPERTIES")
            return;
        // Only the line's extent is used, for blank glyphs; a property that
        // does not read as a number is left out rather than refused.
        bool ok = false;
        const qint64 value = tokens.value(1).toLongLong(&ok, 10);
        if (!ok || value < 0 || value > Limit)
            continue;
        if (word == "FONT_ASCENT")
            fontAscent = value;
        else if (word == "FONT_DESCENT")
            fontDescent = value;
    }
}

void Parser::skipGlyph(const QString& glyph)
{
    while (nextStatement()) {
        const QByteArray word = keyword();
        if (word == "ENDCHAR")
            return;
        if (word == "STARTCHAR" || word == "ENDFONT")
            fail(tr("%1 lacks ENDCHAR").arg(glyph));
    }
    failAtEnd(tr("inside %1").arg(glyph));
}

void Parser::readGlyph(Font& font)
{
    const qint64 startLine = lineNumber;
    const QByteArray name = line.mid(line.indexOf("STARTCHAR") + 9).trimmed();
    const QString glyph = tr("glyph \"%1\" (line %2)").arg(shown(name)).arg(startLine);

    std::optional<qint64> encoding;
    std::optional<qint64> advance = defaultAdvance;
    bool hasBox = false;
    bool bitmapFollows = true;
    int width = 0;
    int height = 0;
    int left = 0;
    int bottom = 0;
    while (true) {
        if (!nextStatement())
            failAtEnd(tr("inside %1").arg(glyph));
        const QByteArray word = keyword();
        if (word == "ENCODING") {
            encoding = number(1);
        } else if (word == "DWIDTH") {
            advance = smallNumber(1);
        } else if (word == "BBX") {
            width = smallNumber(1);
            height = smallNumber(2);
            left = smallNumber(3);
            bottom = smallNumber(4);
            if (width < 0 || height < 0)
                fail(tr("a BBX cannot be of negative size"));
            hasBox = true;
        } else if (word == "BITMAP") {
            break;
        } else if (word == "ENDCHAR" && hasBox && (width == 0 || height == 0)) {
            // An empty glyph may leave out its BITMAP line.
            bitmapFollows = false;
            break;
        } else if (word == "ENDCHAR" || word == "STARTCHAR" || word == "ENDFONT") {
            fail(tr("%1 lacks BITMAP").arg(glyph));
        }
        // SWIDTH, SWIDTH1, DWIDTH1, VVECTOR, ATTRIBUTES: nothing a glyph holds.
    }
    if (!encoding)
        fail(tr("%1 lacks ENCODING").arg(glyph));
    // -1 marks a glyph outside the font's encoding; codes beyond 255 have no
    // place in a Pixaro font; the first glyph of a code wins.
    if (*encoding < 0 || *encoding >= GlyphCount || font.getGlyph(int(*encoding))) {
        if (bitmapFollows)
            skipGlyph(glyph);
        return;
    }
    if (!hasBox)
        fail(tr("%1 lacks BBX").arg(glyph));

    const auto code = static_cast<unsigned char>(*encoding);
    const QString named = tr("glyph %1 \"%2\" (line %3)").arg(code).arg(shown(name)).arg(startLine);
    GlyphCell::Ink ink;
    ink.left = left;
    ink.top = qint64(bottom) + height;
    ink.width = width;
    ink.height = height;
    // A glyph's bitmap and the baseline make its cell, so that a glyph comes
    // back as it was written. A glyph without a bitmap (a space) has no
    // extent of its own and takes the font's line.
    const Line extent = width == 0 || height == 0 ? fontLine() : Line();
    const GlyphCell cell(advance.value_or(qint64(left) + width), extent.ascent, extent.descent,
                         ink);
    if (!cell.fitsIn(Limit)) {
        throw Failure {tr("%1 would be %2 x %3 pixels, more than the %4 x %4 a glyph holds")
                           .arg(named)
                           .arg(cell.width)
                           .arg(cell.height)
                           .arg(Limit)};
    }

    auto glyphPixels = std::make_unique<Glyph>(code, QSize(int(cell.width), int(cell.height)));
    glyphPixels->setBaseline(quint32(cell.baseline));
    glyphPixels->setPenMetrics(int(cell.advance), int(cell.offset));
    if (bitmapFollows)
        readBitmap(*glyphPixels, named, width, height, cell);
    font.addGlyph(glyphPixels.release());
}

// Each row is the bitmap's width in hex digits, padded to whole bytes; more
// digits than that are padding too. ENDCHAR follows the last row.
void Parser::readBitmap(Glyph& glyph, const QString& named, int width, int height,
                        const GlyphCell& cell)
{
    const int digits = 2 * ((width + 7) / 8);
    for (int y = 0; y < height; ++y) {
        if (!nextLine())
            failAtEnd(tr("inside the bitmap of %1").arg(named));
        const QByteArray row = line.trimmed();
        if (row == "ENDCHAR")
            fail(tr("%1 has %2 bitmap rows; its BBX says %3").arg(named).arg(y).arg(height));
        if (row.size() < digits)
            fail(tr("the bitmap row has %1 hex digits; %2 pixels need %3")
                     .arg(row.size())
                     .arg(width)
                     .arg(digits));
        for (const char c : row) {
            if (!isHexDigit(c))
                fail(tr("\"%1\" is not a bitmap row in hex digits").arg(shown(row)));
        }
        for (int x = 0; x < width; ++x) {
            if (hexValue(row.at(x / 4)) >> (3 - x % 4) & 1)
                glyph.setBit(unsigned(cell.inkX + x), unsigned(cell.inkY + y));
        }
    }
    if (!nextStatement())
        failAtEnd(tr("inside %1").arg(named));
    if (keyword() != "ENDCHAR")
        fail(tr("%1 has more bitmap rows than its BBX's %2").arg(named).arg(height));
}

Parser::Line Parser::fontLine() const
{
    Line extent;
    extent.ascent = fontAscent.value_or(0);
    extent.descent = fontDescent.value_or(0);
    if (extent.ascent + extent.descent > Limit)
        return {};
    return extent;
}

boost::shared_ptr<Font> Parser::parse(int* mappedCodes)
{
    readHeader();
    auto font = boost::make_shared<Font>();
    while (true) {
        if (!nextStatement())
            failAtEnd(tr("before ENDFONT"));
        const QByteArray word = keyword();
        if (word == "ENDFONT")
            break;
        if (word != "STARTCHAR")
            fail(tr("\"%1\" where STARTCHAR or ENDFONT belongs").arg(shown(word)));
        readGlyph(*font);
    }

    const int mapped = int(font->glyphs.size());
    if (mapped == 0)
        throw Failure {tr("it holds no glyph with a code from 0 to %1").arg(GlyphCount - 1)};
    // The codes the file lacks: the space's cell, so blank codes sit on the
    // line like the rest; without a space, one column as tall as the line.
    if (const Glyph* space = font->getGlyph(' ')) {
        font->addBlankGlyphs(space->size, space->baseline);
    } else {
        const Line extent = fontLine();
        font->addBlankGlyphs(QSize(1, int(extent.ascent + extent.descent)),
                             quint32(extent.ascent));
    }
    // The font's line, as X sets text with it: ascent + descent.
    if (fontAscent && fontDescent) {
        const qint64 line = *fontAscent + *fontDescent;
        if (line > 0 && line <= Limit)
            font->lineAdvance = int(line);
    }
    if (mappedCodes)
        *mappedCodes = mapped;
    return font;
}

} // namespace

boost::shared_ptr<Font> BdfFontLoader::load(const QString& path)
{
    return load(path, nullptr);
}

boost::shared_ptr<Font> BdfFontLoader::load(const QString& path, QString* errorMessage,
                                            int* mappedCodes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorMessage)
            *errorMessage = file.errorString();
        return {};
    }
    return load(file, errorMessage, mappedCodes);
}

boost::shared_ptr<Font> BdfFontLoader::load(QIODevice& in, QString* errorMessage, int* mappedCodes)
{
    try {
        return Parser(in).parse(mappedCodes);
    } catch (const Failure& failure) {
        if (errorMessage)
            *errorMessage = failure.reason;
    }
    return {};
}

bool BdfFontLoader::looksLikeBdf(const QByteArray& start)
{
    const QByteArray text = start.startsWith(ByteOrderMark) ? start.mid(3) : start;
    static const QByteArray Keyword("STARTFONT");
    if (!text.startsWith(Keyword))
        return false;
    if (text.size() == Keyword.size())
        return true;
    const char next = text.at(Keyword.size());
    return next == ' ' || next == '\t' || next == '\r' || next == '\n';
}
