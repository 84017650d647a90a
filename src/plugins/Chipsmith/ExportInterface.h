#pragma once

#include <QString>
#include <QtPlugin>

class Font;

// The id by which the editor and its export plug-ins recognise each other.
#define PIXARO_EXPORT_INTERFACE_IID "org.pixaro.Pixaro.ExportInterface/1.0"

// What an export plug-in offers the editor. A plug-in reads the font through
// its declaration only and links no code of it.
class ExportInterface
{
public:
    virtual ~ExportInterface() { }

    virtual QString exportName() = 0;
    // The font must not be null; the plug-in gets no share of it.
    virtual void exportFont(const Font* font) = 0;
};

Q_DECLARE_INTERFACE(ExportInterface, PIXARO_EXPORT_INTERFACE_IID)
