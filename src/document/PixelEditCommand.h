#pragma once

#include "document/GlyphCommand.h"

#include <QRect>
#include <QString>

#include <functional>
#include <vector>

// Gives some pixels of a glyph new states, as one undo step named after the
// edit: a line, a rectangle, a fill, a cut, selected pixels moved or pasted.
// It keeps the pixels that change, before and after, within the smallest
// rectangle that holds them; the document hears of that rectangle alone.
//
// The commands of one gesture (the same non-zero serial, the same glyph)
// merge, the first one's states before and the last one's after: a selection
// moved step by step is one undo step, and one that comes back to where it
// started is no step at all.
class PixelEditCommand : public GlyphCommand
{
public:
    // `ink(x, y)` says what each pixel of `area` is to be; the part of the
    // area beyond the glyph is left out.
    PixelEditCommand(FontDocument* document, Glyph* glyph, const QRect& area,
                     const std::function<bool(int x, int y)>& ink, const QString& text,
                     int gesture = 0);
    ~PixelEditCommand() override;

    // Whether the command would change no pixel; such a command is not worth
    // pushing.
    bool isEmpty() const { return changed.isNull(); }
    // The pixels it changes lie within this rectangle.
    QRect changedArea() const { return changed; }

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    bool stateAt(const std::vector<bool>& states, int x, int y) const;
    void write(const std::vector<bool>& states);

    int gesture;
    QRect changed; // null when nothing changes
    // Row by row over `changed`.
    std::vector<bool> before;
    std::vector<bool> after;
};
