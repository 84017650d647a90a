/*
 * Turns a font's text source into a Font holding a glyph for every code below GlyphCount. parse
 * splits the text into lines and feeds each to parseLine, which sorts it into a blank, comment,
 * pixel row, glyph code or keyword line and hands it on. Header settings live in the m_ fields,
 * and the glyph being read lives in m_block until a blank line, the next code or the end of the
 * text passes it to finishGlyph. checkHeader validates the header once, when the first glyph
 * starts or at the end. Every step returns false through fail, which records the line and message,
 * and parse then returns an empty pointer.
 */
#include "FontSourceParser.h"

#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QRegularExpression>
#include <QStringList>

#include <boost/make_shared.hpp>

#include <vector>

namespace {

// Codes from 0 to GlyphCount - 1 are accepted by startGlyph and filled in by parse.
constexpr int GlyphCount = FontLimits::CodeCount;
// The editing canvas refuses larger glyphs, so a source may not make them.
constexpr int MaxDimension = FontLimits::LargestDrawnGlyph;

// True for a non-empty line made only of '#' and '.', such as ".##."; parseLine tests this before
// keywords, so such a line is always taken as a pixel row.
bool isPixelRow(const QString& line)
{
    for (const QChar c : line) {
        if (c != QLatin1Char('#') && c != QLatin1Char('.'))
            return false;
    }
    return !line.isEmpty();
}

// Accepts digits, a lower-case x and digits, each side 1 to MaxDimension: "5x8" gives 5 by 8,
// while "5X8", "5 x 8" and "0x8" fail. size is written only on success, so a failed call leaves it
// as it was.
bool parseSize(const QString& text, QSize& size)
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,3})x(\\d{1,3})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width < 1 || width > MaxDimension || height < 1 || height > MaxDimension)
        return false;
    size = QSize(width, height);
    return true;
}

// Takes only one to three digits, so no sign is accepted and the value is never negative; the
// upper limit depends on the height and is checked by checkHeader or finishGlyph.
bool parseBaseline(const QString& text, int& baseline)
{
    static const QRegularExpression pattern(QStringLiteral("^\\d{1,3}$"));
    if (!pattern.match(text).hasMatch())
        return false;
    baseline = text.toInt();
    return true;
}

// Formats a code for messages with at least two upper-case hex digits: 65 gives 0x41, 5 gives
// 0x05.
QString hexCode(int code)
{
    return QStringLiteral("0x") +
        QString::number(code, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

} // namespace

// The glyph being read: its code and the line of that code, optional size and baseline overrides
// with the lines that set them, and the pixel rows gathered so far.
struct FontSourceParser::Block
{
    int code = 0;
    int line = 0;
    QSize size; // invalid: the header's size
    int sizeLine = 0;
    int baseline = -1; // negative: the header's baseline
    int baselineLine = 0;
    std::vector<QString> rows;
};

FontSourceParser::FontSourceParser() = default;
FontSourceParser::~FontSourceParser() = default;

// Clears all state from a previous parse, so one parser can be run again.
void FontSourceParser::reset()
{
    m_font.reset();
    m_line = 0;
    m_errorLine = 0;
    m_errorMessage.clear();
    m_hasName = false;
    m_nameLine = 0;
    m_size = QSize();
    m_sizeLine = 0;
    m_baseline = -1;
    m_baselineLine = 0;
    m_headerChecked = false;
    m_drawn.clear();
    m_block.reset();
}

// Returns false so that callers can stop with a single return fail(...).
bool FontSourceParser::fail(int line, const QString& message)
{
    m_errorLine = line;
    m_errorMessage = message;
    return false;
}

boost::shared_ptr<Font> FontSourceParser::parse(const QString& text)
{
    reset();
    m_font = boost::make_shared<Font>();

    // Lines are counted from 1 as they are fed; a trailing carriage return is removed by the trim
    // in parseLine.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        ++m_line;
        if (!parseLine(line))
            return {};
    }
    // The last glyph may run to the end of the text without a blank line after it.
    if (m_block && !finishGlyph())
        return {};
    // A source without glyphs still needs its header, for the blank glyphs.
    if (!checkHeader(1))
        return {};

    // Undrawn codes get blank glyphs of the header size, with the header baseline or, if none was
    // given, the bottom row: size 5x8 gives 7.
    const int baseline = m_baseline >= 0 ? m_baseline : m_size.height() - 1;
    for (int code = 0; code < GlyphCount; ++code) {
        if (!m_font->getGlyph(code)) {
            auto* glyph = new Glyph(code, m_size);
            glyph->setBaseline(baseline);
            m_font->addGlyph(glyph);
        }
    }
    return m_font;
}

bool FontSourceParser::parseLine(const QString& rawLine)
{
    const QString line = rawLine.trimmed();
    // A blank line closes the open glyph; blank lines between header lines or between glyphs are
    // ignored.
    if (line.isEmpty())
        return m_block ? finishGlyph() : true;
    if (line.startsWith(QLatin1Char(';')))
        return true;
    if (isPixelRow(line))
        return addRow(line);

    static const QRegularExpression whitespace(QStringLiteral("\\s"));
    const qsizetype space = line.indexOf(whitespace);
    // The keyword runs to the first whitespace and the argument is the trimmed rest, so "font  My
    // Font" names the font "My Font".
    const QString keyword = space < 0 ? line : line.left(space);
    const QString argument = space < 0 ? QString() : line.mid(space).trimmed();

    if (keyword.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        // Whatever follows the code is a comment, usually the character itself.
        if (m_block && !finishGlyph())
            return false;
        // The prefix may be 0x or 0X; startGlyph reads the hex digits after it.
        return startGlyph(keyword);
    }
    if (keyword == QLatin1String("font") || keyword == QLatin1String("size") ||
        keyword == QLatin1String("baseline")) {
        if (m_block)
            return parseGlyphLine(keyword, argument);
        // Once a glyph has been started, m_drawn is non-empty, so a header keyword between glyphs
        // is rejected rather than taken as a late header line.
        if (!m_drawn.empty()) {
            return fail(
                QStringLiteral("'%1' outside a glyph: header lines come before the first glyph, "
                               "glyph lines right after the glyph's code")
                    .arg(keyword));
        }
        return parseHeaderLine(keyword, argument);
    }
    return fail(
        QStringLiteral("unknown line \"%1\": expected a code such as 0x41, a pixel row of '#' and "
                       "'.', 'font', 'size', 'baseline', a ';' comment or a blank line")
            .arg(line));
}

bool FontSourceParser::parseHeaderLine(const QString& keyword, const QString& argument)
{
    // The name is the whole argument, spaces included, and may be given only once.
    if (keyword == QLatin1String("font")) {
        if (m_hasName)
            return fail(
                QStringLiteral("the font is named twice (first at line %1)").arg(m_nameLine));
        if (argument.isEmpty())
            return fail(QStringLiteral("'font' needs a name, such as: font 5x7"));
        m_font->setName(argument);
        m_hasName = true;
        m_nameLine = m_line;
        return true;
    }
    if (keyword == QLatin1String("size")) {
        if (m_size.isValid())
            return fail(
                QStringLiteral("the size is given twice (first at line %1)").arg(m_sizeLine));
        if (!parseSize(argument, m_size)) {
            return fail(
                QStringLiteral("bad size \"%1\": expected width x height such as 5x8, each 1 to %2")
                    .arg(argument)
                    .arg(MaxDimension));
        }
        m_sizeLine = m_line;
        return true;
    }
    // Only 'baseline' reaches here, since parseLine passes just the three keywords; its range
    // against the height waits for checkHeader, as the size may come after it.
    if (m_baseline >= 0)
        return fail(
            QStringLiteral("the baseline is given twice (first at line %1)").arg(m_baselineLine));
    if (!parseBaseline(argument, m_baseline)) {
        m_baseline = -1;
        return fail(
            QStringLiteral("bad baseline \"%1\": expected a row boundary from 0 to the height")
                .arg(argument));
    }
    m_baselineLine = m_line;
    return true;
}

bool FontSourceParser::parseGlyphLine(const QString& keyword, const QString& argument)
{
    if (keyword == QLatin1String("font"))
        return fail(QStringLiteral("'font' belongs in the header, before the first glyph"));
    // Overrides must precede the rows because addRow checks each row against the glyph's size as
    // it arrives.
    if (!m_block->rows.empty())
        return fail(QStringLiteral("'%1' must come before the glyph's pixel rows").arg(keyword));
    if (keyword == QLatin1String("size")) {
        if (m_block->size.isValid())
            return fail(QStringLiteral("the glyph's size is given twice"));
        if (!parseSize(argument, m_block->size)) {
            return fail(
                QStringLiteral("bad size \"%1\": expected width x height such as 5x8, each 1 to %2")
                    .arg(argument)
                    .arg(MaxDimension));
        }
        m_block->sizeLine = m_line;
        return true;
    }
    // Only 'baseline' is left here; finishGlyph checks it against the glyph's own or the header's
    // height.
    if (m_block->baseline >= 0)
        return fail(QStringLiteral("the glyph's baseline is given twice"));
    if (!parseBaseline(argument, m_block->baseline)) {
        m_block->baseline = -1;
        return fail(
            QStringLiteral("bad baseline \"%1\": expected a row boundary from 0 to the height")
                .arg(argument));
    }
    m_block->baselineLine = m_line;
    return true;
}

bool FontSourceParser::checkHeader(int line)
{
    if (m_headerChecked)
        return true;
    if (!m_hasName)
        return fail(line, QStringLiteral("missing 'font NAME' line before the first glyph"));
    if (!m_size.isValid())
        return fail(line, QStringLiteral("missing 'size WxH' line before the first glyph"));
    // A baseline equal to the height is allowed, being the boundary below the last row; an unset
    // baseline of -1 always passes.
    if (m_baseline > m_size.height()) {
        return fail(
            m_baselineLine,
            QStringLiteral("baseline %1 lies below the bottom edge of the glyphs (height %2)")
                .arg(m_baseline)
                .arg(m_size.height()));
    }
    m_headerChecked = true;
    return true;
}

bool FontSourceParser::startGlyph(const QString& codeText)
{
    // Header checks come first, so a missing header is reported at the first glyph's code.
    if (!checkHeader(m_line))
        return false;
    bool ok = false;
    // Reads the hex digits after the prefix; a bare "0x" or a non-hex digit fails the conversion.
    const uint code = codeText.mid(2).toUInt(&ok, 16);
    if (!ok)
        return fail(
            QStringLiteral("bad character code \"%1\": expected 0x00 to 0xFF").arg(codeText));
    // A code that converts but is GlyphCount or more is still rejected.
    if (code >= uint(GlyphCount))
        return fail(QStringLiteral("character code %1 is beyond 0xFF").arg(codeText));
    const auto drawn = m_drawn.find(int(code));
    if (drawn != m_drawn.end()) {
        return fail(QStringLiteral("code %1 is drawn twice (first at line %2)")
                        .arg(hexCode(int(code)))
                        .arg(drawn->second));
    }
    // Recorded before any rows arrive, so later header lines are refused by parseLine.
    m_drawn.emplace(int(code), m_line);
    m_block = std::make_unique<Block>();
    m_block->code = int(code);
    m_block->line = m_line;
    return true;
}

bool FontSourceParser::addRow(const QString& row)
{
    if (!m_block)
        return fail(QStringLiteral(
            "pixel row outside a glyph: start each glyph with its code, such as 0x41"));
    // A glyph's own size wins over the header's; m_size is valid here because startGlyph ran
    // checkHeader.
    const QSize size = m_block->size.isValid() ? m_block->size : m_size;
    if (row.size() != size.width()) {
        return fail(QStringLiteral("row of glyph %1 has %2 pixels, expected %3")
                        .arg(hexCode(m_block->code))
                        .arg(row.size())
                        .arg(size.width()));
    }
    // An extra row is reported at its own line as soon as it appears; too few rows are caught in
    // finishGlyph.
    if (int(m_block->rows.size()) == size.height()) {
        return fail(QStringLiteral("glyph %1 has more than %2 rows")
                        .arg(hexCode(m_block->code))
                        .arg(size.height()));
    }
    m_block->rows.push_back(row);
    return true;
}

bool FontSourceParser::finishGlyph()
{
    // Taking the block out leaves m_block null whether or not the glyph is accepted.
    const std::unique_ptr<Block> block = std::move(m_block);
    const QSize size = block->size.isValid() ? block->size : m_size;
    // Too few rows are reported at the glyph's code line, not at the line that ended the glyph.
    if (int(block->rows.size()) != size.height()) {
        return fail(block->line,
                    QStringLiteral("glyph %1 has %2 rows, expected %3")
                        .arg(hexCode(block->code))
                        .arg(int(block->rows.size()))
                        .arg(size.height()));
    }
    int baseline = block->baseline;
    int baselineLine = block->baselineLine;
    // Without its own baseline the glyph uses the header's, else its bottom row, and an error is
    // then reported at the glyph's code: a header baseline of 7 with a glyph size of 5x6 fails
    // below, since 7 exceeds the height 6.
    if (baseline < 0) {
        baseline = m_baseline >= 0 ? m_baseline : size.height() - 1;
        baselineLine = block->line;
    }
    if (baseline > size.height()) {
        return fail(baselineLine,
                    QStringLiteral("baseline %1 of glyph %2 lies below its bottom edge (height %3)")
                        .arg(baseline)
                        .arg(hexCode(block->code))
                        .arg(size.height()));
    }

    auto* glyph = new Glyph(block->code, size);
    glyph->setBaseline(baseline);
    // The row count equals the height and each row's length equals the width, both enforced by
    // addRow and the check above; '#' sets a bit and '.' leaves it clear.
    for (int y = 0; y < size.height(); ++y) {
        const QString& row = block->rows[y];
        for (int x = 0; x < size.width(); ++x) {
            if (row[x] == QLatin1Char('#'))
                glyph->setBit(x, y);
        }
    }
    m_font->addGlyph(glyph);
    return true;
}
