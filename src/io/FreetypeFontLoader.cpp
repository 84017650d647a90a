#include "io/FreetypeFontLoader.h"

#include "model/GlyphCell.h"
#include "io/OutlineImportOptions.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QSize>
#include <QString>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <map>
#include <stdexcept>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace {

constexpr int GlyphCount = FontLimits::CodeCount;
constexpr int DefaultPixelHeight = 16;
constexpr qint64 Limit = FreetypeFontLoader::MaximumGlyphSize;

QString tr(const char* text)
{
    return QCoreApplication::translate("FreetypeFontLoader", text);
}

[[noreturn]] void throwCouldNotLoad()
{
    throw std::invalid_argument("Could not load font");
}

[[noreturn]] void throwBecause(const QString& reason)
{
    throw std::invalid_argument(reason.toStdString());
}

struct LibraryDeleter
{
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};

struct FaceDeleter
{
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// FT_Library and FT_Face are pointer types, so unique_ptr can hold them directly.
using LibraryHandle = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using FaceHandle = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// What the import does, from either kind of call.
struct Settings
{
    QSize pixelSize;
    // Not PixelSize: the pixel size is looked for, for this ink height.
    OutlineImportOptions::Measure measure = OutlineImportOptions::Measure::PixelSize;
    int firstCode = 0;
    int lastCode = GlyphCount - 1;
    bool keepMetrics = false;
};

Settings settingsFor(const OutlineImportOptions& options)
{
    if (options.pixelHeight < 1 || options.pixelHeight > Limit)
        throwBecause(tr("the pixel height must be from 1 to %1").arg(Limit));
    if (options.firstCode < 0 || options.lastCode > GlyphCount - 1 ||
        options.firstCode > options.lastCode)
        throwBecause(tr("the codes must run from a first to a last code within 0 to %1")
                         .arg(GlyphCount - 1));
    Settings settings;
    settings.pixelSize = QSize(0, options.pixelHeight);
    settings.measure = options.measure;
    settings.firstCode = options.firstCode;
    settings.lastCode = options.lastCode;
    settings.keepMetrics = options.keepMetrics;
    return settings;
}

// 26.6 fixed point to whole pixels.
qint64 roundedPixels(FT_Pos value)
{
    return (qint64(value) + 32) >> 6;
}

qint64 pixelsUp(FT_Pos value)
{
    return (qint64(value) + 63) >> 6;
}

// Loads a glyph and renders it in black and white, unless the rendering would
// be too large to keep: loading presets the bitmap's size, so a damaged font
// that asks for bitmaps thousands of pixels wide never gets them made. False
// when the slot holds no usable bitmap afterwards.
bool loadAndRender(FT_Face face, FT_UInt index)
{
    const FT_GlyphSlot slot = face->glyph;
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0)
        return false;
    if (slot->format == FT_GLYPH_FORMAT_BITMAP)
        return true;
    if (slot->format == FT_GLYPH_FORMAT_COMPOSITE || slot->bitmap.width > Limit ||
        slot->bitmap.rows > Limit)
        return false;
    return FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) == 0;
}

// Calls `visit(x, y)` for each ink pixel of a one-bit bitmap in FreeType's
// layout (see glyphFromBitmap), x and y counted from its top-left corner, in
// no particular order within a row.
template<typename Visit>
void forEachInkPixel(unsigned int rows, unsigned int width, int pitch, const unsigned char* buffer,
                     Visit visit)
{
    if (rows == 0 || !buffer)
        return;
    const unsigned int rowBytes = pitch < 0 ? 0u - unsigned(pitch) : unsigned(pitch);
    // With a negative pitch the buffer starts at the bottom row.
    const unsigned char* first = pitch < 0 ? buffer + std::size_t(rowBytes) * (rows - 1) : buffer;
    for (unsigned int y = 0; y < rows; ++y) {
        const unsigned char* row = first + std::ptrdiff_t(y) * pitch;
        // Only the set bits of each byte, lowest first; bit 7 is the leftmost pixel.
        for (unsigned int j = 0; j < rowBytes && j * 8 < width; ++j) {
            for (unsigned int bits = row[j]; bits != 0; bits &= bits - 1) {
                const unsigned int x = j * 8 + 7 - unsigned(__builtin_ctz(bits));
                if (x < width)
                    visit(x, y);
            }
        }
    }
}

// Today's import: the glyph is the ink box of what the slot holds. A glyph
// that fails to load or render keeps whatever the slot then holds.
std::unique_ptr<Glyph> inkBoxGlyph(FT_Face face, unsigned char code, FT_UInt index)
{
    loadAndRender(face, index);
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    // Unrendered, the slot holds no buffer: an oversized rendering ends up blank.
    return FreetypeFontLoader::glyphFromBitmap(code, bitmap.rows, bitmap.width, bitmap.pitch,
                                               bitmap.buffer);
}

// The face's line at the size set: whole pixels above and below the baseline.
struct Line
{
    qint64 ascent = 0;
    qint64 descent = 0;
};

class CellMaker
{
public:
    CellMaker(FT_Face face, const Line& line) : face(face), line(line)
    {
        // Blank codes take the space's cell; a face without a space gives them
        // one column, still on the common line.
        const FT_UInt space = FT_Get_Char_Index(face, ' ');
        if (space != 0 && FT_Load_Glyph(face, space, FT_LOAD_TARGET_MONO) == 0) {
            const qint64 advance = roundedPixels(face->glyph->advance.x);
            if (advance >= 1 && advance <= Limit)
                blankWidth = advance;
        }
    }

    std::unique_ptr<Glyph> blank(unsigned char code) const
    {
        auto glyph =
            std::make_unique<Glyph>(code, QSize(int(blankWidth), int(line.ascent + line.descent)));
        glyph->setBaseline(quint32(line.ascent));
        return glyph;
    }

    std::unique_ptr<Glyph> render(unsigned char code, FT_UInt index) const
    {
        // A glyph that fails to load or render, or whose cell would not fit in
        // a glyph (only a damaged font has one), has no ink to keep.
        if (!loadAndRender(face, index))
            return blank(code);
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        if (bitmap.width > Limit || bitmap.rows > Limit)
            return blank(code);

        // The ink proper: a rendering's box can hold blank rows and columns,
        // which should neither widen the cell nor count as overhanging it.
        unsigned int left = bitmap.width;
        unsigned int top = bitmap.rows;
        unsigned int right = 0;
        unsigned int bottom = 0;
        forEachInkPixel(bitmap.rows, bitmap.width, bitmap.pitch, bitmap.buffer,
                        [&](unsigned int x, unsigned int y) {
                            left = std::min(left, x);
                            top = std::min(top, y);
                            right = std::max(right, x + 1);
                            bottom = std::max(bottom, y + 1);
                        });
        GlyphCell::Ink ink;
        if (left < right) {
            ink.left = qint64(slot->bitmap_left) + left;
            ink.top = qint64(slot->bitmap_top) - top;
            ink.width = right - left;
            ink.height = bottom - top;
        }
        const GlyphCell cell(roundedPixels(slot->advance.x), line.ascent, line.descent, ink);
        if (!cell.fitsIn(Limit))
            return blank(code);

        auto glyph = std::make_unique<Glyph>(code, QSize(int(cell.width), int(cell.height)));
        glyph->setBaseline(quint32(cell.baseline));
        glyph->setPenMetrics(int(cell.advance), int(cell.offset));
        forEachInkPixel(bitmap.rows, bitmap.width, bitmap.pitch, bitmap.buffer,
                        [&](unsigned int x, unsigned int y) {
                            glyph->setBit(unsigned(cell.inkX) + (x - left),
                                          unsigned(cell.inkY) + (y - top));
                        });
        return glyph;
    }

private:
    FT_Face face;
    Line line;
    qint64 blankWidth = 1;
};

// The ink of the characters a measure names, from the top of the highest to
// the bottom of the lowest, rendered as the import renders them.
class InkHeight
{
public:
    using Measure = OutlineImportOptions::Measure;

    InkHeight(FT_Face face, Measure measure) : face(face)
    {
        const QByteArray characters =
            measure == Measure::Digits ? QByteArray("0123456789") : QByteArray("EFHILT");
        for (const char c : characters) {
            if (const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(quint8(c))))
                indices.push_back(index);
        }
    }

    bool measurable() const { return !indices.empty(); }

    // 0 when nothing renders with ink at that size.
    int at(int pixelSize)
    {
        const auto known = heights.find(pixelSize);
        if (known != heights.end())
            return known->second;
        int height = 0;
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize)) == 0) {
            qint64 top = std::numeric_limits<qint64>::min();
            qint64 bottom = std::numeric_limits<qint64>::max();
            for (const FT_UInt index : indices) {
                if (!loadAndRender(face, index))
                    continue;
                const FT_GlyphSlot slot = face->glyph;
                const FT_Bitmap& bitmap = slot->bitmap;
                unsigned int first = bitmap.rows;
                unsigned int last = 0;
                forEachInkPixel(bitmap.rows, bitmap.width, bitmap.pitch, bitmap.buffer,
                                [&](unsigned int, unsigned int y) {
                                    first = std::min(first, y);
                                    last = std::max(last, y + 1);
                                });
                if (first >= last)
                    continue;
                // Rows above the baseline, of the ink's top and bottom edges.
                top = std::max(top, qint64(slot->bitmap_top) - first);
                bottom = std::min(bottom, qint64(slot->bitmap_top) - last);
            }
            if (top > bottom)
                height = int(std::min<qint64>(top - bottom, std::numeric_limits<int>::max()));
        }
        heights[pixelSize] = height;
        return height;
    }

    // Where to start looking: the outlines' height in font units, scaled.
    int estimate(int wanted) const
    {
        FT_Pos top = 0;
        FT_Pos bottom = 0;
        bool any = false;
        for (const FT_UInt index : indices) {
            if (FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0 ||
                face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                continue;
            FT_BBox box;
            FT_Outline_Get_CBox(&face->glyph->outline, &box);
            top = any ? std::max(top, box.yMax) : box.yMax;
            bottom = any ? std::min(bottom, box.yMin) : box.yMin;
            any = true;
        }
        if (!any || top <= bottom || face->units_per_EM == 0)
            return wanted;
        const double size = double(wanted) * face->units_per_EM / double(top - bottom);
        return int(std::clamp(size + 0.5, 1.0, double(Limit)));
    }

private:
    FT_Face face;
    std::vector<FT_UInt> indices;
    std::map<int, int> heights;
};

// The pixel size whose rendering gives the ink height wanted: sizes around
// the estimate, nearest first, each way until the heights there are clearly
// beyond it. Hinting can skip a height; then the nearest one is taken.
FreetypeFontLoader::Rendered findPixelSize(FT_Face face, OutlineImportOptions::Measure measure,
                                           int wanted)
{
    InkHeight height(face, measure);
    if (!height.measurable())
        throwBecause(measure == OutlineImportOptions::Measure::Digits
                         ? tr("the font has no digits to measure")
                         : tr("the font has none of the capitals E, F, H, I, L and T to measure"));
    const int start = height.estimate(wanted);
    FreetypeFontLoader::Rendered best;
    int bestMiss = std::numeric_limits<int>::max();
    const auto consider = [&](int size) {
        const int got = height.at(size);
        const int miss = got > 0 ? std::abs(got - wanted) : std::numeric_limits<int>::max() - 1;
        if (miss < bestMiss || (miss == bestMiss && size < best.pixelSize)) {
            bestMiss = miss;
            best.pixelSize = size;
            best.measuredHeight = got;
        }
        return got;
    };
    // A few sizes beyond the first that overshoot: hinting is not monotonic.
    constexpr int Beyond = 3;
    int upPast = 0;
    int downPast = 0;
    for (int step = 0; bestMiss > 0 && (upPast < Beyond || downPast < Beyond); ++step) {
        const int up = start + step;
        if (upPast < Beyond) {
            if (up > Limit)
                upPast = Beyond;
            else if (consider(up) > wanted)
                ++upPast;
        }
        const int down = start - step - 1;
        if (bestMiss > 0 && downPast < Beyond) {
            if (down < 1)
                downPast = Beyond;
            else if (const int got = consider(down); got < wanted)
                ++downPast;
        }
    }
    if (best.measuredHeight == 0)
        throwBecause(tr("its characters render without ink at every size"));
    return best;
}

// Opens face 0 with `open`, which gets the library and the face to fill in,
// and makes the codes 0 to 255.
template<typename OpenFace>
boost::shared_ptr<Font> importFace(Settings settings, int* mappedCodes,
                                   FreetypeFontLoader::Rendered* rendered, OpenFace open)
{
    auto font = boost::make_shared<Font>();

    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0)
        throwCouldNotLoad();
    // Declared before the face, so the face is released first on every path.
    const LibraryHandle library(rawLibrary);

    FT_Face rawFace = nullptr;
    if (open(library.get(), &rawFace) != 0)
        throwCouldNotLoad();
    const FaceHandle face(rawFace);

    FreetypeFontLoader::Rendered size;
    if (settings.measure != OutlineImportOptions::Measure::PixelSize) {
        size = findPixelSize(face.get(), settings.measure, settings.pixelSize.height());
        settings.pixelSize = QSize(0, size.pixelSize);
    }
    size.pixelSize = settings.pixelSize.height();
    if (rendered)
        *rendered = size;

    const FT_Error sizeError =
        FT_Set_Pixel_Sizes(face.get(), FT_UInt(std::max(settings.pixelSize.width(), 0)),
                           FT_UInt(std::max(settings.pixelSize.height(), 0)));

    std::unique_ptr<CellMaker> cells;
    if (settings.keepMetrics) {
        if (sizeError != 0)
            throwBecause(
                tr("FreeType cannot render it %1 pixels high").arg(settings.pixelSize.height()));
        const FT_Size_Metrics& metrics = face->size->metrics;
        Line line;
        line.ascent = std::max<qint64>(pixelsUp(metrics.ascender), 0);
        line.descent = std::max<qint64>(pixelsUp(-metrics.descender), 0);
        if (line.ascent + line.descent > Limit)
            throwBecause(tr("%1 pixels high, the font's lines are %2 pixels from ascender to "
                            "descender, more than the %3 a glyph holds")
                             .arg(settings.pixelSize.height())
                             .arg(line.ascent + line.descent)
                             .arg(Limit));
        cells = std::make_unique<CellMaker>(face.get(), line);
    }

    int mapped = 0;
    for (int code = 0; code < GlyphCount; ++code) {
        const auto character = static_cast<unsigned char>(code);
        const bool inRange = code >= settings.firstCode && code <= settings.lastCode;
        // Index 0 is the face's missing-glyph box: such codes stay blank.
        const FT_UInt index = inRange ? FT_Get_Char_Index(face.get(), FT_ULong(code)) : 0;
        if (index != 0)
            ++mapped;

        std::unique_ptr<Glyph> glyph;
        if (cells)
            glyph = index != 0 ? cells->render(character, index) : cells->blank(character);
        else if (index != 0)
            glyph = inkBoxGlyph(face.get(), character, index);
        else
            glyph = std::make_unique<Glyph>(character, QSize(1, 1));

        font->addGlyph(glyph.get());
        // The font owns the glyph only once it holds it.
        if (font->getGlyph(glyph->code) == glyph.get())
            glyph.release();
    }
    if (mappedCodes)
        *mappedCodes = mapped;
    return font;
}

Settings inkBoxSettings(const QSize& size)
{
    Settings settings;
    settings.pixelSize = size;
    return settings;
}

boost::shared_ptr<Font> importFile(const QString& path, const Settings& settings, int* mappedCodes,
                                   FreetypeFontLoader::Rendered* rendered = nullptr)
{
    // The file system's own encoding, so names with non-ASCII letters open.
    const QByteArray encodedPath = QFile::encodeName(path);
    return importFace(settings, mappedCodes, rendered, [&](FT_Library library, FT_Face* face) {
        return FT_New_Face(library, encodedPath.constData(), 0, face);
    });
}

boost::shared_ptr<Font> importBytes(const QByteArray& data, const Settings& settings,
                                    int* mappedCodes,
                                    FreetypeFontLoader::Rendered* rendered = nullptr)
{
    // FreeType reads from the bytes while the face lives; `data` outlives it.
    return importFace(settings, mappedCodes, rendered, [&](FT_Library library, FT_Face* face) {
        return FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data.constData()),
                                  FT_Long(data.size()), 0, face);
    });
}

} // namespace

boost::shared_ptr<Font> FreetypeFontLoader::load(const QString& path)
{
    return load(path, QSize(0, DefaultPixelHeight));
}

boost::shared_ptr<Font> FreetypeFontLoader::load(const QString& path, const QSize& size)
{
    return importFile(path, inkBoxSettings(size), nullptr);
}

boost::shared_ptr<Font> FreetypeFontLoader::load(const QByteArray& data, const QSize& size)
{
    return importBytes(data, inkBoxSettings(size), nullptr);
}

boost::shared_ptr<Font> FreetypeFontLoader::load(const QString& path,
                                                 const OutlineImportOptions& options,
                                                 int* mappedCodes, Rendered* rendered)
{
    return importFile(path, settingsFor(options), mappedCodes, rendered);
}

boost::shared_ptr<Font> FreetypeFontLoader::load(const QByteArray& data,
                                                 const OutlineImportOptions& options,
                                                 int* mappedCodes, Rendered* rendered)
{
    return importBytes(data, settingsFor(options), mappedCodes, rendered);
}

std::unique_ptr<Glyph> FreetypeFontLoader::glyphFromBitmap(unsigned char code, unsigned int rows,
                                                           unsigned int width, int pitch,
                                                           const unsigned char* buffer)
{
    if (width > MaximumGlyphSize || rows > MaximumGlyphSize)
        return std::make_unique<Glyph>(code, QSize(1, 1));
    auto glyph = std::make_unique<Glyph>(code, QSize(int(width), int(rows)));
    // Ink only ever lies inside width x rows, and the cells lie column by
    // column ([x][y]), so each goes straight to its cell. A failed rendering
    // can leave the sizes set but no buffer behind.
    unsigned short* cells = glyph->field.data();
    forEachInkPixel(rows, width, pitch, buffer,
                    [&](unsigned int x, unsigned int y) { cells[std::size_t(x) * rows + y] = 1; });
    return glyph;
}
