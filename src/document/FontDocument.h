#pragma once

#include <QObject>
#include <QString>
#include <QUndoStack>

#include <boost/shared_ptr.hpp>

#include <memory>
#include <vector>

// Complete, so that the glyph pointers the signals carry are known to Qt's
// meta-type system (signal spies, queued connections).
#include "model/Glyph.h"

class Font;

// One open font: the font itself, the file it came from or was saved to, the
// glyph being edited and the undo history. Every change of a glyph is a
// command pushed here; the document then says which glyph changed, and the
// views follow it. The font's changed flag follows the history's clean state.
class FontDocument : public QObject
{
    Q_OBJECT

public:
    // A document starts unmodified, whatever the font's changed flag said.
    explicit FontDocument(const boost::shared_ptr<Font>& font, const QString& filePath = QString(),
                          QObject* parent = nullptr);
    ~FontDocument() override;

    const boost::shared_ptr<Font>& font() const { return currentFont; }
    QUndoStack* undoStack() { return &stack; }

    // Where Save writes without asking; empty for a font never saved to a
    // file of its own (a new, imported or default font).
    QString filePath() const { return path; }
    void setFilePath(const QString& filePath);

    bool isModified() const { return !stack.isClean(); }
    // Marks the present state as the saved one.
    void setClean();

    Glyph* currentGlyph() const { return current; }
    // The glyph as it was when it became the edited one, for Revert.
    const Glyph* pristineGlyph() const { return pristine.get(); }
    bool isCurrentGlyphChanged() const;

    // Does the command and records it; the document owns it from then on.
    void push(QUndoCommand* command);

    // A mouse stroke: the pixel commands pushed between the two calls merge
    // into one undo step. Any other push ends the stroke first.
    int beginStroke();
    void endStroke();
    int strokeSerial() const { return stroke; }

    // True while an undo or redo is being announced: a switch of the edited
    // glyph is then followed by the change that caused it.
    bool isReplaying() const { return replaying; }

public slots:
    void setCurrentGlyph(Glyph* glyph);

signals:
    // After every change of a glyph's pixels, size or baseline, by an edit,
    // an undo or a redo.
    void glyphChanged(Glyph* glyph);
    // The glyph to edit changed: chosen by the user, or an undo or redo
    // went back to a change of another glyph.
    void currentGlyphChanged(Glyph* glyph);
    void modificationChanged(bool modified);
    void filePathChanged(const QString& filePath);
    // Whether the edited glyph differs from how it was when chosen.
    void currentGlyphChangedSinceChosen(bool changed);

private:
    void stackIndexChanged(int index);
    void announce(const std::vector<Glyph*>& glyphs);
    void takePristine();
    void updateChangedSinceChosen();

    boost::shared_ptr<Font> currentFont;
    QString path;
    QUndoStack stack;
    Glyph* current = nullptr;
    std::unique_ptr<Glyph> pristine;
    bool changedSinceChosen = false;
    // The stack's index as last seen: tells undo and redo from pushes.
    int seenIndex = 0;
    bool pushing = false;
    bool replaying = false;
    int stroke = 0;
    bool inStroke = false;
};
