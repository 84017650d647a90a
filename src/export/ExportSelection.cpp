/*
 * Resolves an export's code range against a font and collects one ExportGlyph per code, reading
 * the font's glyph map directly. On a bad range the constructor sets error and returns before
 * first, last or glyphs are set, so count() is 0.
 */
#include "export/ExportSelection.h"

#include "export/ExportOptions.h"
#include "model/Font.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ExportSelection", text);
}

// A code without an entry gives nullptr, which ExportGlyph reads as a blank glyph of no size.
const Glyph* glyphOf(const Font& font, unsigned int code)
{
    // The map itself, not Font::getGlyph: no code of the font is called.
    const auto found = font.glyphs.find(code);
    return found == font.glyphs.end() ? nullptr : found->second;
}

} // namespace

int ExportSelection::lastInkCode(const Font& font)
{
    // Walks back from the map's last entry and skips codes above 255, so the first inked entry it
    // meets is the answer.
    for (auto entry = font.glyphs.rbegin(); entry != font.glyphs.rend(); ++entry) {
        if (entry->first <= 255 && ExportGlyph(entry->first, entry->second).hasInk())
            return int(entry->first);
    }
    return -1;
}

ExportSelection::ExportSelection(const Font& font, const ExportOptions& options)
    : fontName(font.name), lineAdvance(font.lineAdvance)
{
    const bool firstGiven = options.firstCode >= 0;
    const bool lastGiven = options.lastCode >= 0;
    int from = firstGiven ? options.firstCode : DefaultFirstCode;
    int to = options.lastCode;
    // With no last code, the range ends at the last ink: a first code of 65 with ink only up to 60
    // is an error. With only a last code, the start drops to it when that code is below the space,
    // so last 10 gives 10-10.
    if (!lastGiven) {
        to = lastInkCode(font);
        if (to < from) {
            error = to < 0
                ? tr("no glyph has any ink; choose the codes to export")
                : tr("no glyph from code %1 on has any ink; choose the codes to export").arg(from);
            return;
        }
    } else if (!firstGiven) {
        from = std::min(from, to);
    }
    if (from > 255 || to > 255) {
        error = tr("the codes %1-%2 are not all within 0-255").arg(from).arg(to);
        return;
    }
    if (from > to) {
        error =
            tr("the code range %1-%2 is empty: the first code is above the last").arg(from).arg(to);
        return;
    }

    first = from;
    last = to;
    glyphs.reserve(size_t(to - from + 1));
    for (int code = from; code <= to; ++code)
        glyphs.emplace_back(unsigned(code), glyphOf(font, unsigned(code)));
}

QString ExportSelection::describe() const
{
    if (count() == 1)
        return tr("1 glyph, code %1").arg(first);
    return tr("%1 glyphs, codes %2-%3").arg(count()).arg(first).arg(last);
}
