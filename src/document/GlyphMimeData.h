#pragma once

#include <QString>

#include <memory>

class Glyph;
class QMimeData;

// A glyph on the clipboard: its pixels, size and baseline in a type of our
// own, and as text, rows of '#' (ink) and '.' that survive a trip through a
// text editor:
//
//   baseline 6
//   .###.
//   #...#
class GlyphMimeData
{
public:
    static const QString MimeType;
    // Along with the glyph's own type: the pixels are a part of a glyph (a
    // selection), to be pasted into a glyph rather than in its place.
    static const QString PixelsMimeType;

    // The caller owns the result (the clipboard takes it).
    static QMimeData* create(const Glyph& glyph);
    // The same for pixels cut or copied from a selection.
    static QMimeData* createPixels(const Glyph& pixels);
    static bool holdsPixels(const QMimeData* data);
    // Our own type first, then text; empty when neither holds a glyph.
    static std::unique_ptr<Glyph> read(const QMimeData* data);

    static QString toText(const Glyph& glyph);
    // Empty when the text is not a glyph: no rows, a character other than
    // '#', '.' or a space in a row, or more than 255 pixels either way.
    static std::unique_ptr<Glyph> fromText(const QString& text);
};
