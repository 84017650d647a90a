/*
 * Derives font names from files: from the path alone, or from an outline face opened through
 * FreeType, joining its family, any style that is not a plain cut, and the pixel height.
 * isFileName tells a stored name that only repeats a file name from one the user chose.
 */
#include "io/FontFileName.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace {

const QString NativeSuffix = QStringLiteral(".pxro");

// The styles a face's plain cut goes by; they add nothing to its name.
const QStringList PlainStyles = {QStringLiteral("Regular"), QStringLiteral("Book"),
                                 QStringLiteral("Normal"), QStringLiteral("Roman"),
                                 QStringLiteral("Plain"), QStringLiteral("Medium")};

} // namespace

QString FontFileName::automaticName(const QString& path)
{
    const QFileInfo file(path);
    // A name that is all extension (".pxro") keeps it: it has nothing else.
    const QString name = file.completeBaseName();
    return name.isEmpty() ? file.fileName() : name;
}

bool FontFileName::isFileName(const QString& storedName)
{
    if (storedName.isEmpty())
        return true;
    // The name must be longer than the suffix, so ".pxro" alone stays as a chosen name, and a
    // slash makes it no plain file name.
    return storedName.size() > NativeSuffix.size() &&
        storedName.endsWith(NativeSuffix, Qt::CaseInsensitive) &&
        !storedName.contains(QLatin1Char('/'));
}

QString FontFileName::outlineFontName(const QString& path, int pixelHeight)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return QString();
    QString name;
    FT_Face face = nullptr;
    const QByteArray file = QFile::encodeName(path);
    if (FT_New_Face(library, file.constData(), 0, &face) == 0) {
        // A missing or empty family leaves the name empty, and the style and height are then not
        // added either.
        if (face->family_name && *face->family_name) {
            name = QString::fromUtf8(face->family_name).simplified();
            const QString style =
                face->style_name ? QString::fromUtf8(face->style_name).simplified() : QString();
            if (!style.isEmpty() && !PlainStyles.contains(style, Qt::CaseInsensitive))
                name += QLatin1Char(' ') + style;
            name += QLatin1Char(' ') + QString::number(pixelHeight);
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return name;
}
