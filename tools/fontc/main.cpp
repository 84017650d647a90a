// pixaro-fontc: compiles the text source of a font into a .pxro file.
#include "FontSourceParser.h"

#include "io/NativeFontSaver.h"
#include "model/Font.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringDecoder>
#include <QStringList>
#include <QTextStream>

int main(int argc, char* argv[])
{
    // QCoreApplication supplies arguments(), whose first entry is the program, so both paths are
    // required.
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    QTextStream err(stderr);

    // Usage errors exit with 2; read, decode, parse and write failures exit with 1.
    if (arguments.size() != 3) {
        err << "usage: pixaro-fontc SOURCE.txt OUTPUT.pxro" << Qt::endl;
        return 2;
    }
    const QString sourcePath = arguments.at(1);
    const QString outputPath = arguments.at(2);

    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly)) {
        err << sourcePath << ": error: cannot read the source: " << source.errorString()
            << Qt::endl;
        return 1;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The whole file is decoded at once, and any invalid UTF-8 sequence stops the run rather than
    // letting replacement characters reach the parser.
    const QString text = decoder(source.readAll());
    if (decoder.hasError()) {
        err << sourcePath << ": error: the source is not UTF-8 text" << Qt::endl;
        return 1;
    }

    FontSourceParser parser;
    const boost::shared_ptr<Font> font = parser.parse(text);
    if (!font) {
        // Parse errors take the form path:line: error: message, using the line that errorLine()
        // reports.
        err << sourcePath << ':' << parser.errorLine() << ": error: " << parser.errorMessage()
            << Qt::endl;
        return 1;
    }
    if (!NativeFontSaver().save(font, outputPath)) {
        err << outputPath << ": error: cannot write the font file" << Qt::endl;
        return 1;
    }
    return 0;
}
