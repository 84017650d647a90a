#pragma once

#include <QByteArray>
#include <QtGlobal>

#include "model/FontLimits.h"

// What a .pxro file holds beyond its name and its 256 glyph records.
//
// Readers of the first layout stop after the records, so whatever follows is
// invisible to them. It is a run of blocks: a tag of four ASCII characters, a
// 32-bit big-endian length and that many bytes. A reader takes the blocks it
// knows and skips the others, so a later block never keeps a file from
// opening. A font that needs no block is written without any, byte for byte
// as in the first layout.
struct NativeFontFormat
{
    static constexpr int GlyphCount = FontLimits::CodeCount;
    static constexpr int BlockHeaderBytes = 8;

    // Glyphs with pen metrics of their own, in ascending code order: the code
    // (one byte), the advance (16 bits) and the offset (16 bits, signed), both
    // big-endian.
    static QByteArray penMetricsTag() { return QByteArrayLiteral("PXpm"); }
    static constexpr int PenMetricsEntryBytes = 5;

    // The font's line advance: 16 bits, big-endian.
    static QByteArray lineAdvanceTag() { return QByteArrayLiteral("PXla"); }
    static constexpr int LineAdvanceBytes = 2;
};
