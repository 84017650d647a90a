#pragma once

#include <QString>

#include <vector>

class Font;
class Glyph;

// A line of text set in a font, measured in glyph pixels, as a display driver
// sets it: a pen steps from glyph to glyph by each glyph's advance plus
// `spacing` blank columns, each bitmap drawn at its offset from the pen and
// with its baseline on the common one. A character without a glyph in the
// font (or beyond Latin-1) takes no room. The line's box holds every bitmap
// and every pen step; a bitmap that hangs left of the first pen position
// puts that position inside the box (origin()). The glyph pointers are the
// font's: a line is laid out, used and dropped while the font stays as it is.
class TextLine
{
public:
    struct Placed
    {
        const Glyph* glyph;
        int x; // the bitmap's first column, counted from the line's left edge
        int y; // the bitmap's top row, counted from the line's top
        int pen; // the pen position the glyph is drawn at; never decreases
    };

    TextLine(const Font& font, const QString& text, int spacing = 0);

    const std::vector<Placed>& glyphs() const { return placed; }
    bool isEmpty() const { return placed.empty(); }
    int width() const { return lineWidth; }
    // The column of the first pen position.
    int origin() const { return lineOrigin; }
    // The rows above the common baseline, and below it.
    int ascent() const { return lineAscent; }
    int descent() const { return lineDescent; }
    int height() const { return lineAscent + lineDescent; }

private:
    std::vector<Placed> placed;
    int lineWidth = 0;
    int lineOrigin = 0;
    int lineAscent = 0;
    int lineDescent = 0;
};
