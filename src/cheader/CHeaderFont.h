#pragma once

#include <boost/shared_ptr.hpp>

class Font;

// A font read from a C header: all 256 codes, and how many the file had.
struct CHeaderFont
{
    boost::shared_ptr<Font> font;
    // Codes 0 to 255 the file has a glyph for.
    int mappedCodes = 0;
    // Glyphs for codes beyond 255, which a font of 8-bit codes leaves out.
    int skippedCodes = 0;
};
