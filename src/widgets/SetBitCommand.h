#pragma once

#include "document/GlyphCommand.h"

#include <QPoint>

#include <vector>

class Glyph;

// Sets or clears one pixel. Both directions write a stored state, so undo and
// redo can alternate any number of times. The pixels of one mouse stroke
// merge into one command, one undo step.
class SetBitCommand : public GlyphCommand
{
public:
    // value 1 sets the pixel, anything else clears it. A stroke serial other
    // than 0 lets the command take in the next pixels of the same stroke.
    SetBitCommand(const QPoint& position, Glyph* glyph, unsigned int value, int stroke = 0);
    ~SetBitCommand() override;

    void undo() override;
    void redo() override;
    int id() const override;
    bool mergeWith(const QUndoCommand* other) override;

private:
    struct Pixel
    {
        QPoint position;
        unsigned int newState;
        unsigned int oldState;
    };

    void apply(const QPoint& position, unsigned int state);

    int stroke;
    std::vector<Pixel> pixels; // the first one, then those merged in
};
