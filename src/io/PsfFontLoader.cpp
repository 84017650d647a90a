/*
 * Parses PSF 1 and PSF 2 console fonts from bytes already in memory into a Font with one glyph for
 * every code. readHeader turns either version's header into one Layout and checks that all glyph
 * bitmaps lie inside the bytes. Next, the version's own reader fills a Table from the Unicode
 * table, and readFont gives codes the table left free the glyph of their number. baselineOf then
 * picks a baseline from the capitals, and each placed bitmap is copied bit by bit. Every check
 * throws a Failure through fail, and only load(bytes) catches it, so the helpers return only good
 * results.
 */
#include "io/PsfFontLoader.h"

#include "io/FontFileBytes.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtEndian>
#include <QFile>
#include <QString>

#include <boost/make_shared.hpp>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace {

// GlyphCount is the number of codes made and the size of every per-code array here; table
// characters at or above it are dropped.
constexpr int GlyphCount = FontLimits::CodeCount;
// Limit bounds a PSF 2 cell; a PSF 1 cell is 8 wide, and its height comes from one byte.
constexpr int Limit = PsfFontLoader::MaximumGlyphSize;

// The bytes each version's file must begin with; readHeader and looksLikePsf compare against them.
constexpr quint8 Psf1Magic[] = {0x36, 0x04};
constexpr quint8 Psf2Magic[] = {0x72, 0xB5, 0x4A, 0x86};
constexpr int Psf1HeaderSize = 4;
constexpr int Psf2HeaderSize = 32;
// PSF 1 modes: 512 glyphs, and a Unicode table (with sequences or without).
constexpr int Psf1Mode512 = 0x01;
constexpr int Psf1ModeTable = 0x02 | 0x04;
constexpr quint32 Psf2FlagTable = 0x01;
// In a table: the end of a glyph's entry, and the start of its sequences.
constexpr quint16 Psf1EntryEnd = 0xFFFF;
constexpr quint16 Psf1SequenceStart = 0xFFFE;
constexpr quint8 Psf2EntryEnd = 0xFF;
constexpr quint8 Psf2SequenceStart = 0xFE;

// A free function outside the class, so it names the class's context itself so that these messages
// translate with the class's own.
QString tr(const char* text)
{
    return QCoreApplication::translate("PsfFontLoader", text);
}

// Carries the reason out of any depth of parsing to load(bytes), the only place that catches it.
struct Failure
{
    QString reason;
};

[[noreturn]] void fail(const QString& reason)
{
    throw Failure {reason};
}

// Fails on short bytes before reading, so at() never goes past the end.
bool startsWith(const QByteArray& bytes, const quint8* magic, int length)
{
    if (bytes.size() < length)
        return false;
    for (int i = 0; i < length; ++i) {
        if (quint8(bytes.at(i)) != magic[i])
            return false;
    }
    return true;
}

// What the header says, in one shape for both versions.
struct Layout
{
    int version = 0;
    // Byte offset of the first bitmap; glyph n starts glyphBytes * n further on.
    qint64 glyphsAt = 0;
    qint64 glyphCount = 0;
    // May exceed rowBytes() * height in PSF 2; the extra bytes at the end of each glyph are never
    // read.
    qint64 glyphBytes = 0;
    int width = 0;
    int height = 0;
    bool hasTable = false;

    // Rows are padded to whole bytes: a width of 9 gives (9 + 7) / 8 = 2 bytes a row.
    qint64 rowBytes() const { return (width + 7) / 8; }
    // The table follows the last bitmap: for example 32 + 512 * 16 = 8224.
    qint64 tableAt() const { return glyphsAt + glyphCount * glyphBytes; }
};

Layout readHeader(const QByteArray& bytes)
{
    Layout layout;
    if (startsWith(bytes, Psf2Magic, 4)) {
        if (bytes.size() < Psf2HeaderSize)
            fail(tr("the file ends inside its %1-byte PSF 2 header").arg(Psf2HeaderSize));
        layout.version = 2;
        const quint32 version = qFromLittleEndian<quint32>(bytes.constData() + 4);
        if (version != 0)
            fail(tr("it is PSF version 2.%1; Pixaro reads 2.0").arg(version));
        layout.glyphsAt = qFromLittleEndian<quint32>(bytes.constData() + 8);
        layout.hasTable = (qFromLittleEndian<quint32>(bytes.constData() + 12) & Psf2FlagTable) != 0;
        layout.glyphCount = qFromLittleEndian<quint32>(bytes.constData() + 16);
        layout.glyphBytes = qFromLittleEndian<quint32>(bytes.constData() + 20);
        const quint32 height = qFromLittleEndian<quint32>(bytes.constData() + 24);
        const quint32 width = qFromLittleEndian<quint32>(bytes.constData() + 28);
        // Bounded before the int casts so width and height fit an int and a Glyph.
        if (width == 0 || height == 0 || width > quint32(Limit) || height > quint32(Limit))
            fail(tr("its glyphs are %1 x %2 pixels; a glyph holds 1 to %3 in each direction")
                     .arg(width)
                     .arg(height)
                     .arg(Limit));
        layout.width = int(width);
        layout.height = int(height);
        // A smaller offset would place bitmaps over the header itself.
        if (layout.glyphsAt < Psf2HeaderSize)
            fail(tr("its header claims %1 bytes; it has %2")
                     .arg(layout.glyphsAt)
                     .arg(Psf2HeaderSize));
        // Compared in qint64, so a large glyphBytes cannot wrap; a glyph must hold at least its
        // padded rows.
        if (layout.glyphBytes < layout.rowBytes() * layout.height)
            fail(tr("its glyphs of %1 x %2 pixels need %3 bytes each; the header gives %4")
                     .arg(layout.width)
                     .arg(layout.height)
                     .arg(layout.rowBytes() * layout.height)
                     .arg(layout.glyphBytes));
    } else if (startsWith(bytes, Psf1Magic, 2)) {
        // The two-byte magic matched, but the mode and height bytes may still be missing.
        if (bytes.size() < Psf1HeaderSize)
            fail(tr("the file ends inside its %1-byte PSF 1 header").arg(Psf1HeaderSize));
        layout.version = 1;
        const int mode = quint8(bytes.at(2));
        layout.glyphsAt = Psf1HeaderSize;
        // Mode bit 0 chooses 512 glyphs; either of bits 1 and 2 means a table follows.
        layout.glyphCount = (mode & Psf1Mode512) ? 512 : 256;
        layout.hasTable = (mode & Psf1ModeTable) != 0;
        layout.width = 8;
        layout.height = quint8(bytes.at(3));
        // Each 8-pixel row is one byte, so a glyph is height bytes.
        layout.glyphBytes = layout.height;
        if (layout.height == 0)
            fail(tr("its glyphs are 0 pixels high"));
    } else {
        fail(tr("it does not begin as a PSF file does"));
    }
    if (layout.glyphCount == 0)
        fail(tr("it holds no glyphs"));
    // Each alone within the file first, so that their product cannot overflow.
    if (layout.glyphsAt > bytes.size() || layout.glyphCount > bytes.size() ||
        layout.glyphBytes > bytes.size())
        fail(tr("it holds %1 bytes; its header tells of %2 glyphs of %3 bytes from byte %4")
                 .arg(bytes.size())
                 .arg(layout.glyphCount)
                 .arg(layout.glyphBytes)
                 .arg(layout.glyphsAt));
    // With this check, every bitmap read by baselineOf and readFont lies within the bytes; the
    // table readers check their own reads.
    if (layout.tableAt() > bytes.size())
        fail(tr("it holds %1 bytes; its %2 glyphs of %3 bytes need %4")
                 .arg(bytes.size())
                 .arg(layout.glyphCount)
                 .arg(layout.glyphBytes)
                 .arg(layout.tableAt()));
    return layout;
}

// The characters the table gives each glyph, only those of 0 to 255 kept,
// and which glyphs the table names any character (or sequence) for.
struct Table
{
    // -1 means no glyph yet; described is indexed by glyph number, and the readers only pass
    // glyphs below glyphCount.
    std::array<qint64, GlyphCount> glyphOfCode;
    std::vector<bool> described;

    explicit Table(qint64 glyphCount) : described(std::size_t(glyphCount), false)
    {
        glyphOfCode.fill(-1);
    }

    // Marks the glyph even for a character of 256 or more, so a glyph showing only such characters
    // still stops its own code from taking it by number.
    void note(qint64 glyph, quint32 character)
    {
        described[std::size_t(glyph)] = true;
        // The first glyph given a character keeps it.
        if (character < quint32(GlyphCount) && glyphOfCode[character] < 0)
            glyphOfCode[character] = glyph;
    }
};

void readPsf1Table(const QByteArray& bytes, const Layout& layout, Table& table)
{
    // One entry per glyph, in glyph order, each closed by the end marker; a table with fewer
    // entries fails.
    qint64 at = layout.tableAt();
    for (qint64 glyph = 0; glyph < layout.glyphCount; ++glyph) {
        bool inSequences = false;
        while (true) {
            // Two bytes must remain before the 16-bit value is read.
            if (at + 2 > bytes.size())
                fail(tr("the Unicode table ends inside the entry of glyph %1 of %2")
                         .arg(glyph)
                         .arg(layout.glyphCount));
            const quint16 value = qFromLittleEndian<quint16>(bytes.constData() + at);
            at += 2;
            if (value == Psf1EntryEnd)
                break;
            // After the sequence marker, the rest of the entry is sequences: the glyph counts as
            // described, but no single code takes it.
            if (value == Psf1SequenceStart) {
                inSequences = true;
                table.described[std::size_t(glyph)] = true;
            } else if (!inSequences) {
                table.note(glyph, value);
            }
        }
    }
}

// One character of UTF-8 at `at`; false when the bytes are no UTF-8.
bool decodeUtf8(const QByteArray& bytes, qint64& at, qint64 end, quint32* character)
{
    // The caller ensures at < end, so the lead byte exists.
    const quint8 lead = quint8(bytes.at(at));
    int following = 0;
    quint32 value = 0;
    if (lead < 0x80) {
        value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        following = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        following = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        following = 3;
        value = lead & 0x07;
    } else {
        // A continuation byte or 0xF8 and above cannot lead.
        return false;
    }
    // A character cut off by the end of the bytes is rejected rather than read past.
    if (at + 1 + following > end)
        return false;
    for (int i = 1; i <= following; ++i) {
        const quint8 next = quint8(bytes.at(at + i));
        if ((next & 0xC0) != 0x80)
            return false;
        value = value << 6 | (next & 0x3F);
    }
    at += 1 + following;
    *character = value;
    return true;
}

void readPsf2Table(const QByteArray& bytes, const Layout& layout, Table& table)
{
    qint64 at = layout.tableAt();
    const qint64 end = bytes.size();
    for (qint64 glyph = 0; glyph < layout.glyphCount; ++glyph) {
        bool inSequences = false;
        while (true) {
            // Every byte read needs at < end, so a table missing its last markers fails here.
            if (at >= end)
                fail(tr("the Unicode table ends inside the entry of glyph %1 of %2")
                         .arg(glyph)
                         .arg(layout.glyphCount));
            const quint8 lead = quint8(bytes.at(at));
            // The markers are tested before decoding, since 0xFE and 0xFF are not lead bytes that
            // decodeUtf8 accepts.
            if (lead == Psf2EntryEnd) {
                ++at;
                break;
            }
            if (lead == Psf2SequenceStart) {
                ++at;
                inSequences = true;
                table.described[std::size_t(glyph)] = true;
                continue;
            }
            quint32 character = 0;
            if (!decodeUtf8(bytes, at, end, &character))
                fail(tr("the Unicode table's entry of glyph %1 is not UTF-8").arg(glyph));
            // Sequence characters are still decoded, to step over them, but only mark the glyph.
            if (!inSequences)
                table.note(glyph, character);
            else
                table.described[std::size_t(glyph)] = true;
        }
    }
}

// Where the baseline goes: under the last row of the flat capitals, where
// most of them end; none of them drawn, the cell's bottom.
int baselineOf(const QByteArray& bytes, const Layout& layout,
               const std::array<qint64, GlyphCount>& glyphOfCode)
{
    // Counts how many capitals end at each candidate baseline row.
    std::map<int, int> votes;
    for (const char capital : {'E', 'F', 'H', 'I', 'L', 'T'}) {
        // Uses the map after the by-number fallback, so a font without a table votes with glyphs
        // 69, 70 and so on.
        const qint64 glyph = glyphOfCode[std::size_t(quint8(capital))];
        if (glyph < 0)
            continue;
        const char* rows = bytes.constData() + layout.glyphsAt + glyph * layout.glyphBytes;
        // Scans from the bottom row up; the first inked row y votes y + 1, so ink ending in row 13
        // of a 16-row cell votes 14.
        for (int y = layout.height - 1; y >= 0; --y) {
            bool ink = false;
            for (qint64 i = 0; i < layout.rowBytes(); ++i)
                ink = ink || rows[y * layout.rowBytes() + i] != 0;
            if (ink) {
                ++votes[y + 1];
                break;
            }
        }
    }
    // With no votes, the baseline is the cell's bottom. The map ascends and only a larger count
    // wins, so votes of {13: 3, 14: 3} give 13.
    int baseline = layout.height;
    int most = 0;
    for (const auto& [row, count] : votes) {
        if (count > most) {
            most = count;
            baseline = row;
        }
    }
    return baseline;
}

boost::shared_ptr<Font> readFont(const QByteArray& bytes, int* mappedCodes)
{
    const Layout layout = readHeader(bytes);
    Table table(layout.glyphCount);
    if (layout.hasTable) {
        if (layout.version == 1)
            readPsf1Table(bytes, layout, table);
        else
            readPsf2Table(bytes, layout, table);
    }

    // Codes the table leaves free take the glyph of their number, unless the
    // table shows that glyph as something else.
    std::array<qint64, GlyphCount> glyphOfCode = table.glyphOfCode;
    // Code 65 with no table entry takes glyph 65 if that glyph exists and the table says nothing
    // of it; without a table, nothing is described, so codes follow glyph order.
    for (int code = 0; code < GlyphCount; ++code) {
        if (glyphOfCode[code] < 0 && code < layout.glyphCount &&
            !table.described[std::size_t(code)])
            glyphOfCode[code] = code;
    }

    const int baseline = baselineOf(bytes, layout, glyphOfCode);
    auto font = boost::make_shared<Font>();
    int mapped = 0;
    const QSize cell(layout.width, layout.height);
    // Every code gets a cell-sized Glyph with the shared baseline; codes without a glyph stay
    // blank.
    for (int code = 0; code < GlyphCount; ++code) {
        auto glyph = std::make_unique<Glyph>(static_cast<unsigned char>(code), cell);
        glyph->setBaseline(quint32(baseline));
        const qint64 index = glyphOfCode[code];
        if (index >= 0) {
            ++mapped;
            const char* rows = bytes.constData() + layout.glyphsAt + index * layout.glyphBytes;
            for (int y = 0; y < layout.height; ++y) {
                const char* row = rows + y * layout.rowBytes();
                for (int x = 0; x < layout.width; ++x) {
                    // The leftmost pixel is a byte's high bit: x = 9 reads row[1] & 0x40.
                    if (quint8(row[x / 8]) & (0x80 >> (x % 8)))
                        glyph->setBit(unsigned(x), unsigned(y));
                }
            }
        }
        // Codes ascend, so addGlyph appends; the Font owns the released pointer.
        font->addGlyph(glyph.release());
    }
    // A font whose table only gives characters of 256 and above, and describes every glyph, ends
    // here.
    if (mapped == 0)
        fail(tr("it holds no glyph for a code from 0 to %1").arg(GlyphCount - 1));
    // Lines are exactly one cell apart.
    font->lineAdvance = layout.height;
    if (mappedCodes)
        *mappedCodes = mapped;
    return font;
}

} // namespace

// An open or read failure gives an empty pointer with no reason, and no count of mapped codes.
boost::shared_ptr<Font> PsfFontLoader::load(const QString& path)
{
    QFile file(path);
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly) || !FontFileBytes::read(file, &bytes))
        return {};
    return load(bytes);
}

boost::shared_ptr<Font> PsfFontLoader::load(const QByteArray& bytes, QString* errorMessage,
                                            int* mappedCodes)
{
    // Only Failure is caught; any other exception reaches the caller.
    try {
        return readFont(bytes, mappedCodes);
    } catch (const Failure& failure) {
        if (errorMessage)
            *errorMessage = failure.reason;
    }
    return {};
}

// Looks only at the start; bytes that pass can still fail in load.
bool PsfFontLoader::looksLikePsf(const QByteArray& start)
{
    if (startsWith(start, Psf2Magic, 4))
        return true;
    // Two bytes only: the mode's unused bits must be clear as well.
    return startsWith(start, Psf1Magic, 2) && start.size() >= Psf1HeaderSize &&
        (quint8(start.at(2)) & ~0x07) == 0;
}
