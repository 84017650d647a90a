// pixaro-convert INPUT OUTPUT [options]: reads any font the editor opens and
// writes a .pxro file or any format of the export plug-ins, for build scripts.
#include "export/CIdentifier.h"
#include "io/FontFileName.h"
#include "io/FontFileReader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"
#include "plugins/Chipsmith/FontWriterInterface.h"

#include "PixaroVersion.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include <cstdio>
#include <vector>

namespace {

// Exit codes: what a build script needs to tell apart.
constexpr int Failed = 1; // the input could not be read, or the output not written
// BadCommand is also returned after the input has been read, when --font does not match what the
// input holds. Build scripts therefore cannot assume that exit code 2 means nothing was opened.
constexpr int BadCommand = 2; // the command line asks for something impossible

// Serves as both the format name and the file extension. It is compared with lowercased text, so
// --format PXRO and out.PXRO both mean the native format.
const QString NativeFormat = QStringLiteral("pxro");

// Uses one fixed translation context for every message, because these helpers are free functions
// with no class whose name could serve as the context.
QString tr(const char* text)
{
    return QCoreApplication::translate("pixaro-convert", text);
}

// Writes the message to stderr and hands back the code, so main can end with a single return
// fail(...).
int fail(int code, const QString& message)
{
    std::fprintf(stderr, "pixaro-convert: %s\n", qUtf8Printable(message));
    return code;
}

// Goes to stdout, so a script can capture the format list and the "Wrote" summaries apart from the
// errors on stderr.
void say(const QString& line)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(line));
}

// Holds one format of one plug-in. A plug-in with several formats gives several entries that share
// the same writer.
struct Exporter
{
    // Points at the plug-in's root object, which outlives the QPluginLoader that made it.
    FontWriterInterface* writer;
    // Its name is what --format and the extension lookup match against, and its extension is what
    // the --max-flash check reads.
    ExportFormat format;
};

// Every format of every export plug-in in the plug-in folder, which holds a
// folder per plug-in. The plug-ins stay loaded until the program ends.
std::vector<Exporter> findExporters()
{
    // Entries are kept in folder order and then file order, because both listings sort by name.
    // When two entries share a format name, the lookup in main keeps the last one.
    std::vector<Exporter> exporters;
    QFileInfoList libraries;
    // The folder is fixed when the program is built and does not depend on the current directory.
    const QDir folder(QStringLiteral(PIXARO_PLUGIN_DIR));
    // The suffix is checked by hand: a name filter costs a regular expression.
    for (const QFileInfo& plugin :
         folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Each plug-in folder is listed one level deep only; files in deeper subfolders are never
        // tried.
        for (const QFileInfo& file :
             QDir(plugin.absoluteFilePath()).entryInfoList(QDir::Files, QDir::Name)) {
            // Only files whose names end exactly in .so are collected for loading.
            if (file.fileName().endsWith(QLatin1String(".so")))
                libraries += file;
        }
    }
    for (const QFileInfo& file : libraries) {
        // The libraries are all gathered first and only then loaded, so a library that fails to
        // load cannot stop the scan of the folders.
        QPluginLoader loader(file.absoluteFilePath());
        // The result is null when the library fails to load or does not implement the interface.
        // Such a file is skipped without any message.
        auto* writer = qobject_cast<FontWriterInterface*>(loader.instance());
        if (!writer)
            continue;
        for (const ExportFormat& format : writer->formats())
            exporters.push_back({writer, format});
    }
    return exporters;
}

// True when the text is a whole number within the limits (0x20 as well as 32).
bool wholeNumber(const QString& text, int lowest, int highest, int* value)
{
    // The value is written even when the check fails, but callers then stop with an error and
    // never use it.
    bool ok = false;
    *value = text.trimmed().toInt(&ok, 0);
    // Base 0 lets the prefix choose the base: " 0x7e " gives 126, and a leading zero means octal,
    // so "010" gives 8.
    return ok && *value >= lowest && *value <= highest;
}

// The two words of FIRST-LAST (letters, digits or underscores, blanks
// around them allowed), or nothing. Read by hand: a regular expression
// would cost the converter a good part of its run.
QStringList rangeParts(const QString& text)
{
    // Splitting on '-' means a minus sign in either code makes three or more parts, so negative
    // codes are refused here. For example, "0x20 - 0x7e" gives "0x20" and "0x7e".
    const QStringList parts = text.split(QLatin1Char('-'));
    if (parts.size() != 2)
        return {};
    QStringList words;
    for (const QString& part : parts) {
        // Blanks are trimmed from each word, so an empty side such as "32-" returns nothing.
        const QString word = part.trimmed();
        if (word.isEmpty())
            return {};
        for (const QChar c : word) {
            // Letters are let through so that hexadecimal such as 0x7e passes. These words are
            // only screened; wholeNumber decides whether each one is a code.
            if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
                return {};
        }
        words << word;
    }
    return words;
}

// A flash size in bytes: 32768, 0x8000 or 32K.
bool flashSize(const QString& text, qint64* bytes)
{
    // The surrounding blanks go before the suffix check, so "32K " is still read as kilobytes.
    QString number = text.trimmed();
    qint64 unit = 1;
    // The K may be upper or lower case. "32K" is chopped to "32" with a unit of 1024, giving
    // 32768; "0x8000" keeps a unit of 1 and also gives 32768.
    if (number.endsWith(QLatin1Char('K'), Qt::CaseInsensitive)) {
        number.chop(1);
        unit = 1024;
    }
    bool ok = false;
    // The upper limit of 2^40 times the largest unit of 1024 comes to 2^50, which is well inside
    // qint64.
    const qint64 value = number.toLongLong(&ok, 0);
    // Far beyond any microcontroller, and safe from overflow.
    if (!ok || value < 1 || value > (qint64(1) << 40))
        return false;
    *bytes = value * unit;
    return true;
}

QString formatNames(const std::vector<Exporter>& exporters)
{
    // The native format comes first, then the export formats in load order, which matches the
    // order used by --list-formats.
    QStringList names {NativeFormat};
    for (const Exporter& exporter : exporters)
        names << exporter.format.name;
    return names.join(QStringLiteral(", "));
}

// What the input had that a font of 8-bit codes cannot hold, after what was written.
QString leftOut(const FontFileReader::Result& read)
{
    // Returns empty text when nothing was skipped, so the summary line stays unchanged.
    if (read.skippedCodes <= 0)
        return {};
    // The text starts with "; " because it is appended directly to the "Wrote" line.
    return read.skippedCodes == 1
        ? tr("; 1 glyph beyond code 255 left out")
        : tr("; %1 glyphs beyond code 255 left out").arg(read.skippedCodes);
}

} // namespace

int main(int argc, char* argv[])
{
    // Must exist before tr() and QCoreApplication::arguments() are used.
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pixaro-convert"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PIXARO_VERSION));

    QCommandLineParser parser;
    // The same tr() context covers the help text, so it is translated along with the messages.
    parser.setApplicationDescription(
        tr("Converts a font Pixaro reads (a Pixaro, BDF, PCF, PSF or Unifont .hex font, a GFX "
           "or pages C header, or an outline font such as TrueType or OpenType) into a .pxro "
           "file or an export format such as a GFX or pages C header or BDF."));
    parser.addPositionalArgument(QStringLiteral("INPUT"), tr("The font to read."));
    parser.addPositionalArgument(
        QStringLiteral("OUTPUT"),
        tr("The file to write; its extension gives the format unless --format does."));
    const QCommandLineOption formatOption(QStringLiteral("format"),
                                          tr("The output format: pxro or an export format."),
                                          QStringLiteral("NAME"));
    const QCommandLineOption rangeOption(
        QStringLiteral("range"),
        tr("The codes to export, such as 32-126 or 0x20-0x7e (default: from the space to "
           "the last code with ink)."),
        QStringLiteral("FIRST-LAST"));
    // Because a default is given, value() returns "1" when --spacing is absent, while isSet()
    // stays false. The native check further down relies on this difference.
    const QCommandLineOption spacingOption(
        QStringLiteral("spacing"), tr("Blank columns after each exported glyph (default 1)."),
        QStringLiteral("N"), QStringLiteral("1"));
    const QCommandLineOption lineOption(
        QStringLiteral("line-advance"),
        tr("Rows from one line of text to the next in a GFX font (default: the tallest "
           "glyph plus 1)."),
        QStringLiteral("N"));
    const QCommandLineOption nameOption(
        QStringLiteral("name"),
        tr("The stem of the C names in an exported header (default: from the font's name), "
           "or the font's name in a .pxro file (default: the name the font has, an outline "
           "font's family and size, or none, so that it is named after its file)."),
        QStringLiteral("NAME"));
    const QCommandLineOption maxFlashOption(
        QStringLiteral("max-flash"),
        tr("Fail, writing nothing, when the header takes more than N bytes of flash or one of "
           "its arrays is larger than avr-gcc accepts (32767 bytes); 32K and 256K are "
           "ATmega328P and ATmega2560. Without it these are warnings."),
        QStringLiteral("N"));
    // The default "16" is what the height check reads when no height option is given at all.
    const QCommandLineOption sizeOption(
        QStringLiteral("size"), tr("Pixel height an outline font is rendered at (default 16)."),
        QStringLiteral("N"), QStringLiteral("16"));
    const QCommandLineOption digitHeightOption(
        QStringLiteral("digit-height"),
        tr("Render an outline font at the pixel size that makes the digits 0-9 N pixels "
           "tall, instead of --size."),
        QStringLiteral("N"));
    const QCommandLineOption capHeightOption(
        QStringLiteral("cap-height"),
        tr("Render an outline font at the pixel size that makes the flat capitals (E, F, H, "
           "I, L, T) N pixels tall, instead of --size."),
        QStringLiteral("N"));
    const QCommandLineOption inkBoxOption(
        QStringLiteral("ink-box"),
        tr("Make each glyph of an outline font its ink box, instead of a cell of the face's "
           "advance and line height."));
    const QCommandLineOption listOption(QStringLiteral("list-formats"),
                                        tr("Lists the output formats and ends."));
    const QCommandLineOption fontOption(
        QStringLiteral("font"),
        tr("The font to read from a C header that holds several (the name of its GFXfont or "
           "PagesFont variable)."),
        QStringLiteral("NAME"));
    parser.addOptions({formatOption, rangeOption, spacingOption, lineOption, nameOption,
                       maxFlashOption, sizeOption, digitHeightOption, capHeightOption,
                       inkBoxOption, listOption, fontOption});
    // Both options are kept so they can be checked after parse(), which, unlike process(), does
    // not act on them itself.
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();

    // parse() is used rather than process() so that an unknown option or a missing value exits
    // with BadCommand and its own prefix.
    if (!parser.parse(QCoreApplication::arguments()))
        return fail(BadCommand, parser.errorText());
    // showHelp() and showVersion() both end the program, so nothing below them runs.
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    if (parser.isSet(versionOption))
        parser.showVersion();

    const QStringList files = parser.positionalArguments();
    // Absent --format gives empty text, which means the format is inferred from the output's
    // extension.
    const QString named = parser.value(formatOption).trimmed().toLower();
    // A Pixaro font needs no exporter: the plug-ins (and the libraries they
    // bring) are loaded only for an export.
    const bool native = !parser.isSet(listOption) && files.size() == 2 &&
        (named == NativeFormat ||
         (named.isEmpty() && QFileInfo(files.at(1)).suffix().toLower() == NativeFormat));
    // This vector is never changed afterwards, so the pointers taken into it below stay valid.
    const std::vector<Exporter> exporters = native ? std::vector<Exporter>() : findExporters();
    // This is handled before the file count is checked, so --list-formats works with no files
    // given. Each line holds the name, extension and description, separated by tabs.
    if (parser.isSet(listOption)) {
        say(QStringLiteral("%1\t.%2\t%3").arg(NativeFormat, NativeFormat, tr("Pixaro font file")));
        for (const Exporter& exporter : exporters)
            say(QStringLiteral("%1\t.%2\t%3")
                    .arg(exporter.format.name, exporter.format.extension,
                         exporter.format.description));
        return 0;
    }

    if (files.size() != 2)
        return fail(BadCommand, tr("give one input and one output file (see --help)"));
    const QString input = files.at(0);
    const QString output = files.at(1);

    // The format: named, or told by the output's extension.
    QString format = named;
    if (format.isEmpty()) {
        // The suffix is lowercased for the native comparison, and the exporter comparison ignores
        // case.
        const QString suffix = QFileInfo(output).suffix().toLower();
        QStringList fitting;
        if (suffix == NativeFormat)
            fitting << NativeFormat;
        // Every format with that extension is collected, so an ambiguous extension is caught
        // instead of silently taking the first match.
        for (const Exporter& exporter : exporters) {
            if (exporter.format.extension.compare(suffix, Qt::CaseInsensitive) == 0)
                fitting << exporter.format.name;
        }
        // The list of formats in the message includes pxro and every loaded export format.
        if (fitting.isEmpty())
            return fail(BadCommand,
                        tr("the extension of %1 does not tell the format; choose "
                           "one with --format (%2)")
                            .arg(output, formatNames(exporters)));
        // This fails when two formats share the extension; the user has to choose one with
        // --format.
        if (fitting.size() > 1)
            return fail(BadCommand,
                        tr("the extension .%1 fits several formats (%2); choose one with --format")
                            .arg(suffix, fitting.join(QStringLiteral(", "))));
        format = fitting.first();
    }
    const Exporter* exporter = nullptr;
    // In the native case the list is empty and exporter stays null. The native branch returns
    // before the exporter is used.
    for (const Exporter& candidate : exporters) {
        if (candidate.format.name == format)
            exporter = &candidate;
    }
    // A --format name is compared exactly with the format names. Only the native name is known to
    // match however it was typed, because the value was lowercased.
    if (format != NativeFormat && !exporter)
        return fail(BadCommand,
                    tr("there is no output format \"%1\"; the formats are %2")
                        .arg(format, formatNames(exporters)));

    // These settings only matter when the input turns out to be an outline font.
    OutlineImportOptions outline;
    // One height: the pixel size, or the ink height of the digits or capitals.
    const QCommandLineOption* heightOption = &sizeOption;
    // Only explicitly given options count. For example, "--digit-height 12 --size 16" is refused,
    // and so are --digit-height and --cap-height together, but "--digit-height 12" alone is
    // accepted because the default size is not set.
    for (const QCommandLineOption* measured : {&digitHeightOption, &capHeightOption}) {
        if (!parser.isSet(*measured))
            continue;
        if (heightOption != &sizeOption || parser.isSet(sizeOption))
            return fail(BadCommand, tr("give one of --size, --digit-height and --cap-height"));
        heightOption = measured;
    }
    // With --size, the measure keeps its default, so the size is a plain pixel size.
    if (heightOption == &digitHeightOption)
        outline.measure = OutlineImportOptions::Measure::Digits;
    else if (heightOption == &capHeightOption)
        outline.measure = OutlineImportOptions::Measure::Capitals;
    // The value is read from whichever option won. When none was given, this is the "16" default
    // of --size.
    if (!wholeNumber(parser.value(*heightOption), 1, 255, &outline.pixelHeight)) {
        const QString text = heightOption == &sizeOption
            ? tr("--%1 takes a pixel height from 1 to 255, not \"%2\"")
            : tr("--%1 takes an ink height in pixels from 1 to 255, not \"%2\"");
        return fail(BadCommand,
                    text.arg(heightOption->names().first(), parser.value(*heightOption)));
    }
    // The outline cell is kept unless --ink-box asks for ink boxes.
    outline.keepMetrics = !parser.isSet(inkBoxOption);

    ExportOptions options;
    if (parser.isSet(rangeOption)) {
        const QStringList range = rangeParts(parser.value(rangeOption));
        // An empty list from rangeParts fails the size test. For example, "0x20-0x7e" sets 32 and
        // 126, while "126-32" is refused because FIRST is above LAST.
        if (range.size() != 2 || !wholeNumber(range.at(0), 0, 255, &options.firstCode) ||
            !wholeNumber(range.at(1), 0, 255, &options.lastCode) ||
            options.firstCode > options.lastCode)
            return fail(BadCommand,
                        tr("--range takes FIRST-LAST, two codes from 0 to 255 with "
                           "FIRST not above LAST, not \"%1\"")
                            .arg(parser.value(rangeOption)));
    }
    // This is checked even without --spacing, because value() then returns its "1" default, which
    // always passes.
    if (!wholeNumber(parser.value(spacingOption), 0, 255, &options.letterSpacing))
        return fail(BadCommand,
                    tr("--spacing takes a number of columns from 0 to 255, not \"%1\"")
                        .arg(parser.value(spacingOption)));
    // Without this option the exporter's own line advance stands.
    if (parser.isSet(lineOption)) {
        if (!wholeNumber(parser.value(lineOption), 1, 255, &options.lineAdvance))
            return fail(BadCommand,
                        tr("--line-advance takes a number of rows from 1 to 255, "
                           "not \"%1\"")
                            .arg(parser.value(lineOption)));
    }
    // This is read before the check so that the native branch can use it later; it is empty when
    // --name is absent.
    const QString name = parser.value(nameOption);
    if (parser.isSet(nameOption)) {
        // A .pxro name only needs to be non-blank, and it is stored trimmed further down.
        if (format == NativeFormat) {
            if (name.trimmed().isEmpty())
                return fail(BadCommand, tr("--name takes the font's name, not an empty text"));
        } else {
            // Refused here rather than by the exporter: no name of a library
            // (delay, clock) reaches a firmware build.
            const QString problem = CIdentifier::problem(name);
            if (!problem.isEmpty())
                return fail(BadCommand, tr("--name takes a C name: %1").arg(problem));
            options.identifier = name;
        }
    }
    if (parser.isSet(maxFlashOption)) {
        // On success the parsed byte count is stored in flashLimit.
        if (!flashSize(parser.value(maxFlashOption), &options.flashLimit))
            return fail(BadCommand,
                        tr("--max-flash takes a number of bytes from 1 up, such as 32768 or 32K, "
                           "not \"%1\"")
                            .arg(parser.value(maxFlashOption)));
        options.refuseBeyondFlash = true;
        // For a native output the exporter is null, so this test passes. That case is refused by
        // the export-only loop below instead.
        if (exporter && exporter->format.extension != QLatin1String("h"))
            return fail(BadCommand, tr("--max-flash applies to C headers, not to %1").arg(format));
    }
    if (format == NativeFormat) {
        // --name, --font and the outline options are allowed with a native output. A defaulted
        // --spacing does not count because isSet() is false.
        for (const QCommandLineOption* exportOnly :
             {&rangeOption, &spacingOption, &lineOption, &maxFlashOption}) {
            if (parser.isSet(*exportOnly))
                return fail(BadCommand,
                            tr("--%1 applies to exports, not to .pxro files")
                                .arg(exportOnly->names().first()));
        }
    }

    // An export renders only the codes it writes.
    if (format != NativeFormat && parser.isSet(rangeOption)) {
        // A native output keeps every code the reader renders, since the range applies only to
        // exports.
        outline.firstCode = options.firstCode;
        outline.lastCode = options.lastCode;
    }
    CHeaderChoice header;
    // Left empty, the reader either picks the only font in a header or reports its choices.
    header.font = parser.value(fontOption).trimmed();
    // A single call reads every kind of input. The result carries the font or an error, the
    // detected format, a header's font names, the pixel size and the count of skipped codes.
    const FontFileReader::Result read = FontFileReader::read(input, outline, header);
    const bool fromHeader = read.format == FontFileReader::Format::GfxHeader ||
        read.format == FontFileReader::Format::PagesHeader;
    // A header of several fonts needs its font named, and only a header has fonts to name.
    if (fromHeader && !read.font && !read.choices.isEmpty()) {
        const QString names = read.choices.join(QStringLiteral(", "));
        // This tells a missing --font apart from a name the header does not have.
        if (header.font.isEmpty())
            return fail(BadCommand, tr("%1 holds several fonts; choose one with --font (%2)")
                                        .arg(input, names));
        return fail(BadCommand,
                    tr("%1 holds no font named %2; its fonts are %3").arg(input, header.font, names));
    }
    // --font is refused for any input other than a header, even after that input was read
    // successfully.
    if (parser.isSet(fontOption) && read.font && !fromHeader)
        return fail(BadCommand,
                    tr("--font chooses a font of a C header, and %1 is no such header").arg(input));
    // This is a table whose layout cannot be given on the command line, so it counts as a read
    // failure rather than a bad command.
    if (!read.font && read.format == FontFileReader::Format::CTable)
        return fail(Failed, tr("cannot read %1: %2; the editor asks for the layout when it opens "
                               "the file")
                                .arg(input, read.error));
    // The reader builds the message from this template, filling in the file name and the cause.
    if (!read.font)
        return fail(Failed, FontFileReader::failureMessage(read, input, tr("cannot read %1: %2")));
    const boost::shared_ptr<Font> font = read.font;
    // As the editor names it: an outline font after its face and the size it
    // was rendered at, a header's font and a Pixaro font by the names they
    // have; any other font is named after its file, as the C names of an
    // export will be.
    QString ownName;
    // An outline font's name depends on the pixel size it was actually rendered at, so
    // --digit-height and --cap-height change it.
    if (read.format == FontFileReader::Format::Outline)
        ownName = FontFileName::outlineFontName(input, read.pixelSize);
    else if (fromHeader)
        ownName = font->name;
    else if (read.format == FontFileReader::Format::Native && !FontFileName::isFileName(font->name))
        ownName = font->name;
    const bool namedAfterFile = ownName.isEmpty();
    // The font is named even for exports, because the C names of a header come from it unless
    // --name sets them.
    font->setName(namedAfterFile ? FontFileName::automaticName(input) : ownName);

    if (format == NativeFormat) {
        // As the editor's Save as does: a font named after its file is named
        // after the new one, which stores no name.
        if (parser.isSet(nameOption))
            font->setName(name.trimmed());
        else if (namedAfterFile)
            font->setName(FontFileName::automaticName(output));
        // For example, "a.bdf" to "b.pxro" without --name gives the font the automatic name of
        // b.pxro and stores no name. With --name, or with an own name, the name is stored.
        const auto stored = namedAfterFile && !parser.isSet(nameOption)
            ? NativeFontSaver::Name::NotStored
            : NativeFontSaver::Name::Stored;
        QString error;
        // The error text is filled in only when saving fails.
        if (!NativeFontSaver().save(font, output, &error, stored))
            return fail(Failed, tr("cannot write %1: %2").arg(output, error));
        // The byte count is read back from the file on disk after saving.
        say(tr("Wrote %1: Pixaro font, %2 glyphs, %3 bytes")
                .arg(output)
                .arg(font->glyphs.size())
                .arg(QFileInfo(output).size()) +
            leftOut(read));
        return 0;
    }

    // The exporter is not null here: a non-native format without one was refused earlier.
    const ExportResult result = exporter->writer->writeFont(*font, output, format, options);
    if (!result.ok())
        return fail(Failed, tr("cannot export to %1: %2").arg(output, result.error));
    // The summary comes from the exporter; the native branch builds its own.
    say(tr("Wrote %1: %2").arg(output, result.summary) + leftOut(read));
    // Written, but a firmware build would not take it.
    for (const QString& warning : result.warnings)
        std::fprintf(stderr, "pixaro-convert: warning: %s\n", qUtf8Printable(warning));
    return 0;
}
