#pragma once

#include <QSize>

#include <boost/multi_array.hpp>

// The bitmap of one character: one 16-bit cell per pixel, indexed [x][y],
// x counted from the left and y from the top. A cell is ink only when it holds 1.
class Glyph
{
public:
    using Field = boost::multi_array<unsigned short, 2>;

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

    // Read directly by holders; changed only through the operations above.
    unsigned char code;
    quint32 baseline; // row boundary from the top: 0 .. height
    QSize size;
    Field field;

private:
    void checkCoordinate(unsigned int x, unsigned int y) const;
};
