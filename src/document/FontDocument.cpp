/*
 * Holds one Font open for editing, with an undo stack for every change. It tracks the glyph being
 * edited, a copy of that glyph as it was when chosen, and a selection sorted by code that holds
 * the current glyph whenever there is one. Edits become undo commands and go through push. Bulk
 * edits on the selection are grouped under one SeveralGlyphsCommand, so each is a single step.
 * notifyGlyphChanged collects glyphs changed outside push; when the stack's index moves,
 * stackIndexChanged goes to the glyph a single-glyph undo or redo touched. beginStroke and
 * endStroke hand out serial numbers for pixel strokes.
 */
#include "document/FontDocument.h"

#include "document/GlyphCommand.h"
#include "document/RenameFontCommand.h"
#include "document/ReplaceGlyphCommand.h"
#include "document/ResizeGlyphCommand.h"
#include "document/SetBaselineCommand.h"
#include "document/SetPenMetricsCommand.h"
#include "document/SeveralGlyphsCommand.h"
#include "document/ShiftGlyphCommand.h"
#include "model/Font.h"
#include "model/FontLimits.h"
#include "model/Glyph.h"
#include "model/GlyphTransform.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <cstdlib>
#include <iterator>

namespace {

bool sameGlyph(const Glyph& a, const Glyph& b)
{
    return GlyphTransform::sameGlyph(a, b);
}

bool sameMetrics(const Glyph& a, const Glyph& b)
{
    // Only size and baseline are compared; advance and offset may differ.
    return a.size == b.size && a.baseline == b.baseline;
}

bool byCode(const Glyph* a, const Glyph* b)
{
    return a->code < b->code;
}

} // namespace

// The font is taken as saved: its changed mark is cleared and the stack starts clean. The first
// entry of the font's glyphs becomes current. A null or empty font leaves no current glyph and an
// empty selection.
FontDocument::FontDocument(const boost::shared_ptr<Font>& font, const QString& filePath,
                           QObject* parent)
    : QObject(parent), currentFont(font), path(filePath)
{
    if (currentFont) {
        currentFont->setChanged(false);
        if (!currentFont->glyphs.empty())
            current = currentFont->glyphs.begin()->second;
    }
    if (current)
        selection.push_back(current);
    takePristine();
    connect(&stack, &QUndoStack::indexChanged, this, &FontDocument::stackIndexChanged);
    // Keeps the font's own changed mark and the modificationChanged signal in step with the
    // stack's clean state.
    connect(&stack, &QUndoStack::cleanChanged, this, [this](bool clean) {
        if (currentFont)
            currentFont->setChanged(!clean);
        emit modificationChanged(!clean);
    });
}

FontDocument::~FontDocument()
{
    // The stack empties itself as it goes, with signals that nobody must
    // act on any more: the document is half gone by then.
    stack.blockSignals(true);
}

void FontDocument::setFilePath(const QString& filePath)
{
    if (path == filePath)
        return;
    path = filePath;
    emit filePathChanged(path);
}

bool FontDocument::isNamedAfterFile() const
{
    return currentFont && currentFont->name == automaticName;
}

void FontDocument::setClean()
{
    stack.setClean();
    // Already clean: cleanChanged stays silent, but the font may have been
    // marked by hand.
    if (currentFont)
        currentFont->setChanged(false);
}

bool FontDocument::isCurrentGlyphChanged() const
{
    return current && pristine && !sameGlyph(*current, *pristine);
}

void FontDocument::setCurrentGlyph(Glyph* glyph)
{
    if (glyph == current)
        return;
    // current and pristine change before the selection does, so setSelectedGlyphs adds the new
    // glyph. A glyph already in the selection keeps the whole selection as it is.
    current = glyph;
    takePristine();
    // A glyph chosen outside the selection starts a selection of its own.
    if (glyph && std::find(selection.begin(), selection.end(), glyph) == selection.end())
        setSelectedGlyphs({glyph});
    emit currentGlyphChanged(current);
    // pristine was just copied from current, so this can only turn the flag off.
    updateChangedSinceChosen();
}

void FontDocument::setSelectedGlyphs(const std::vector<Glyph*>& glyphs)
{
    // Only glyphs the font holds under their own code are kept, so null and foreign pointers drop
    // out. The current glyph is then added back, so an empty list selects just that glyph.
    std::vector<Glyph*> chosen;
    chosen.reserve(glyphs.size() + 1);
    for (Glyph* glyph : glyphs) {
        if (glyph && currentFont && currentFont->getGlyph(glyph->code) == glyph)
            chosen.push_back(glyph);
    }
    if (current)
        chosen.push_back(current);
    // Each code maps to one glyph, so sorting by code puts equal pointers side by side, and unique
    // then drops the repeats.
    std::sort(chosen.begin(), chosen.end(), byCode);
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // No signal is sent when the result equals what is already selected.
    if (chosen == selection)
        return;
    selection = std::move(chosen);
    emit selectionChanged();
}

void FontDocument::takePristine()
{
    // This is a copy, not a pointer, so edits to current leave pristine as it was when the glyph
    // was chosen.
    pristine = current ? std::make_unique<Glyph>(*current) : nullptr;
}

void FontDocument::updateChangedSinceChosen()
{
    const bool changed = isCurrentGlyphChanged();
    if (changed == changedSinceChosen)
        return;
    changedSinceChosen = changed;
    emit currentGlyphChangedSinceChosen(changed);
}

void FontDocument::push(QUndoCommand* command)
{
    // Pixel stroke and gesture commands keep an open stroke going. Any other command closes the
    // stroke first, so it cannot join the stroke's step.
    const auto* glyphCommand = dynamic_cast<const GlyphCommand*>(command);
    const bool partOfStroke = glyphCommand &&
        (command->id() == GlyphCommand::PixelStrokeId ||
         command->id() == GlyphCommand::PixelGestureId);
    if (inStroke && !partOfStroke)
        endStroke();
    // A new command discards whatever an earlier undo or redo collected.
    replayed.clear();
    // While the flag is set, the command's first redo is not recorded as a replay and
    // stackIndexChanged returns early. The rollback restores the flag on any exit.
    const QScopedValueRollback<bool> guard(pushing, true);
    stack.push(command);
}

void FontDocument::notifyGlyphChanged(Glyph* glyph, const QRegion& cells)
{
    if (!glyph)
        return;
    // An undo or redo: which glyphs it went back to decides, once it is
    // over, whether the edited glyph follows.
    if (!pushing && std::find(replayed.begin(), replayed.end(), glyph) == replayed.end())
        replayed.push_back(glyph);
    emit glyphChanged(glyph, cells);
    if (glyph == current)
        updateChangedSinceChosen();
}

void FontDocument::stackIndexChanged()
{
    if (pushing)
        return;
    // Undo in the middle of a stroke ends it: what follows is a new step.
    if (inStroke)
        endStroke();
    // Swapping leaves replayed empty for the next undo or redo.
    std::vector<Glyph*> glyphs;
    glyphs.swap(replayed);
    // Show the change: go to the glyph it made, unless it touched this one
    // or was a step over many glyphs (such as Apply).
    if (glyphs.size() == 1 && glyphs.front() != current)
        setCurrentGlyph(glyphs.front());
}

// Computes every edit first and pushes only the glyphs the edit really changes, returning their
// count; 0 means nothing was pushed. One change becomes a plain ReplaceGlyphCommand. Several
// become children of one SeveralGlyphsCommand, so a single undo reverts them all.
int FontDocument::replaceEach(const std::vector<Glyph*>& glyphs,
                              const std::function<Glyph(const Glyph&)>& edit, const QString& text)
{
    std::vector<std::pair<Glyph*, Glyph>> changes;
    for (Glyph* glyph : glyphs) {
        Glyph result = edit(*glyph);
        if (!sameGlyph(*glyph, result))
            changes.emplace_back(glyph, std::move(result));
    }
    if (changes.empty())
        return 0;
    if (changes.size() == 1) {
        push(new ReplaceGlyphCommand(this, changes.front().first, changes.front().second, text));
        return 1;
    }
    auto* step = new SeveralGlyphsCommand(text);
    for (const auto& [glyph, result] : changes)
        new ReplaceGlyphCommand(this, glyph, result, text, step);
    push(step);
    return int(changes.size());
}

// Works like replaceEach, but the caller supplies both the test and the command. make must build
// its command as a child of the parent it is given, or as a top-level command when that parent is
// null. A group takes its text from its first child, which exists because at least two glyphs are
// changing.
int FontDocument::pushEach(const std::vector<Glyph*>& glyphs,
                           const std::function<bool(const Glyph&)>& changes,
                           const std::function<QUndoCommand*(Glyph*, QUndoCommand*)>& make)
{
    std::vector<Glyph*> changing;
    std::copy_if(glyphs.begin(), glyphs.end(), std::back_inserter(changing),
                 [&changes](const Glyph* glyph) { return changes(*glyph); });
    if (changing.empty())
        return 0;
    if (changing.size() == 1) {
        push(make(changing.front(), nullptr));
        return 1;
    }
    auto* step = new SeveralGlyphsCommand(QString());
    for (Glyph* glyph : changing)
        make(glyph, step);
    step->setText(step->child(0)->text());
    push(step);
    return int(changing.size());
}

bool FontDocument::replaceCurrentGlyphWith(const Glyph& replacement, const QString& text)
{
    // Returns false with nothing pushed when there is no current glyph or the replacement is
    // identical to it.
    if (!current || sameGlyph(*current, replacement))
        return false;
    push(new ReplaceGlyphCommand(this, current, replacement, text));
    return true;
}

bool FontDocument::clearCurrentGlyph()
{
    // current is tested first because building the argument dereferences it.
    return current && replaceCurrentGlyphWith(GlyphTransform::cleared(*current), tr("Clear"));
}

bool FontDocument::invertCurrentGlyph()
{
    return current && replaceCurrentGlyphWith(GlyphTransform::inverted(*current), tr("Invert"));
}

bool FontDocument::flipCurrentGlyph(Qt::Orientation orientation)
{
    if (!current)
        return false;
    if (orientation == Qt::Horizontal)
        return replaceCurrentGlyphWith(GlyphTransform::flippedHorizontally(*current),
                                       tr("Flip horizontally"));
    return replaceCurrentGlyphWith(GlyphTransform::flippedVertically(*current),
                                   tr("Flip vertically"));
}

bool FontDocument::replaceCurrentGlyph(const Glyph& replacement, const QString& text)
{
    return replaceCurrentGlyphWith(replacement, text);
}

bool FontDocument::revertCurrentGlyph()
{
    // Returns the glyph to the copy taken when it was chosen, as one undoable step.
    return pristine && replaceCurrentGlyphWith(*pristine, tr("Revert"));
}

int FontDocument::clearSelectedGlyphs()
{
    return replaceEach(selection, &GlyphTransform::cleared, tr("Clear"));
}

int FontDocument::invertSelectedGlyphs()
{
    return replaceEach(selection, &GlyphTransform::inverted, tr("Invert"));
}

int FontDocument::flipSelectedGlyphs(Qt::Orientation orientation)
{
    if (orientation == Qt::Horizontal)
        return replaceEach(selection, &GlyphTransform::flippedHorizontally,
                           tr("Flip horizontally"));
    return replaceEach(selection, &GlyphTransform::flippedVertically, tr("Flip vertically"));
}

int FontDocument::shiftSelectedGlyphs(ShiftDirection direction)
{
    return pushEach(
        selection,
        [direction](const Glyph& glyph) {
            // Glyphs that a shift leaves identical are skipped and get no command.
            return !sameGlyph(glyph, GlyphTransform::shifted(glyph, direction));
        },
        [this, direction](Glyph* glyph, QUndoCommand* parent) {
            return new ShiftGlyphCommand(this, glyph, direction, parent);
        });
}

int FontDocument::emboldenSelectedGlyphs()
{
    return replaceEach(selection, &GlyphTransform::emboldened, tr("Bold"));
}

int FontDocument::setSelectedWidth(int width)
{
    return pushEach(
        selection,
        [width](const Glyph& glyph) {
            // Skips glyphs already at this width and those for which FontLimits::allowsSize
            // refuses the change.
            return width != glyph.size.width() && FontLimits::allowsSize(glyph.size.width(), width);
        },
        [this, width](Glyph* glyph, QUndoCommand* parent) {
            return new ResizeGlyphCommand(this, glyph, ResizeGlyphCommand::Width, width, parent);
        });
}

int FontDocument::setSelectedHeight(int height)
{
    return pushEach(
        selection,
        [height](const Glyph& glyph) {
            return height != glyph.size.height() &&
                FontLimits::allowsSize(glyph.size.height(), height);
        },
        [this, height](Glyph* glyph, QUndoCommand* parent) {
            return new ResizeGlyphCommand(this, glyph, ResizeGlyphCommand::Height, height, parent);
        });
}

int FontDocument::setSelectedBaseline(int baseline)
{
    return pushEach(
        selection,
        [baseline](const Glyph& glyph) {
            // The range is checked per glyph: a baseline of 10 skips every glyph less than 10 rows
            // tall.
            return baseline >= 0 && baseline <= glyph.size.height() &&
                quint32(baseline) != glyph.baseline;
        },
        [this, baseline](Glyph* glyph, QUndoCommand* parent) {
            return new SetBaselineCommand(this, glyph, quint32(baseline), parent);
        });
}

int FontDocument::setSelectedAdvance(int advance)
{
    // An out-of-range value pushes nothing and returns 0. Only the advance changes; each glyph
    // keeps its own offset.
    if (advance < 0 || advance > FontLimits::LargestAdvance)
        return 0;
    return pushEach(
        selection, [advance](const Glyph& glyph) { return glyph.advance() != advance; },
        [this, advance](Glyph* glyph, QUndoCommand* parent) {
            return new SetPenMetricsCommand(this, glyph, advance, glyph->offset(), parent);
        });
}

int FontDocument::setSelectedOffset(int offset)
{
    // The range is symmetric about 0. Each glyph keeps its own advance.
    if (offset < -FontLimits::LargestOffset || offset > FontLimits::LargestOffset)
        return 0;
    return pushEach(
        selection, [offset](const Glyph& glyph) { return glyph.offset() != offset; },
        [this, offset](Glyph* glyph, QUndoCommand* parent) {
            return new SetPenMetricsCommand(this, glyph, glyph->advance(), offset, parent);
        });
}

std::vector<Glyph*> FontDocument::trimmedGlyphs() const
{
    // With more than one glyph selected, the selection is trimmed. With one or none, every glyph
    // of the font is trimmed.
    if (selection.size() > 1 || !currentFont)
        return selection;
    std::vector<Glyph*> all;
    all.reserve(currentFont->glyphs.size());
    for (const auto& entry : currentFont->glyphs)
        all.push_back(entry.second);
    return all;
}

int FontDocument::trimRowsToInk(QString* why)
{
    const std::vector<Glyph*> glyphs = trimmedGlyphs();
    // The rows the ink reaches above and below the baseline, over all glyphs;
    // the baseline itself always stays within the cell.
    int above = 0;
    int below = 0;
    // Example: a baseline of 8 with ink in rows 2 to 9 gives 6 rows above and 2 below, 8 rows in
    // all.
    for (const Glyph* glyph : glyphs) {
        const QRect ink = GlyphTransform::inkBox(*glyph);
        // Blank glyphs have no ink box and do not count.
        if (ink.isNull())
            continue;
        above = std::max(above, int(glyph->baseline) - ink.top());
        below = std::max(below, ink.bottom() + 1 - int(glyph->baseline));
    }
    if (above + below > FontLimits::LargestGlyph) {
        if (why)
            *why = tr("the ink reaches %1 rows above the baseline and %2 below it, more than "
                      "the %3 rows a glyph can have")
                       .arg(above)
                       .arg(below)
                       .arg(FontLimits::LargestGlyph);
        return 0;
    }
    // No trimmed glyph has any ink, so there is nothing to do.
    if (above + below == 0)
        return 0;
    // Every trimmed glyph gets the same counts above and below the baseline, so they all keep one
    // common line.
    return replaceEach(
        glyphs,
        [above, below](const Glyph& glyph) {
            return GlyphTransform::withRows(glyph, above, below);
        },
        tr("Trim rows"));
}

int FontDocument::trimColumnsToInk()
{
    return replaceEach(
        trimmedGlyphs(),
        [](const Glyph& glyph) {
            const Glyph trimmed = GlyphTransform::columnsTrimmedToInk(glyph);
            // An offset beyond what a glyph can hold leaves that glyph alone.
            return std::abs(trimmed.offset()) <= FontLimits::LargestOffset ? trimmed : glyph;
        },
        tr("Trim columns"));
}

int FontDocument::glyphsWithOtherMetrics() const
{
    // The current glyph always matches itself, so it never counts.
    if (!current || !currentFont)
        return 0;
    int count = 0;
    for (const auto& entry : currentFont->glyphs) {
        if (!sameMetrics(*entry.second, *current))
            ++count;
    }
    return count;
}

int FontDocument::applyCurrentMetricsToAll()
{
    if (!current || !currentFont)
        return 0;
    const Glyph model(*current);
    std::vector<Glyph*> all;
    for (const auto& entry : currentFont->glyphs)
        all.push_back(entry.second);
    // Glyphs that differ in size or baseline are resized to the current glyph's width, height and
    // baseline. The rest come back unchanged, so replaceEach pushes nothing for them.
    return replaceEach(
        all,
        [&model](const Glyph& glyph) {
            if (sameMetrics(glyph, model))
                return glyph;
            return GlyphTransform::resized(glyph, model.size.width(), model.size.height(),
                                           model.baseline);
        },
        tr("Apply size to all glyphs"));
}

bool FontDocument::rename(const QString& name)
{
    // Returns false, pushing nothing, without a font or when the name is unchanged.
    if (!currentFont || currentFont->name == name)
        return false;
    push(new RenameFontCommand(this, name));
    return true;
}

int FontDocument::beginStroke()
{
    // Opens a stroke and returns a fresh serial. The serial changes again when the stroke ends, so
    // each stroke has its own number.
    inStroke = true;
    return ++stroke;
}

void FontDocument::endStroke()
{
    // A new serial: the next pixel command starts a step of its own.
    inStroke = false;
    ++stroke;
}
