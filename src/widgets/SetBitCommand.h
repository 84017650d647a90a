#pragma once

#include <QPoint>
#include <QUndoCommand>

class Glyph;

// Sets or clears one pixel. Both directions write a stored state, so undo and
// redo can alternate any number of times.
class SetBitCommand : public QUndoCommand
{
public:
    // value 1 sets the pixel, anything else clears it.
    SetBitCommand(const QPoint& position, Glyph* glyph, unsigned int value);
    ~SetBitCommand() override;

    void undo() override;
    void redo() override;

private:
    void apply(unsigned int state);

    QPoint position;
    Glyph* glyph; // owned by the font
    unsigned int newState;
    unsigned int oldState;
};
