#include "document/PixelEditCommand.h"

#include "model/Glyph.h"

namespace {

size_t indexIn(const QRect& area, int x, int y)
{
    return size_t(y - area.top()) * size_t(area.width()) + size_t(x - area.left());
}

} // namespace

PixelEditCommand::PixelEditCommand(FontDocument* document, Glyph* glyph, const QRect& area,
                                   const std::function<bool(int, int)>& ink, const QString& text,
                                   int gesture)
    : GlyphCommand(document, glyph), gesture(gesture)
{
    setText(text);
    const QRect inside = area & QRect(QPoint(0, 0), glyph->size);
    if (inside.isEmpty())
        return;
    // First the bounds of what changes, then the states within them.
    std::vector<bool> wanted(size_t(inside.width()) * size_t(inside.height()));
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const bool value = ink(x, y);
            wanted[indexIn(inside, x, y)] = value;
            if (value != (glyph->field[x][y] == 1))
                changed |= QRect(x, y, 1, 1);
        }
    }
    if (changed.isNull())
        return;
    const size_t count = size_t(changed.width()) * size_t(changed.height());
    before.resize(count);
    after.resize(count);
    for (int y = changed.top(); y <= changed.bottom(); ++y) {
        for (int x = changed.left(); x <= changed.right(); ++x) {
            before[indexIn(changed, x, y)] = glyph->field[x][y] == 1;
            after[indexIn(changed, x, y)] = wanted[indexIn(inside, x, y)];
        }
    }
}

PixelEditCommand::~PixelEditCommand() = default;

bool PixelEditCommand::stateAt(const std::vector<bool>& states, int x, int y) const
{
    return states[indexIn(changed, x, y)];
}

void PixelEditCommand::write(const std::vector<bool>& states)
{
    if (changed.isNull())
        return;
    // The glyph may have shrunk since: its pixels beyond the edge are gone.
    const QRect inside = changed & QRect(QPoint(0, 0), target->size);
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            target->field[x][y] = stateAt(states, x, y) ? 1 : 0;
    }
    announce(inside.isEmpty() ? QRegion() : QRegion(inside));
}

void PixelEditCommand::undo()
{
    write(before);
}

void PixelEditCommand::redo()
{
    write(after);
}

int PixelEditCommand::id() const
{
    return gesture != 0 ? PixelGestureId : -1;
}

bool PixelEditCommand::mergeWith(const QUndoCommand* other)
{
    const auto* next = static_cast<const PixelEditCommand*>(other);
    if (next->gesture != gesture || next->target != target)
        return false;
    if (next->changed.isNull())
        return true;
    // Before: ours where we changed something, else the next one's, which
    // found the glyph as it was. After: the next one's where it changed
    // something, else ours.
    const QRect united = changed.isNull() ? next->changed : changed | next->changed;
    const size_t count = size_t(united.width()) * size_t(united.height());
    std::vector<bool> mergedBefore(count);
    std::vector<bool> mergedAfter(count);
    bool differs = false;
    for (int y = united.top(); y <= united.bottom(); ++y) {
        for (int x = united.left(); x <= united.right(); ++x) {
            const bool ours = changed.contains(x, y);
            const bool theirs = next->changed.contains(x, y);
            bool was = false;
            bool now = false;
            if (!ours && !theirs) {
                // Between the two areas, touched by neither: as it is now
                // (the next command has just been done).
                was = now = x < target->size.width() && y < target->size.height() &&
                    target->field[x][y] == 1;
            } else {
                was = ours ? stateAt(before, x, y) : next->stateAt(next->before, x, y);
                now = theirs ? next->stateAt(next->after, x, y) : stateAt(after, x, y);
            }
            mergedBefore[indexIn(united, x, y)] = was;
            mergedAfter[indexIn(united, x, y)] = now;
            differs = differs || was != now;
        }
    }
    changed = united;
    before = std::move(mergedBefore);
    after = std::move(mergedAfter);
    // Back where the gesture started: the step goes from the history.
    if (!differs)
        setObsolete(true);
    return true;
}
