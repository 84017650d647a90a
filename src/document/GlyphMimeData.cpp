/*
 * Puts a glyph on the clipboard twice: as a binary record (a tag, then width, height and baseline
 * as 16-bit numbers, then one byte per pixel) and as rows of '#' and '.' text. Reading tries the
 * binary record first and falls back to the text. Either way, a size beyond
 * FontLimits::LargestGlyph or a baseline greater than the height is refused. createPixels adds a
 * marker type, and holdsPixels needs both that marker and the glyph type.
 */
#include "document/GlyphMimeData.h"

#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <QStringList>

#include <algorithm>

namespace {

constexpr int Largest = FontLimits::LargestGlyph;
constexpr quint32 Magic = 0x50584731; // "PXG1"

bool fits(int width, int height)
{
    return width >= 0 && height >= 0 && width <= Largest && height <= Largest;
}

} // namespace

const QString GlyphMimeData::MimeType = QStringLiteral("application/x-pixaro-glyph");
const QString GlyphMimeData::PixelsMimeType = QStringLiteral("application/x-pixaro-pixels");

QMimeData* GlyphMimeData::create(const Glyph& glyph)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << Magic << quint16(glyph.size.width()) << quint16(glyph.size.height())
            << quint16(glyph.baseline);
        // Pixels go column by column, top to bottom within each, the order the loops in read
        // expect; any field value other than 1 is written as 0.
        for (int x = 0; x < glyph.size.width(); ++x) {
            for (int y = 0; y < glyph.size.height(); ++y)
                out << quint8(glyph.field[x][y] == 1 ? 1 : 0);
        }
    }
    auto* data = new QMimeData;
    data->setData(MimeType, bytes);
    data->setText(toText(glyph));
    return data;
}

QMimeData* GlyphMimeData::createPixels(const Glyph& pixels)
{
    QMimeData* data = create(pixels);
    // Some clipboards drop a type without data.
    data->setData(PixelsMimeType, QByteArrayLiteral("1"));
    return data;
}

bool GlyphMimeData::holdsPixels(const QMimeData* data)
{
    // The marker alone does not count, since without the glyph record there would be nothing to
    // read as pixels.
    return data && data->hasFormat(PixelsMimeType) && data->hasFormat(MimeType);
}

std::unique_ptr<Glyph> GlyphMimeData::read(const QMimeData* data)
{
    if (!data)
        return nullptr;
    if (data->hasFormat(MimeType)) {
        QDataStream in(data->data(MimeType));
        quint32 magic = 0;
        quint16 width = 0;
        quint16 height = 0;
        quint16 baseline = 0;
        in >> magic >> width >> height >> baseline;
        // A short stream, a wrong tag, an oversized glyph or a baseline past the height falls
        // through to the text rather than failing outright.
        if (in.status() == QDataStream::Ok && magic == Magic && fits(width, height) &&
            baseline <= height) {
            auto glyph = std::make_unique<Glyph>(0, QSize(width, height));
            glyph->setSize(QSize(width, height)); // keep a zero dimension
            glyph->setBaseline(baseline);
            for (int x = 0; x < width; ++x) {
                for (int y = 0; y < height; ++y) {
                    quint8 bit = 0;
                    in >> bit;
                    // Any byte other than 1 reads as a clear pixel.
                    glyph->field[x][y] = bit == 1 ? 1 : 0;
                }
            }
            // A record with fewer than width times height pixel bytes leaves the stream past its
            // end, so a cut-off glyph is dropped and the text is tried.
            if (in.status() == QDataStream::Ok)
                return glyph;
        }
    }
    if (data->hasText())
        return fromText(data->text());
    return nullptr;
}

QString GlyphMimeData::toText(const Glyph& glyph)
{
    QString text = QStringLiteral("baseline %1\n").arg(glyph.baseline);
    for (int y = 0; y < glyph.size.height(); ++y) {
        for (int x = 0; x < glyph.size.width(); ++x)
            text += glyph.field[x][y] == 1 ? QLatin1Char('#') : QLatin1Char('.');
        text += QLatin1Char('\n');
    }
    return text;
}

std::unique_ptr<Glyph> GlyphMimeData::fromText(const QString& text)
{
    QStringList rows;
    int baseline = -1;
    // Blank lines are skipped wherever they are, so leading or trailing newlines add no rows.
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Editors may add carriage returns and trailing blanks.
        while (line.endsWith(QLatin1Char('\r')) || line.endsWith(QLatin1Char(' ')) ||
               line.endsWith(QLatin1Char('\t')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (trimmed.startsWith(QLatin1String("baseline"))) {
            bool ok = false;
            // mid(8) drops the word itself: "baseline 6" gives 6, while "baseline x" or a negative
            // number rejects the whole text; a later baseline line overrides an earlier one.
            baseline = trimmed.mid(8).trimmed().toInt(&ok);
            if (!ok || baseline < 0)
                return nullptr;
            continue;
        }
        // The untrimmed line is checked and kept, so leading spaces stay as clear columns: a row "
        // #" puts ink in column 2.
        for (const QChar c : line) {
            if (c != QLatin1Char('#') && c != QLatin1Char('.') && c != QLatin1Char(' '))
                return nullptr;
        }
        rows << line;
    }
    if (rows.isEmpty())
        return nullptr;
    int width = 0;
    for (const QString& row : rows)
        width = std::max<int>(width, int(row.size()));
    const int height = int(rows.size());
    if (!fits(width, height) || baseline > height)
        return nullptr;

    auto glyph = std::make_unique<Glyph>(0, QSize(width, height));
    // With no baseline line, the glyph keeps the baseline its constructor gave it.
    if (baseline >= 0)
        glyph->setBaseline(unsigned(baseline));
    for (int y = 0; y < height; ++y) {
        // A shorter row is clear to the right, as an editor may trim it.
        for (int x = 0; x < int(rows[y].size()); ++x) {
            // Spaces, like '.', stay clear.
            if (rows[y][x] == QLatin1Char('#'))
                glyph->setBit(unsigned(x), unsigned(y));
        }
    }
    return glyph;
}
