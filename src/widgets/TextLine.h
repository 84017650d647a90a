#pragma once

#include <QString>

#include <vector>

class Font;
class Glyph;

// A line of text set in a font, measured in glyph pixels: glyph after glyph
// on a common baseline, as a display sets it. A character without a glyph in
// the font (or beyond Latin-1) takes no room; `spacing` blank columns stand
// between neighbouring glyphs. The glyph pointers are the font's: a line is
// laid out, used and dropped while the font stays as it is.
class TextLine
{
public:
    struct Placed
    {
        const Glyph* glyph;
        int x; // the glyph's first column
        int y; // the glyph's top row, counted from the line's top
    };

    TextLine(const Font& font, const QString& text, int spacing = 0);

    const std::vector<Placed>& glyphs() const { return placed; }
    bool isEmpty() const { return placed.empty(); }
    int width() const { return lineWidth; }
    // The rows above the common baseline, and below it.
    int ascent() const { return lineAscent; }
    int descent() const { return lineDescent; }
    int height() const { return lineAscent + lineDescent; }

private:
    std::vector<Placed> placed;
    int lineWidth = 0;
    int lineAscent = 0;
    int lineDescent = 0;
};
