#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

// A GFX header made from an outline font by the rule of the common
// TrueType-to-GFX converter, written here on FreeType alone so that the
// tests have headers Pixaro had no part in: each character loaded with
// FT_LOAD_RENDER | FT_LOAD_TARGET_MONO; xAdvance = advance.x >> 6, xOffset =
// bitmap_left, yOffset = 1 - bitmap_top; the bitmap's rows packed as one bit
// stream, most significant bit first, padded at the glyph's end; yAdvance =
// the size's line height >> 6. The text is laid out as that converter
// writes it, with the driver's gfxfont.h to be included before it.
namespace GfxConverter {

struct Record
{
    unsigned int code = 0;
    int offset = 0, width = 0, height = 0, xAdvance = 0, xOffset = 0, yOffset = 0;
};

struct Converted
{
    QByteArray header;
    std::vector<Record> records;
    int yAdvance = 0;
    QString error; // empty when it worked
};

// Rendered `pixels` high (FT_Set_Pixel_Sizes), or when that is 0 at
// `points` and `dpi` as the converter sizes its fonts (FreeSans 9 pt at 141 dpi).
inline Converted convert(const QString& path, const QString& name, unsigned int first,
                         unsigned int last, int pixels, int points = 0, int dpi = 141)
{
    Converted out;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        out.error = QStringLiteral("FreeType does not start");
        return out;
    }
    FT_Face face = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (FT_New_Face(library, file.constData(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        out.error = QStringLiteral("FreeType cannot open ") + path;
        return out;
    }
    const FT_Error sized = pixels > 0 ? FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels))
                                      : FT_Set_Char_Size(face, points << 6, 0, FT_UInt(dpi), 0);
    if (sized != 0)
        out.error = QStringLiteral("FreeType cannot size ") + path;

    std::vector<unsigned char> bitmap;
    for (unsigned int code = first; out.error.isEmpty() && code <= last; ++code) {
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
            out.error = QStringLiteral("FreeType cannot load character %1").arg(code);
            break;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bits = slot->bitmap;
        Record record;
        record.code = code;
        record.offset = int(bitmap.size());
        record.width = int(bits.width);
        record.height = int(bits.rows);
        record.xAdvance = int(slot->advance.x >> 6);
        record.xOffset = slot->bitmap_left;
        record.yOffset = 1 - slot->bitmap_top;
        unsigned char byte = 0;
        int used = 0;
        for (unsigned int y = 0; y < bits.rows; ++y) {
            for (unsigned int x = 0; x < bits.width; ++x) {
                const unsigned char* row = bits.buffer + std::ptrdiff_t(y) * bits.pitch;
                byte = static_cast<unsigned char>(byte << 1 | ((row[x / 8] >> (7 - x % 8)) & 1));
                if (++used == 8) {
                    bitmap.push_back(byte);
                    byte = 0;
                    used = 0;
                }
            }
        }
        if (used > 0)
            bitmap.push_back(static_cast<unsigned char>(byte << (8 - used)));
        out.records.push_back(record);
    }
    out.yAdvance = int(face->size->metrics.height >> 6);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!out.error.isEmpty())
        return out;

    QByteArray& h = out.header;
    h += "const uint8_t " + name.toLatin1() + "Bitmaps[] PROGMEM = {\n ";
    for (size_t i = 0; i < bitmap.size(); ++i) {
        h += QByteArray(" 0x") + QByteArray::number(bitmap[i], 16).toUpper().rightJustified(2, '0');
        if (i + 1 < bitmap.size())
            h += (i % 12 == 11) ? ",\n " : ",";
    }
    if (bitmap.empty())
        h += " 0x00";
    h += " };\n\nconst GFXglyph " + name.toLatin1() + "Glyphs[] PROGMEM = {\n";
    for (size_t i = 0; i < out.records.size(); ++i) {
        const Record& r = out.records[i];
        h += QStringLiteral("  { %1, %2, %3, %4, %5, %6 }%7   // 0x%8\n")
                 .arg(r.offset, 5)
                 .arg(r.width, 3)
                 .arg(r.height, 3)
                 .arg(r.xAdvance, 3)
                 .arg(r.xOffset, 4)
                 .arg(r.yOffset, 4)
                 .arg(i + 1 < out.records.size() ? QStringLiteral(",") : QStringLiteral(" }; "))
                 .arg(r.code, 2, 16, QLatin1Char('0'))
                 .toLatin1();
    }
    h += "\nconst GFXfont " + name.toLatin1() + " PROGMEM = {\n  (uint8_t  *)" + name.toLatin1() +
        "Bitmaps,\n  (GFXglyph *)" + name.toLatin1() + "Glyphs,\n  " +
        QStringLiteral("0x%1, 0x%2, %3 };\n")
            .arg(first, 2, 16, QLatin1Char('0'))
            .arg(last, 2, 16, QLatin1Char('0'))
            .arg(out.yAdvance)
            .toLatin1();
    h += QStringLiteral("\n// Approx. %1 bytes\n").arg(bitmap.size() + out.records.size() * 7 + 7)
             .toLatin1();
    return out;
}

} // namespace GfxConverter
