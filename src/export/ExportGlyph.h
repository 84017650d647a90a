#pragma once

#include <QRect>

class Glyph;

// One glyph as the exporters read it: through the Glyph declaration only, so
// that the plug-in links no model code. A missing glyph reads as a blank one
// of no size.
class ExportGlyph
{
public:
    ExportGlyph(unsigned int code, const Glyph* glyph);

    unsigned int code() const { return code_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Rows above the baseline: a pixel (x, y) lies y - baseline rows below it.
    int baseline() const { return baseline_; }
    // The pen's step to the next glyph, and the bitmap's left edge from the
    // pen: column x lies offset() + x columns right of the pen.
    int advance() const { return advance_; }
    int offset() const { return offset_; }
    bool hasInk() const { return !inkBox_.isEmpty(); }
    // The smallest rectangle holding every ink pixel; empty without ink.
    QRect inkBox() const { return inkBox_; }

    bool ink(int x, int y) const;

private:
    const Glyph* glyph;
    unsigned int code_;
    int width_ = 0;
    int height_ = 0;
    int baseline_ = 0;
    int advance_ = 0;
    int offset_ = 0;
    QRect inkBox_;
};
