#pragma once

#include <QString>
#include <QUndoCommand>

class FontDocument;

// Gives the document's font another name; the name is stored in its file.
class RenameFontCommand : public QUndoCommand
{
public:
    RenameFontCommand(FontDocument* document, const QString& name);
    ~RenameFontCommand() override;

    void undo() override;
    void redo() override;

private:
    void setName(const QString& name);

    FontDocument* document;
    QString oldName;
    QString newName;
};
