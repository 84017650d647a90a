#pragma once

// What the bitmap-font reader tests share: a BDF parser of their own (so a
// reader is checked against the text the distribution's tools write, not
// against Pixaro's BDF reader), a BDF writer of their own for fonts of every
// shape, the ink of a glyph as a display draws it, and running those tools.
#include "model/Font.h"
#include "model/Glyph.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <set>
#include <utility>

namespace BitmapFontTools {

// A pixel as text set with the glyph draws it: columns right of the pen
// position, rows above the baseline (0: the row right above it; negative:
// below the baseline).
using Ink = std::set<std::pair<int, int>>;

// The ink of a Pixaro glyph, from its pen metrics and baseline.
inline Ink inkOf(const Glyph& glyph)
{
    Ink ink;
    for (int x = 0; x < glyph.size.width(); ++x) {
        for (int y = 0; y < glyph.size.height(); ++y) {
            if (glyph.isBitSet(x, y))
                ink.insert({glyph.offset() + x, int(glyph.baseline) - 1 - y});
        }
    }
    return ink;
}

inline QString describe(const Ink& ink)
{
    QString text;
    for (const auto& [x, up] : ink)
        text += QStringLiteral("(%1,%2) ").arg(x).arg(up);
    return text;
}

// One glyph of a BDF file as the file says it.
struct BdfGlyph
{
    int advance = 0;
    Ink ink;
};

struct BdfFont
{
    bool ok = false;
    int ascent = 0;
    int descent = 0;
    std::map<long, BdfGlyph> glyphs; // by ENCODING
};

// A small BDF parser: DWIDTH, BBX, BITMAP and the font's ascent and descent,
// as X's BDF files and Pixaro's export write them.
inline BdfFont parseBdf(const QByteArray& text)
{
    const auto hexDigit = [](char c) {
        return c >= '0' && c <= '9'                  ? c - '0'
            : (c | 0x20) >= 'a' && (c | 0x20) <= 'f' ? (c | 0x20) - 'a' + 10
                                                     : 0;
    };
    BdfFont font;
    const QList<QByteArray> lines = text.split('\n');
    bool inGlyph = false;
    long code = -1;
    int defaultAdvance = 0;
    BdfGlyph glyph;
    int width = 0;
    int height = 0;
    int left = 0;
    int bottom = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<QByteArray> words = lines.at(i).simplified().split(' ');
        const QByteArray& word = words.first();
        if (word == "FONT_ASCENT" && words.size() > 1) {
            font.ascent = words.at(1).toInt();
        } else if (word == "FONT_DESCENT" && words.size() > 1) {
            font.descent = words.at(1).toInt();
        } else if (word == "STARTCHAR") {
            inGlyph = true;
            code = -1;
            glyph = BdfGlyph();
            glyph.advance = defaultAdvance;
        } else if (word == "ENCODING" && words.size() > 1) {
            code = words.at(1).toLong();
        } else if (word == "DWIDTH" && words.size() > 1) {
            (inGlyph ? glyph.advance : defaultAdvance) = words.at(1).toInt();
        } else if (word == "BBX" && words.size() > 4) {
            width = words.at(1).toInt();
            height = words.at(2).toInt();
            left = words.at(3).toInt();
            bottom = words.at(4).toInt();
        } else if (word == "BITMAP") {
            for (int row = 0; row < height; ++row) {
                const QByteArray hex = lines.value(i + 1 + row).trimmed();
                for (int x = 0; x < width && x / 4 < hex.size(); ++x) {
                    if (hexDigit(hex.at(x / 4)) >> (3 - x % 4) & 1)
                        glyph.ink.insert({left + x, bottom + height - 1 - row});
                }
            }
            i += height;
        } else if (word == "ENDCHAR") {
            inGlyph = false;
            if (code >= 0 && !font.glyphs.count(code))
                font.glyphs[code] = glyph;
        } else if (word == "ENDFONT") {
            font.ok = true;
        }
    }
    return font;
}

// A glyph of the test's own BDF fonts: pixel (x, y) of its box is ink when
// `ink(x, y)` says so.
struct GlyphSpec
{
    long code;
    int advance;
    int width;
    int height;
    int left;
    int bottom;
    std::function<bool(int, int)> ink;
};

inline bool pattern(int x, int y)
{
    return (x * 7 + y * 3) % 5 < 2 || x == y;
}

// Glyphs of every shape the metrics allow: proportional, ink left of the
// pen, past the advance and below the baseline, one wider than a scan unit
// of 4 bytes, blank ones, and codes a Pixaro font has no place for.
inline QList<GlyphSpec> sampleGlyphs(bool wideMetrics)
{
    QList<GlyphSpec> glyphs {
        {32, 4, 0, 0, 0, 0, pattern},
        {'A', 7, 6, 8, 0, 0, pattern},
        {'g', 6, 5, 8, 0, -3, pattern},
        {'j', 4, 4, 10, -2, -3, pattern},
        {'f', 5, 7, 10, 0, 0, pattern},
        {'W', 40, 37, 9, 1, 0, pattern},
        {'_', 6, 6, 1, 0, -2, [](int, int) { return true; }},
        {'.', 3, 1, 1, 1, 0, [](int, int) { return true; }},
        {0xE9, 6, 5, 11, 0, 0, pattern},
        {0xFF, 6, 5, 11, 0, -3, pattern},
        {0x2603, 12, 11, 11, 0, 0, pattern},
    };
    // An advance beyond 127 fits no compressed metrics.
    if (wideMetrics)
        glyphs << GlyphSpec {'M', 150, 9, 8, 70, 0, pattern};
    return glyphs;
}

inline QByteArray bdfText(const QList<GlyphSpec>& glyphs, int ascent, int descent)
{
    QByteArray text =
        "STARTFONT 2.1\nFONT -test-sample-medium-r-normal--12-120-75-75-p-60-iso10646-1\n"
        "SIZE 12 75 75\nFONTBOUNDINGBOX 40 14 -2 -3\n";
    text += "STARTPROPERTIES 2\nFONT_ASCENT " + QByteArray::number(ascent) + "\nFONT_DESCENT " +
        QByteArray::number(descent) + "\nENDPROPERTIES\n";
    text += "CHARS " + QByteArray::number(glyphs.size()) + "\n";
    for (const GlyphSpec& glyph : glyphs) {
        text += "STARTCHAR c" + QByteArray::number(qlonglong(glyph.code)) + "\nENCODING " +
            QByteArray::number(qlonglong(glyph.code)) + "\nSWIDTH 500 0\nDWIDTH " +
            QByteArray::number(glyph.advance) + " 0\nBBX " + QByteArray::number(glyph.width) + " " +
            QByteArray::number(glyph.height) + " " + QByteArray::number(glyph.left) + " " +
            QByteArray::number(glyph.bottom) + "\nBITMAP\n";
        const int bytes = (glyph.width + 7) / 8;
        for (int y = 0; y < glyph.height; ++y) {
            QByteArray row(bytes, '\0');
            for (int x = 0; x < glyph.width; ++x) {
                if (glyph.ink(x, y))
                    row[x / 8] = char(row[x / 8] | 0x80 >> (x % 8));
            }
            text += row.toHex().toUpper() + "\n";
        }
        text += "ENDCHAR\n";
    }
    return text + "ENDFONT\n";
}

inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Runs a tool of the distribution; false when it is missing or fails.
inline bool run(const QString& tool, const QStringList& arguments, QString* output = nullptr)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    if (!finished)
        process.kill();
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The bytes compressed by the gzip program, as distributions pack their
// fonts; empty when it fails.
inline QByteArray gzipped(const QByteArray& bytes)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("gzip"));
    if (program.isEmpty())
        return {};
    QProcess process;
    process.start(program, {QStringLiteral("-c"), QStringLiteral("-n")});
    if (!process.waitForStarted(30000))
        return {};
    process.write(bytes);
    process.closeWriteChannel();
    QByteArray packed;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        if (!process.waitForReadyRead(60000) && process.state() != QProcess::NotRunning) {
            process.kill();
            return {};
        }
        packed += process.readAllStandardOutput();
    }
    return process.exitCode() == 0 ? packed : QByteArray();
}

} // namespace BitmapFontTools
