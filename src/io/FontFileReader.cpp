#include "io/FontFileReader.h"

#include "io/BdfFontLoader.h"
#include "cheader/CHeaderReader.h"
#include "io/FontFileBytes.h"
#include "io/FreetypeFontLoader.h"
#include "io/GzipDecoder.h"
#include "io/HexFontLoader.h"
#include "io/NativeFontLoader.h"
#include "io/PcfFontLoader.h"
#include "io/PsfFontLoader.h"
#include "model/Font.h"
#include "model/FontLimits.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

namespace {

using Format = FontFileReader::Format;

// Enough of a file's start to tell its format: a .hex file's first line
// holds at most 137 characters, a Pixaro font's name may be long.
constexpr qint64 StartSize = 4096;

QString tr(const char* text)
{
    return QCoreApplication::translate("FontFileReader", text);
}

// What FreeType makes of a file.
struct FreetypeVerdict
{
    bool recognised = false;
    bool scalable = false;
    QString format; // FreeType's name for it: "TrueType", "CFF", "PCF", "BDF", ...
};

FreetypeVerdict askFreetype(const QString& path)
{
    FreetypeVerdict verdict;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return verdict;
    FT_Face face = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // Opening face 0 reads the file's tables, not its glyphs.
    if (FT_New_Face(library, name.constData(), 0, &face) == 0) {
        verdict.recognised = true;
        verdict.scalable = FT_IS_SCALABLE(face);
        if (const char* format = FT_Get_Font_Format(face))
            verdict.format = QString::fromLatin1(format);
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return verdict;
}

// The formats that tell themselves by their first bytes.
Format formatOfStart(const QByteArray& start)
{
    if (PsfFontLoader::looksLikePsf(start))
        return Format::Psf;
    if (PcfFontLoader::looksLikePcf(start))
        return Format::Pcf;
    if (BdfFontLoader::looksLikeBdf(start))
        return Format::Bdf;
    if (HexFontLoader::looksLikeHex(start))
        return Format::Hex;
    return Format::Unknown;
}

// A Pixaro font has no magic number; it begins with its name's length in
// bytes (even, or all ones for no name). A length below 64 KiB starts with
// two zero bytes, which no text and few other files do (an outline font has
// been asked of FreeType before); a longer one must leave room for the name
// and the 256 record headers. So a Pixaro font cut short still reads as one,
// and is reported as damaged rather than as something else.
bool looksLikeNative(QIODevice& in)
{
    const QByteArray head = in.peek(4);
    if (head.size() < 4)
        return false;
    const quint32 length = quint32(quint8(head[0])) << 24 | quint32(quint8(head[1])) << 16 |
        quint32(quint8(head[2])) << 8 | quint32(quint8(head[3]));
    if (length == 0xFFFFFFFF)
        return true;
    if (length % 2 != 0)
        return false;
    return length <= 0xFFFF ||
        4 + qint64(length) + qint64(FontLimits::CodeCount) * 4 <= in.size() - in.pos();
}

// The file, unpacked when it is gzip-compressed, and what its content is.
struct Content
{
    QFile file;
    bool compressed = false;
    QByteArray unpacked;
    QBuffer unpackedDevice;
    QString error;
    FreetypeVerdict verdict;
    Format format = Format::Unknown;

    QIODevice& device()
    {
        if (compressed)
            return unpackedDevice;
        return file;
    }

    // Opens the file and tells its format. `whole`: unpack all of a
    // compressed file, to read it; otherwise its start tells enough.
    bool open(const QString& path, bool whole)
    {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = file.errorString();
            return false;
        }
        QByteArray start = file.peek(StartSize);
        compressed = GzipDecoder::isGzip(start);
        if (compressed) {
            unpacked = whole ? GzipDecoder::decode(file, &error, FontFileBytes::LargestFile)
                             : GzipDecoder::decodeStart(file, StartSize);
            if (!error.isEmpty())
                return false;
            unpackedDevice.setBuffer(&unpacked);
            unpackedDevice.open(QIODevice::ReadOnly);
            start = unpacked.left(StartSize);
        }
        format = formatOfStart(start);
        // Which kind of C header it is takes reading it: see readCHeader.
        if (format == Format::Unknown &&
            CHeaderReader::looksLikeCHeader(device().peek(CHeaderReader::DetectionBytes)))
            format = Format::GfxHeader;
        // FreeType reads files, not unpacked bytes; it opens no compressed
        // outline font anyway.
        if (format == Format::Unknown && !compressed) {
            verdict = askFreetype(path);
            if (verdict.scalable)
                format = Format::Outline;
            // FreeType takes BDF that starts with comments too; so does the BDF reader.
            else if (verdict.recognised && verdict.format == QLatin1String("BDF"))
                format = Format::Bdf;
        }
        if (format == Format::Unknown && (whole || !compressed) && looksLikeNative(device()))
            format = Format::Native;
        return true;
    }
};

QString unrecognisedReason(const FreetypeVerdict& verdict)
{
    const QString tried = tr("not a Pixaro font, BDF, PCF, PSF, Unifont .hex, GFX or C font "
                             "header, nor an outline font FreeType opens");
    if (!verdict.recognised)
        return tried;
    const QString format = verdict.format.isEmpty() ? tr("bitmap") : verdict.format;
    return tr("%1 (FreeType takes it for a %2 font without outlines)").arg(tried, format);
}

// A GFX or pages font of a C header, or a table in the layout chosen.
void readCHeader(QIODevice& in, const CHeaderChoice& choice, FontFileReader::Result* result)
{
    result->error = CHeaderReader::sizeRefusal(in.size());
    if (!result->error.isEmpty())
        return;
    const CHeaderReader reader(in.readAll());
    CHeaderFont read;
    if (reader.fonts().empty() && !reader.tables().empty()) {
        result->format = FontFileReader::Format::CTable;
        if (choice.table) {
            read = reader.readTable(*choice.table, &result->error);
        } else {
            read = reader.readFont(QString(), &result->error);
            for (const CHeaderReader::Entry& table : reader.tables())
                result->choices << table.name;
        }
    } else {
        read = reader.readFont(choice.font, &result->error);
        bool found = false;
        for (const CHeaderReader::Entry& font : reader.fonts()) {
            if (font.name == choice.font || (choice.font.isEmpty() && reader.fonts().size() == 1)) {
                found = true;
                result->format = font.kind == CHeaderReader::Entry::Kind::PagesFont
                    ? FontFileReader::Format::PagesHeader
                    : FontFileReader::Format::GfxHeader;
            }
        }
        for (const CHeaderReader::Entry& font : reader.fonts()) {
            if (!found)
                result->choices << font.name;
        }
    }
    if (read.font) {
        result->font = read.font;
        result->mappedCodes = read.mappedCodes;
        result->skippedCodes = read.skippedCodes;
    }
}

} // namespace

FontFileReader::Format FontFileReader::detect(const QString& path)
{
    if (QFileInfo(path).isDir())
        return Format::Unknown;
    Content content;
    if (!content.open(path, false))
        return Format::Unknown;
    // The start of a compressed file is all there is to go by.
    if (content.compressed && content.format == Format::Unknown) {
        Content whole;
        if (whole.open(path, true))
            return whole.format;
    }
    if (content.format != Format::GfxHeader)
        return content.format;
    // Which kind of C header it is takes reading it.
    QIODevice& in = content.device();
    if (!CHeaderReader::sizeRefusal(in.size()).isEmpty())
        return content.format;
    const CHeaderReader reader(in.readAll());
    if (reader.fonts().empty())
        return reader.tables().empty() ? content.format : Format::CTable;
    return reader.fonts().front().kind == CHeaderReader::Entry::Kind::PagesFont
        ? Format::PagesHeader
        : Format::GfxHeader;
}

FontFileReader::Result FontFileReader::read(const QString& path,
                                            const OutlineImportOptions& outline,
                                            const CHeaderChoice& header)
{
    Result result;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.error = tr("the file does not exist");
        return result;
    }
    if (info.isDir()) {
        result.error = tr("it is a folder, not a font file");
        return result;
    }
    Content content;
    if (!content.open(path, true)) {
        result.error = content.error;
        return result;
    }

    result.format = content.format;
    QIODevice& in = content.device();
    switch (result.format) {
    case Format::Outline:
        try {
            int mapped = 0;
            FreetypeFontLoader::Rendered rendered;
            result.font = FreetypeFontLoader().load(path, outline, &mapped, &rendered);
            result.mappedCodes = mapped;
            result.pixelSize = rendered.pixelSize;
            result.measuredHeight = rendered.measuredHeight;
        } catch (const std::invalid_argument& failure) {
            result.error = QString::fromStdString(failure.what());
        }
        break;
    case Format::Bdf:
        result.font = BdfFontLoader().load(in, &result.error, &result.mappedCodes);
        break;
    case Format::Hex:
        result.font = HexFontLoader().load(in, &result.error, &result.mappedCodes);
        break;
    case Format::Pcf:
    case Format::Psf: {
        QByteArray bytes = content.unpacked;
        if (!content.compressed && !FontFileBytes::read(in, &bytes, &result.error))
            break;
        if (result.format == Format::Pcf)
            result.font = PcfFontLoader().load(bytes, &result.error, &result.mappedCodes);
        else
            result.font = PsfFontLoader().load(bytes, &result.error, &result.mappedCodes);
        break;
    }
    case Format::GfxHeader:
    case Format::PagesHeader:
    case Format::CTable:
        readCHeader(in, header, &result);
        break;
    case Format::Native:
        result.font = NativeFontLoader().load(in);
        if (!result.font)
            result.error = tr("it is a Pixaro font that is damaged or cut short");
        break;
    case Format::Unknown:
        result.unrecognised = true;
        result.error = unrecognisedReason(content.verdict);
        break;
    }
    if (result.font && result.font->glyphs.empty()) {
        result.font.reset();
        result.error = tr("the file holds no glyphs");
    }
    if (result.font)
        result.error.clear();
    else
        result.mappedCodes = -1;
    return result;
}

QString FontFileReader::failureMessage(const Result& result, const QString& shownName,
                                       const QString& failed)
{
    if (result.unrecognised)
        return tr("%1 is not a font Pixaro reads: %2").arg(shownName, result.error);
    return failed.arg(shownName, result.error);
}
