#include "io/FontFileReader.h"

#include "io/BdfFontLoader.h"
#include "io/CHeaderReader.h"
#include "io/FreetypeFontLoader.h"
#include "io/NativeFontLoader.h"
#include "model/Font.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

namespace {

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

// BDF goes first: FreeType opens BDF files too, as bitmap fonts.
FontFileReader::Format detectFormat(const QString& path, FreetypeVerdict* verdict)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FontFileReader::Format::Unknown;
    if (BdfFontLoader::looksLikeBdf(file.peek(16)))
        return FontFileReader::Format::Bdf;
    // Which kind of C header it is takes reading it: see readCHeader.
    if (CHeaderReader::looksLikeCHeader(file.peek(CHeaderReader::DetectionBytes)))
        return FontFileReader::Format::GfxHeader;
    file.close();
    *verdict = askFreetype(path);
    if (verdict->scalable)
        return FontFileReader::Format::Outline;
    // FreeType takes BDF that starts with comments too; so does the BDF reader.
    if (verdict->recognised && verdict->format == QLatin1String("BDF"))
        return FontFileReader::Format::Bdf;
    return FontFileReader::Format::Native;
}

QString neitherReason(const FreetypeVerdict& verdict)
{
    if (verdict.recognised) {
        const QString format = verdict.format.isEmpty() ? tr("bitmap") : verdict.format;
        return tr("FreeType reads it as a %1 font without outlines, which Pixaro does not "
                  "import, and as a Pixaro font it is damaged, cut short or something else")
            .arg(format);
    }
    return tr("FreeType does not recognise it as a font, and as a Pixaro font it is damaged, "
              "cut short or something else");
}

// A GFX or pages font of a C header, or a table in the layout chosen.
void readCHeader(QFile& file, const CHeaderChoice& choice, FontFileReader::Result* result)
{
    result->error = CHeaderReader::sizeRefusal(file.size());
    if (!result->error.isEmpty())
        return;
    const CHeaderReader reader(file.readAll());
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
    FreetypeVerdict verdict;
    const Format format = detectFormat(path, &verdict);
    if (format != Format::GfxHeader)
        return format;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !CHeaderReader::sizeRefusal(file.size()).isEmpty())
        return format;
    const CHeaderReader reader(file.readAll());
    if (reader.fonts().empty())
        return reader.tables().empty() ? format : Format::CTable;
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
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }

    FreetypeVerdict verdict;
    result.format = detectFormat(path, &verdict);
    switch (result.format) {
    case Format::Outline:
        try {
            int mapped = 0;
            result.font = FreetypeFontLoader().load(path, outline, &mapped);
            result.mappedCodes = mapped;
        } catch (const std::invalid_argument& failure) {
            result.error = QString::fromStdString(failure.what());
        }
        break;
    case Format::Bdf: {
        int mapped = 0;
        result.font = BdfFontLoader().load(file, &result.error, &mapped);
        if (result.font)
            result.mappedCodes = mapped;
        break;
    }
    case Format::GfxHeader:
    case Format::PagesHeader:
    case Format::CTable:
        readCHeader(file, header, &result);
        break;
    case Format::Native:
    case Format::Unknown:
        result.format = Format::Native;
        result.font = NativeFontLoader().load(file);
        if (!result.font)
            result.error = neitherReason(verdict);
        break;
    }
    if (result.font && result.font->glyphs.empty()) {
        result.font.reset();
        result.error = tr("the file holds no glyphs");
    }
    if (result.font)
        result.error.clear();
    return result;
}
