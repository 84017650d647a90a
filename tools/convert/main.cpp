// pixaro-convert INPUT OUTPUT [options]: reads a Pixaro or outline font and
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
#include <QRegularExpression>

#include <cstdio>
#include <vector>

namespace {

// Exit codes: what a build script needs to tell apart.
constexpr int Failed = 1; // the input could not be read, or the output not written
constexpr int BadCommand = 2; // the command line asks for something impossible

const QString NativeFormat = QStringLiteral("pxro");

QString tr(const char* text)
{
    return QCoreApplication::translate("pixaro-convert", text);
}

int fail(int code, const QString& message)
{
    std::fprintf(stderr, "pixaro-convert: %s\n", qUtf8Printable(message));
    return code;
}

void say(const QString& line)
{
    std::fprintf(stdout, "%s\n", qUtf8Printable(line));
}

struct Exporter
{
    FontWriterInterface* writer;
    ExportFormat format;
};

// Every format of every export plug-in in the plug-in folder, which holds a
// folder per plug-in. The plug-ins stay loaded until the program ends.
std::vector<Exporter> findExporters()
{
    std::vector<Exporter> exporters;
    QFileInfoList libraries;
    const QDir folder(QStringLiteral(PIXARO_PLUGIN_DIR));
    for (const QFileInfo& plugin :
         folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        libraries += QDir(plugin.absoluteFilePath())
                         .entryInfoList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : libraries) {
        QPluginLoader loader(file.absoluteFilePath());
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
    bool ok = false;
    *value = text.trimmed().toInt(&ok, 0);
    return ok && *value >= lowest && *value <= highest;
}

QString formatNames(const std::vector<Exporter>& exporters)
{
    QStringList names {NativeFormat};
    for (const Exporter& exporter : exporters)
        names << exporter.format.name;
    return names.join(QStringLiteral(", "));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("pixaro-convert"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PIXARO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Converts a Pixaro font (.pxro) or an outline font (TrueType, OpenType) into a "
           ".pxro file or an export format such as a GFX or pages C header or BDF."));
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
    const QCommandLineOption sizeOption(
        QStringLiteral("size"), tr("Pixel height an outline font is rendered at (default 16)."),
        QStringLiteral("N"), QStringLiteral("16"));
    const QCommandLineOption inkBoxOption(
        QStringLiteral("ink-box"),
        tr("Make each glyph of an outline font its ink box, instead of a cell of the face's "
           "advance and line height."));
    const QCommandLineOption listOption(QStringLiteral("list-formats"),
                                        tr("Lists the output formats and ends."));
    parser.addOptions({formatOption, rangeOption, spacingOption, lineOption, nameOption, sizeOption,
                       inkBoxOption, listOption});
    const QCommandLineOption helpOption = parser.addHelpOption();
    const QCommandLineOption versionOption = parser.addVersionOption();

    if (!parser.parse(QCoreApplication::arguments()))
        return fail(BadCommand, parser.errorText());
    if (parser.isSet(helpOption))
        parser.showHelp(0);
    if (parser.isSet(versionOption))
        parser.showVersion();

    const QStringList files = parser.positionalArguments();
    const QString named = parser.value(formatOption).trimmed().toLower();
    // A Pixaro font needs no exporter: the plug-ins (and the libraries they
    // bring) are loaded only for an export.
    const bool native = !parser.isSet(listOption) && files.size() == 2 &&
        (named == NativeFormat ||
         (named.isEmpty() && QFileInfo(files.at(1)).suffix().toLower() == NativeFormat));
    const std::vector<Exporter> exporters = native ? std::vector<Exporter>() : findExporters();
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
        const QString suffix = QFileInfo(output).suffix().toLower();
        QStringList fitting;
        if (suffix == NativeFormat)
            fitting << NativeFormat;
        for (const Exporter& exporter : exporters) {
            if (exporter.format.extension.compare(suffix, Qt::CaseInsensitive) == 0)
                fitting << exporter.format.name;
        }
        if (fitting.isEmpty())
            return fail(BadCommand,
                        tr("the extension of %1 does not tell the format; choose "
                           "one with --format (%2)")
                            .arg(output, formatNames(exporters)));
        if (fitting.size() > 1)
            return fail(BadCommand,
                        tr("the extension .%1 fits several formats (%2); choose one with --format")
                            .arg(suffix, fitting.join(QStringLiteral(", "))));
        format = fitting.first();
    }
    const Exporter* exporter = nullptr;
    for (const Exporter& candidate : exporters) {
        if (candidate.format.name == format)
            exporter = &candidate;
    }
    if (format != NativeFormat && !exporter)
        return fail(BadCommand,
                    tr("there is no output format \"%1\"; the formats are %2")
                        .arg(format, formatNames(exporters)));

    OutlineImportOptions outline;
    if (!wholeNumber(parser.value(sizeOption), 1, 255, &outline.pixelHeight))
        return fail(BadCommand,
                    tr("--size takes a pixel height from 1 to 255, not \"%1\"")
                        .arg(parser.value(sizeOption)));
    outline.keepMetrics = !parser.isSet(inkBoxOption);

    ExportOptions options;
    if (parser.isSet(rangeOption)) {
        static const QRegularExpression pattern(QStringLiteral("^\\s*(\\w+)\\s*-\\s*(\\w+)\\s*$"));
        const QRegularExpressionMatch range = pattern.match(parser.value(rangeOption));
        if (!range.hasMatch() || !wholeNumber(range.captured(1), 0, 255, &options.firstCode) ||
            !wholeNumber(range.captured(2), 0, 255, &options.lastCode) ||
            options.firstCode > options.lastCode)
            return fail(BadCommand,
                        tr("--range takes FIRST-LAST, two codes from 0 to 255 with "
                           "FIRST not above LAST, not \"%1\"")
                            .arg(parser.value(rangeOption)));
    }
    if (!wholeNumber(parser.value(spacingOption), 0, 255, &options.letterSpacing))
        return fail(BadCommand,
                    tr("--spacing takes a number of columns from 0 to 255, not \"%1\"")
                        .arg(parser.value(spacingOption)));
    if (parser.isSet(lineOption)) {
        if (!wholeNumber(parser.value(lineOption), 1, 255, &options.lineAdvance))
            return fail(BadCommand,
                        tr("--line-advance takes a number of rows from 1 to 255, "
                           "not \"%1\"")
                            .arg(parser.value(lineOption)));
    }
    const QString name = parser.value(nameOption);
    if (parser.isSet(nameOption)) {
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
    if (format == NativeFormat) {
        for (const QCommandLineOption* exportOnly : {&rangeOption, &spacingOption, &lineOption}) {
            if (parser.isSet(*exportOnly))
                return fail(BadCommand,
                            tr("--%1 applies to exports, not to .pxro files")
                                .arg(exportOnly->names().first()));
        }
    }

    // An export renders only the codes it writes.
    if (format != NativeFormat && parser.isSet(rangeOption)) {
        outline.firstCode = options.firstCode;
        outline.lastCode = options.lastCode;
    }
    const FontFileReader::Result read = FontFileReader::read(input, outline);
    if (!read.font)
        return fail(Failed, tr("cannot read %1: %2").arg(input, read.error));
    const boost::shared_ptr<Font> font = read.font;
    // As the editor names it: an outline font after its face and size, a
    // Pixaro font by the name the user gave it; any other font is named after
    // its file, as the C names of an export will be.
    QString ownName;
    if (read.format == FontFileReader::Format::Outline)
        ownName = FontFileName::outlineFontName(input, outline.pixelHeight);
    else if (read.format == FontFileReader::Format::Native && !FontFileName::isFileName(font->name))
        ownName = font->name;
    const bool namedAfterFile = ownName.isEmpty();
    font->setName(namedAfterFile ? FontFileName::automaticName(input) : ownName);

    if (format == NativeFormat) {
        // As the editor's Save as does: a font named after its file is named
        // after the new one, which stores no name.
        if (parser.isSet(nameOption))
            font->setName(name.trimmed());
        else if (namedAfterFile)
            font->setName(FontFileName::automaticName(output));
        const auto stored = namedAfterFile && !parser.isSet(nameOption)
            ? NativeFontSaver::Name::NotStored
            : NativeFontSaver::Name::Stored;
        QString error;
        if (!NativeFontSaver().save(font, output, &error, stored))
            return fail(Failed, tr("cannot write %1: %2").arg(output, error));
        say(tr("Wrote %1: Pixaro font, %2 glyphs, %3 bytes")
                .arg(output)
                .arg(font->glyphs.size())
                .arg(QFileInfo(output).size()));
        return 0;
    }

    const ExportResult result = exporter->writer->writeFont(*font, output, format, options);
    if (!result.ok())
        return fail(Failed, tr("cannot export to %1: %2").arg(output, result.error));
    say(tr("Wrote %1: %2").arg(output, result.summary));
    return 0;
}
