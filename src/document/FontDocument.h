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

    // The name the font got from its file (or as a new font). While it still
    // carries that name the font is named after the file it is saved to; a
    // name the user gave it stays.
    void setAutomaticName(const QString& name) { automaticName = name; }
    bool isNamedAfterFile() const;

    bool isModified() const { return !stack.isClean(); }
    // Marks the present state as the saved one.
    void setClean();

    Glyph* currentGlyph() const { return current; }
    // The glyph as it was when it became the edited one, for Revert.
    const Glyph* pristineGlyph() const { return pristine.get(); }
    bool isCurrentGlyphChanged() const;

    // Does the command and records it; the document owns it from then on.
    void push(QUndoCommand* command);

    // Whole-glyph edits of the edited glyph, one undo step each. They return
    // false, and record nothing, when they would change nothing.
    bool clearCurrentGlyph();
    bool invertCurrentGlyph();
    bool flipCurrentGlyph(Qt::Orientation orientation);
    // Pixels, size and baseline of another glyph (a pasted one).
    bool replaceCurrentGlyph(const Glyph& replacement, const QString& text);
    // Back to how the glyph was when it became the edited one.
    bool revertCurrentGlyph();

    // How many glyphs differ from the edited one in width, height or baseline.
    int glyphsWithOtherMetrics() const;
    // Gives every glyph the edited glyph's width, height and baseline, as one
    // step; returns how many glyphs changed. Pixels keep their top-left place.
    int applyCurrentMetricsToAll();

    // The font's name, as one undo step.
    bool rename(const QString& name);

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
    // The font's name changed (renamed, or such a step undone or redone).
    void nameChanged(const QString& name);
    // Whether the edited glyph differs from how it was when chosen.
    void currentGlyphChangedSinceChosen(bool changed);

private:
    friend class RenameFontCommand;

    bool replaceCurrentGlyphWith(const Glyph& replacement, const QString& text);
    void stackIndexChanged(int index);
    void announce(const std::vector<Glyph*>& glyphs);
    void takePristine();
    void updateChangedSinceChosen();

    boost::shared_ptr<Font> currentFont;
    QString path;
    QString automaticName;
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
