/*
 * Writes a selection of glyphs as a BDF 2.1 text font. A first pass keeps the glyphs with ink or a
 * size and gathers ascent, descent, bounding box, average width and whether all advances match.
 * The header, properties and XLFD name are built from those, and a second pass writes each kept
 * glyph's metrics and its bitmap rows in hex. The text becomes Latin-1 bytes, and the result
 * carries either an error or a summary.
 */
#include "export/BdfEncoder.h"

#include "export/CHeaderText.h"
#include "export/ExportOptions.h"
#include "export/ExportSelection.h"

#include <QCoreApplication>
#include <QRect>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("BdfEncoder", text);
}

// The name as it may stand in a font name (XLFD) field: printable ASCII
// without the field separator and the characters that pattern matching reads.
QString xlfdField(const QString& name)
{
    QString field;
    for (const QChar c : name) {
        const ushort u = c.unicode();
        // Printable ASCII other than these five characters stays; anything else becomes an
        // underscore, so "Ab-c" becomes "Ab_c".
        const bool plain =
            u >= 0x20 && u < 0x7f && u != '-' && u != '*' && u != '?' && u != '"' && u != ',';
        field += plain ? c : QLatin1Char('_');
    }
    field = field.trimmed();
    // A name trimmed to nothing, such as one of spaces only, becomes Unnamed.
    return field.isEmpty() ? QStringLiteral("Unnamed") : field;
}

} // namespace

ExportResult BdfEncoder::encode(const ExportSelection& selection, const ExportOptions& options,
                                QByteArray* file)
{
    ExportResult result;
    std::vector<const ExportGlyph*> written;
    int ascent = 0, descent = 0;
    QRect bounds;
    long widthSum = 0;
    bool sameWidth = true;
    for (const ExportGlyph& glyph : selection.glyphs) {
        // A glyph is skipped only when it has no ink and a zero width or height; a blank glyph
        // with a size, such as a space, is kept.
        if (!glyph.hasInk() && (glyph.width() == 0 || glyph.height() == 0))
            continue;
        const int advance = glyph.advance() + options.letterSpacing;
        // The font counts as monospace only if every kept glyph's advance with spacing equals the
        // first one's.
        if (!written.empty())
            sameWidth = sameWidth && advance == written.front()->advance() + options.letterSpacing;
        written.push_back(&glyph);
        // Ascent is the greatest height above the baseline and descent the greatest below: a glyph
        // 10 high with baseline 8 gives 8 and 2.
        ascent = std::max(ascent, glyph.baseline());
        descent = std::max(descent, glyph.height() - glyph.baseline());
        // In BDF's coordinates: y grows upwards from the baseline.
        bounds |= QRect(glyph.offset(), glyph.baseline() - glyph.height(),
                        std::max(glyph.width(), 1), std::max(glyph.height(), 1));
        widthSum += advance;
    }
    if (written.empty()) {
        // Nothing kept means no font can be written, so only the error is returned.
        result.error = tr("no glyph of the codes %1-%2 has ink or a size; there is nothing to "
                          "write")
                           .arg(selection.first)
                           .arg(selection.last);
        return result;
    }

    // The pixel size is ascent plus descent, at least 1; at 72 dpi the point size equals it and is
    // written in tenths, as pixelSize * 10.
    const int pixelSize = std::max(ascent + descent, 1);
    // AVERAGE_WIDTH is in tenths of a pixel, rounded: advances 5, 6 and 6 give 10 * 17 / 3 =
    // 56.67, written as 57.
    const int averageWidth = int(std::lround(10.0 * double(widthSum) / double(written.size())));
    const QString family = xlfdField(selection.fontName);
    const QString spacing = sameWidth ? QStringLiteral("M") : QStringLiteral("P");

    QString text;
    const auto line = [&text](const QString& content) {
        text += content;
        text += QLatin1Char('\n');
    };
    line(QStringLiteral("STARTFONT 2.1"));
    line(QStringLiteral("COMMENT Written by Pixaro"));
    // The XLFD fields in order: foundry, family, weight, slant, setwidth, empty style, pixel size,
    // point size, x and y resolution, spacing, average width, charset.
    line(QStringLiteral("FONT -Pixaro-%1-Medium-R-Normal--%2-%3-72-72-%4-%5-ISO8859-1")
             .arg(family)
             .arg(pixelSize)
             .arg(pixelSize * 10)
             .arg(spacing)
             .arg(averageWidth));
    line(QStringLiteral("SIZE %1 72 72").arg(pixelSize));
    // Width, height, then the lower-left corner; in these upward coordinates that corner's y is
    // bounds' top.
    line(QStringLiteral("FONTBOUNDINGBOX %1 %2 %3 %4")
             .arg(bounds.width())
             .arg(bounds.height())
             .arg(bounds.left())
             .arg(bounds.top()));
    const QStringList properties = {
        QStringLiteral("FOUNDRY \"Pixaro\""),
        QStringLiteral("FAMILY_NAME \"%1\"").arg(family),
        QStringLiteral("WEIGHT_NAME \"Medium\""),
        QStringLiteral("SLANT \"R\""),
        QStringLiteral("SETWIDTH_NAME \"Normal\""),
        QStringLiteral("ADD_STYLE_NAME \"\""),
        QStringLiteral("PIXEL_SIZE %1").arg(pixelSize),
        QStringLiteral("POINT_SIZE %1").arg(pixelSize * 10),
        QStringLiteral("RESOLUTION_X 72"),
        QStringLiteral("RESOLUTION_Y 72"),
        QStringLiteral("SPACING \"%1\"").arg(spacing),
        QStringLiteral("AVERAGE_WIDTH %1").arg(averageWidth),
        QStringLiteral("CHARSET_REGISTRY \"ISO8859\""),
        QStringLiteral("CHARSET_ENCODING \"1\""),
        QStringLiteral("FONT_ASCENT %1").arg(ascent),
        QStringLiteral("FONT_DESCENT %1").arg(descent),
    };
    // The count is taken from the list, so the two always agree.
    line(QStringLiteral("STARTPROPERTIES %1").arg(properties.size()));
    for (const QString& property : properties)
        line(property);
    line(QStringLiteral("ENDPROPERTIES"));
    line(QStringLiteral("CHARS %1").arg(written.size()));

    // Each glyph formatted in place: the glyphs are most of the file.
    static const char HexDigits[] = "0123456789ABCDEF";
    for (const ExportGlyph* glyph : written) {
        // The advance includes the letter spacing, as in the first pass; SWIDTH scales it to
        // thousandths of the pixel size, so 6 at 12 gives 500.
        const int advance = glyph->advance() + options.letterSpacing;
        char head[200];
        // Scalable width in thousandths of the point size, which is the pixel size here.
        const int length = std::snprintf(
            head, sizeof head,
            "STARTCHAR uni%04X\nENCODING %u\nSWIDTH %ld 0\nDWIDTH %d 0\nBBX %d %d %d %d\nBITMAP\n",
            glyph->code(), glyph->code(), std::lround(1000.0 * advance / pixelSize), advance,
            glyph->width(), glyph->height(), glyph->offset(), glyph->baseline() - glyph->height());
        text += QLatin1String(head, length);
        // Rows are rounded up to whole bytes: width 10 gives 2 bytes, 4 hex digits, per row.
        const int rowBytes = (glyph->width() + 7) / 8;
        for (int y = 0; y < glyph->height(); ++y) {
            for (int byte = 0; byte < rowBytes; ++byte) {
                unsigned int value = 0;
                for (int bit = 0; bit < 8; ++bit) {
                    // The leftmost pixel is the byte's highest bit: pixel 0 sets 0x80, pixel 7
                    // sets 0x01.
                    if (glyph->ink(byte * 8 + bit, y))
                        value |= 0x80u >> bit;
                }
                // Two uppercase hex digits per byte, high nibble first.
                text += QLatin1Char(HexDigits[value >> 4]);
                text += QLatin1Char(HexDigits[value & 0xF]);
            }
            text += QLatin1Char('\n');
        }
        line(QStringLiteral("ENDCHAR"));
    }
    line(QStringLiteral("ENDFONT"));

    *file = text.toLatin1();
    result.summary = tr("BDF font, %1 glyphs with ink or a size of codes %2-%3, %4 rows, %5 bytes")
                         .arg(written.size())
                         .arg(selection.first)
                         .arg(selection.last)
                         .arg(pixelSize)
                         .arg(file->size());
    return result;
}
