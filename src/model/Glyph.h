#pragma once

#include <QSize>

#include <boost/multi_array.hpp>

#include <optional>

// The bitmap of one character: one 16-bit cell per pixel, indexed [x][y],
// x counted from the left and y from the top. A cell is ink only when it holds 1.
//
// Text is set with a pen that starts at the bitmap's left edge and steps on by
// the glyph's width. A glyph whose ink hangs left of the pen (a "j") or past
// its step (italics) carries pen metrics of its own: the advance, the pen's
// step, and the offset of the bitmap's left edge from the pen (negative: left
// of it).
class Glyph
{
public:
    using Field = boost::multi_array<unsigned short, 2>;

    struct PenMetrics
    {
        int advance = 0;
        int offset = 0;
        bool operator==(const PenMetrics& other) const
        {
            return advance == other.advance && offset == other.offset;
        }
        bool operator!=(const PenMetrics& other) const { return !(*this == other); }
    };

    Glyph(unsigned char code, const QSize& size);
    Glyph(const Glyph& other);
    Glyph& operator=(const Glyph& other);
    ~Glyph();

    void setBit(unsigned int x, unsigned int y);
    void unsetBit(unsigned int x, unsigned int y);
    bool isBitSet(unsigned int x, unsigned int y) const;
    bool isValidCoordinate(unsigned int x, unsigned int y) const;

    void fillField();

    void setSize(const QSize& size);
    void setWidth(unsigned int width);
    void setHeight(unsigned int height);
    void setBaseline(unsigned int baseline);

    // The pen's step to the next glyph: the width unless the glyph has its own.
    int advance() const { return pen ? pen->advance : size.width(); }
    // The bitmap's left edge from the pen position: 0 unless the glyph has its own.
    int offset() const { return pen ? pen->offset : 0; }
    bool hasPenMetrics() const { return pen.has_value(); }
    // An advance equal to the width with offset 0 is no metrics of its own.
    void setPenMetrics(int advance, int offset);
    void clearPenMetrics() { pen.reset(); }

    // Read directly by holders; changed only through the operations above.
    unsigned char code;
    quint32 baseline; // row boundary from the top: 0 .. height
    QSize size;
    Field field;
    std::optional<PenMetrics> pen;

private:
    void checkCoordinate(unsigned int x, unsigned int y) const;
};
