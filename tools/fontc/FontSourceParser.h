#pragma once

#include <QSize>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <map>
#include <memory>

class Font;

// Reads the text source of a font: a header (font name, glyph size, baseline)
// followed by one block per glyph, its code and then its pixel rows drawn
// with '#' for ink and '.' for clear. Codes that are not drawn become blank
// glyphs of the header's size, so the font always holds all 256 codes.
class FontSourceParser
{
public:
    FontSourceParser();
    ~FontSourceParser();

    // On failure the font is empty and errorLine() and errorMessage() tell
    // where and why; parsing stops at the first error.
    boost::shared_ptr<Font> parse(const QString& text);

    int errorLine() const { return m_errorLine; }
    QString errorMessage() const { return m_errorMessage; }

private:
    struct Block;

    void reset();
    bool parseLine(const QString& line);
    bool parseHeaderLine(const QString& keyword, const QString& argument);
    bool parseGlyphLine(const QString& keyword, const QString& argument);
    bool startGlyph(const QString& codeText);
    bool addRow(const QString& row);
    bool finishGlyph();
    bool checkHeader(int line);
    bool fail(const QString& message) { return fail(m_line, message); }
    bool fail(int line, const QString& message);

    boost::shared_ptr<Font> m_font;
    int m_line = 0;
    int m_errorLine = 0;
    QString m_errorMessage;

    bool m_hasName = false;
    int m_nameLine = 0;
    QSize m_size;
    int m_sizeLine = 0;
    int m_baseline = -1;
    int m_baselineLine = 0;
    bool m_headerChecked = false;

    // Code to the line that started its block, for reporting repeats.
    std::map<int, int> m_drawn;
    std::unique_ptr<Block> m_block;
};
