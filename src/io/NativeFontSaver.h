#pragma once

#include "io/AbstractFontSaver.h"

class QByteArray;
class QIODevice;

// Writes the editor's own .pxro file.
class NativeFontSaver final : public AbstractFontSaver
{
public:
    // Whether the file stores the font's name. A font named after its file
    // stores none: it is then named after whichever file it is opened from.
    enum class Name { Stored, NotStored };

    // Writes through a QSaveFile: the previous file is replaced only once the
    // new one is completely on disk.
    bool save(const boost::shared_ptr<Font>& font, const QString& path) override;
    // As above; on failure tells why in errorMessage, when given.
    bool save(const boost::shared_ptr<Font>& font, const QString& path, QString* errorMessage,
              Name name = Name::Stored);

    bool save(const boost::shared_ptr<Font>& font, QIODevice& device);

    // The whole file's bytes, or an empty array when the font cannot be
    // stored (no font, or a glyph dimension or baseline beyond one byte).
    static QByteArray encode(const Font& font, Name name = Name::Stored);
};
