#pragma once

#include <QSize>
#include <QString>

#include <map>

class Glyph;

// A named set of glyphs, at most one per character code. The font owns its
// glyphs; everybody else holds plain pointers into it.
class Font
{
public:
    Font();
    Font(const Font& other);
    Font& operator=(const Font& other);
    ~Font();

    Glyph* getGlyph(unsigned char code) const;
    // Takes ownership unless the code is already taken; then the font is left
    // as it was and the caller keeps the glyph.
    void addGlyph(Glyph* glyph);
    // Gives every code without a glyph a blank one of `size`, its baseline
    // `baseline` rows below its top: a file's missing codes, on its line.
    void addBlankGlyphs(const QSize& size, quint32 baseline);
    void setName(const QString& name);
    void setChanged(bool changed);

    QString name;
    bool changed;
    // Rows from one line's baseline to the next, as the font came with it;
    // 0: none given (the tallest glyph and a row between lines).
    int lineAdvance = 0;
    std::map<unsigned int, Glyph*> glyphs;

private:
    void copyGlyphsFrom(const Font& other);
    void deleteGlyphs();
};
