#pragma once

#include "io/AbstractFontLoader.h"

class QIODevice;

// Reads the editor's own .pxro file: the name as a QDataStream string, then
// 256 records of code, width, height, baseline and one byte per pixel.
class NativeFontLoader final : public AbstractFontLoader
{
public:
    boost::shared_ptr<Font> load(const QString& path) override;

    // Reads from an open device. A damaged or truncated file gives an empty
    // pointer rather than half a font. The device is left right after the
    // font; a sequential one (a pipe) is never read beyond it.
    boost::shared_ptr<Font> load(QIODevice& in);
};
