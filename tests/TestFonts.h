#pragma once

#include "io/FontFileReader.h"
#include "model/Font.h"
#include "model/Glyph.h"

#include <QStandardPaths>
#include <QString>
#include <QTest>

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <initializer_list>

namespace TestFonts {

inline const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// Sets the pixels drawn as '#' in the rows, from the glyph's top-left.
inline void draw(Glyph* glyph, std::initializer_list<const char*> rows)
{
    unsigned int y = 0;
    for (const char* row : rows) {
        for (unsigned int x = 0; row[x]; ++x) {
            if (row[x] == '#')
                glyph->setBit(x, y);
        }
        ++y;
    }
}

// A New font (256 blank 8 x 8 glyphs, baseline 7) with a few glyphs drawn:
// proportional widths, a glyph whose ink lies only below the baseline, a
// blank glyph inside the range, and a Latin-1 letter at the end.
inline boost::shared_ptr<Font> drawnNewFont()
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("&lt;Unnamed&gt;"));
    for (int code = 0; code < 256; ++code)
        font->addGlyph(new Glyph(code, QSize(8, 8)));
    draw(font->getGlyph('A'),
         {"...##...", "..#..#..", ".#....#.", ".######.", ".#....#.", ".#....#."});
    Glyph* i = font->getGlyph('i');
    i->setWidth(3);
    draw(i, {"", ".#.", "", "##.", ".#.", ".#.", "###"});
    // Ink only below the baseline, and not on the row right under it.
    Glyph* low = font->getGlyph('_');
    low->setHeight(10);
    draw(low, {"", "", "", "", "", "", "", "", "", "..####.."});
    Glyph* g = font->getGlyph('g');
    g->setSize(QSize(5, 10));
    g->setBaseline(7);
    draw(g, {"", "", ".####", "#...#", "#...#", "#...#", ".####", "....#", "....#", ".###."});
    draw(font->getGlyph(0xE9),
         {"....#...", "...#....", ".####...", "#....#..", "######..", "#.......", ".####..."});
    return font;
}

// DejaVu Sans rendered 16 pixels high, as the editor and the converter import it.
inline boost::shared_ptr<Font> dejaVuSans16()
{
    auto font = FontFileReader::read(DejaVuSans).font;
    if (font)
        font->setName(QStringLiteral("DejaVuSans.ttf"));
    return font;
}

// 256 glyphs of the given size with every pixel set.
inline boost::shared_ptr<Font> solidFont(int size)
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("solid"));
    for (int code = 0; code < 256; ++code) {
        auto* glyph = new Glyph(code, QSize(size, size));
        for (int x = 0; x < size; ++x)
            for (int y = 0; y < size; ++y)
                glyph->setBit(x, y);
        font->addGlyph(glyph);
    }
    return font;
}

// A font of blank 8 x 8 glyphs but the codes first to last, which are size x
// size with every pixel set: the font of 119 glyphs of 50 x 50 whose GFX
// bitmap no AVR compiler takes is solidGlyphs(50, 32, 150).
inline boost::shared_ptr<Font> solidGlyphs(int size, int first, int last)
{
    auto font = boost::make_shared<Font>();
    font->setName(QStringLiteral("solid"));
    for (int code = 0; code < 256; ++code) {
        const bool solid = code >= first && code <= last;
        auto* glyph = new Glyph(code, solid ? QSize(size, size) : QSize(8, 8));
        for (int x = 0; solid && x < size; ++x)
            for (int y = 0; y < size; ++y)
                glyph->setBit(x, y);
        font->addGlyph(glyph);
    }
    return font;
}

// The program's path, or an empty string when it is not installed.
inline QString requiredTool(const QString& name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace TestFonts

// Ends the test function when the program is missing: a failure in CI, a
// skip on a developer's machine without the package.
#define REQUIRE_TOOL(variable, name)                                                               \
    const QString variable = TestFonts::requiredTool(QStringLiteral(name));                        \
    do {                                                                                           \
        if (variable.isEmpty()) {                                                                  \
            if (qEnvironmentVariableIsSet("CI"))                                                   \
                QFAIL(name " is not installed (scripts/common.sh installs it)");                   \
            QSKIP(name " is not installed (scripts/common.sh installs it)");                       \
        }                                                                                          \
    } while (false)
