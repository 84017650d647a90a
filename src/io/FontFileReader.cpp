#include "io/FontFileReader.h"

#include "io/FreetypeFontLoader.h"
#include "io/NativeFontLoader.h"
#include "model/Font.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSize>

#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("FontFileReader", text);
}

// True when FreeType knows the file as a face of one of its drivers.
bool freetypeRecognises(const QString& path)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    const QByteArray name = QFile::encodeName(path);
    // Face index -1 only tests the file: nothing is loaded.
    const bool recognised = FT_New_Face(library, name.constData(), -1, &face) == 0;
    if (recognised)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    return recognised;
}

} // namespace

FontFileReader::Format FontFileReader::detect(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Format::Unknown;
    if (file.peek(10).startsWith("STARTFONT "))
        return Format::Bdf;
    file.close();
    if (freetypeRecognises(path))
        return Format::Outline;
    return Format::Native;
}

FontFileReader::Result FontFileReader::read(const QString& path,
                                            const OutlineImportOptions& outline)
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

    result.format = detect(path);
    switch (result.format) {
    case Format::Outline:
        try {
            result.font = FreetypeFontLoader().load(path, QSize(0, outline.pixelHeight));
        } catch (const std::invalid_argument& failure) {
            result.error = QString::fromLatin1(failure.what());
        }
        break;
    case Format::Bdf:
        result.error = tr("BDF files cannot be read yet");
        break;
    case Format::Native:
    case Format::Unknown:
        result.format = Format::Native;
        result.font = NativeFontLoader().load(file);
        if (!result.font) {
            result.error = tr("FreeType does not recognise it as an outline font, and as a "
                              "Pixaro font it is damaged, cut short or something else");
        }
        break;
    }
    if (result.font && result.font->glyphs.empty()) {
        result.font.reset();
        result.error = tr("the file holds no glyphs");
    }
    return result;
}
