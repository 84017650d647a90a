/*
 * Switches the font's name between the one it had when the command was made and the new one, and
 * emits the document's nameChanged after each switch.
 */
#include "document/RenameFontCommand.h"

#include "document/FontDocument.h"
#include "model/Font.h"

#include <QCoreApplication>

RenameFontCommand::RenameFontCommand(FontDocument* document, const QString& name)
    : document(document), oldName(document->font()->name), newName(name)
{
    setText(QCoreApplication::translate("RenameFontCommand", "Rename"));
}

RenameFontCommand::~RenameFontCommand() = default;

void RenameFontCommand::undo()
{
    setName(oldName);
}

void RenameFontCommand::redo()
{
    setName(newName);
}

void RenameFontCommand::setName(const QString& name)
{
    document->font()->setName(name);
    emit document->nameChanged(name);
}
