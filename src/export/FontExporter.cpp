/*
 * Routes every export through encode. It checks the format and options, resolves the codes through
 * ExportSelection, chooses the stem, hands off to the GFX, Pages or BDF encoder, then adds flash
 * warnings through FlashBudget. measure calls encode without a buffer, and write calls it with one
 * and then saves through AtomicFileWriter, so all three apply the same checks. suggestedFileName
 * and defaultRange serve callers that propose a file name or a range before exporting.
 */
#include "export/FontExporter.h"

#include "export/BdfEncoder.h"
#include "export/CIdentifier.h"
#include "export/ExportSelection.h"
#include "export/FlashBudget.h"
#include "export/GfxEncoder.h"
#include "export/PagesEncoder.h"
#include "io/AtomicFileWriter.h"
#include "model/Font.h"

#include <QByteArray>
#include <QCoreApplication>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("FontExporter", text);
}

const QString Gfx = QStringLiteral("gfx");
const QString Pages = QStringLiteral("pages");
const QString Bdf = QStringLiteral("bdf");

} // namespace

ExportFormatList FontExporter::formats()
{
    return {
        {Gfx, QStringLiteral("h"),
         tr("GFX font header (C, for Adafruit GFX and drivers that read its layout)")},
        {Pages, QStringLiteral("h"),
         tr("Pages font header (C, column bytes for SSD1306, SH1106, KS0108, PCD8544)")},
        {Bdf, QStringLiteral("bdf"), tr("BDF font (Glyph Bitmap Distribution Format 2.1)")},
    };
}

// These must be the names formats() gives, since encode dispatches on these strings.
bool FontExporter::hasFormat(const QString& name)
{
    return name == Gfx || name == Pages || name == Bdf;
}

QString FontExporter::suggestedFileName(const QString& fontName, const QString& extension)
{
    QString plain = CIdentifier::plainName(fontName);
    // The brackets go only when the name both opens with "<" and closes with ">": "<New>" gives
    // "New".
    if (plain.startsWith(QLatin1Char('<')) && plain.endsWith(QLatin1Char('>')))
        plain = plain.mid(1, plain.size() - 2);
    // A file name that needs no quoting in a shell or a makefile and means the
    // same on every system: a name from a damaged file must not lead
    // elsewhere, quotes go, characters that other systems refuse or that
    // separate paths become "_".
    QString name;
    for (const QChar c : std::as_const(plain)) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`'))
            continue;
        const bool unsafe = c.category() == QChar::Other_Control ||
            c.category() == QChar::Other_Format || c.isSurrogate() ||
            QStringView(u"/\\:*?<>|$").contains(c);
        // A run of unsafe characters becomes one "_", and none is added right after a kept "_":
        // "a/:b" gives "a_b".
        if (!unsafe)
            name += c;
        else if (!name.endsWith(QLatin1Char('_')))
            name += QLatin1Char('_');
    }
    // No hidden file, no name an option parser takes for an option.
    while (!name.isEmpty() &&
           (name.front() == QLatin1Char('.') || name.front() == QLatin1Char('-') ||
            name.front() == QLatin1Char('_') || name.front().isSpace()))
        name.remove(0, 1);
    // Leading dots, dashes, underscores and spaces are already gone, so "../x" is now "x". Next,
    // outer spaces and trailing dots go, so "font. " gives "font".
    name = name.trimmed();
    while (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    // A name made only of removed characters, such as "..." or "<>", ends up empty and gets
    // "Unnamed".
    if (name.isEmpty())
        name = QStringLiteral("Unnamed");
    return name + QLatin1Char('.') + extension;
}

void FontExporter::defaultRange(const Font& font, int* first, int* last)
{
    *first = ExportSelection::DefaultFirstCode;
    *last = ExportSelection::lastInkCode(font);
}

ExportResult FontExporter::measure(const Font& font, const QString& format,
                                   const ExportOptions& options)
{
    return encode(font, format, options, nullptr);
}

ExportResult FontExporter::encode(const Font& font, const QString& format,
                                  const ExportOptions& options, QByteArray* bytes)
{
    // A BDF file's size is its text: it is written out even when measured.
    QByteArray text;
    // Without a caller's buffer, only BDF writes into the local text, since its size is that text.
    // The C encoders get nullptr and report only sizes.
    QByteArray* out = bytes ? bytes : (format == Bdf ? &text : nullptr);
    if (out)
        out->clear();
    ExportResult result;
    if (!hasFormat(format)) {
        result.error =
            tr("there is no export format \"%1\"; there are gfx, pages and bdf").arg(format);
        return result;
    }
    // The option checks run before the font is read, so a bad option is reported even for a font
    // with no ink.
    if (options.letterSpacing < 0 || options.letterSpacing > 255) {
        result.error = tr("the letter spacing %1 is not within 0-255").arg(options.letterSpacing);
        return result;
    }
    if (options.lineAdvance < 0 || options.lineAdvance > 255) {
        result.error = tr("the line advance %1 is not within 1-255").arg(options.lineAdvance);
        return result;
    }
    if (options.flashLimit < 0) {
        result.error = tr("the flash limit %1 is not a number of bytes").arg(options.flashLimit);
        return result;
    }
    // An empty identifier is not checked; the stem is then derived from the font's name below.
    if (!options.identifier.isEmpty()) {
        result.error = CIdentifier::problem(options.identifier);
        if (!result.error.isEmpty())
            return result;
    }
    const ExportSelection selection(font, options);
    if (!selection.error.isEmpty()) {
        result.error = selection.error;
        return result;
    }

    const QString stem =
        options.identifier.isEmpty() ? CIdentifier::fromFontName(font.name) : options.identifier;
    // BDF gets no stem, since it writes no C names.
    if (format == Gfx)
        result = GfxEncoder::encode(selection, options, stem, out);
    else if (format == Pages)
        result = PagesEncoder::encode(selection, options, stem, out);
    else
        result = BdfEncoder::encode(selection, options, out);
    // Warnings are computed only after a successful encoding. With refuseBeyondFlash they become
    // the error, joined by "; ", so the same limits either warn or refuse.
    if (result.ok()) {
        result.warnings = FlashBudget::problems(result, options.flashLimit);
        if (options.refuseBeyondFlash && !result.warnings.isEmpty()) {
            result.error = result.warnings.join(QStringLiteral("; "));
            result.warnings.clear();
        }
    }
    // Any failure, from the encoder or from the flash check, clears the summary, the sizes and the
    // output, so no partial text or figure reaches the caller.
    if (!result.ok()) {
        result.summary.clear();
        result.flashBytes = -1;
        result.largestArrayBytes = -1;
        result.largestArray.clear();
        if (out)
            out->clear();
    } else if (out) {
        // fileBytes is set only when text was produced: measuring a C header leaves it at -1,
        // while measuring BDF gives the real size.
        result.fileBytes = out->size();
    }
    return result;
}

ExportResult FontExporter::write(const Font& font, const QString& format, const QString& path,
                                 const ExportOptions& options)
{
    QByteArray bytes;
    ExportResult result = encode(font, format, options, &bytes);
    if (!result.ok())
        return result;
    QString error;
    // The file is written only after encoding succeeded. On a failed write, the encoding's summary
    // and figures are dropped along with it.
    if (!AtomicFileWriter::write(path, bytes, &error)) {
        result.error = error;
        result.summary.clear();
        result.fileBytes = -1;
        result.flashBytes = -1;
    }
    return result;
}
