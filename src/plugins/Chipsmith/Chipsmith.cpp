#include "plugins/Chipsmith/Chipsmith.h"

#include "model/Font.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>

#include <iostream>

Chipsmith::Chipsmith() = default;

Chipsmith::~Chipsmith() = default;

QString Chipsmith::exportName()
{
    return QStringLiteral("AVR");
}

void Chipsmith::exportFont(const Font* font)
{
    const QString filter = tr("Pixaro files (*.pxro)");
    // Only the name is read: the plug-in links no code of the font.
    const QString start = defaultPath(QDir::homePath(), font ? font->name : QString());
    const QString fileName =
        QFileDialog::getSaveFileName(nullptr, tr("Save font as..."), start, filter);
    // The name as the file system spells it, so letters beyond Latin-1 survive.
    std::cerr << QFile::encodeName(fileName).constData() << std::endl;
}
