#pragma once

#include <QDateTime>
#include <QString>

#include <boost/shared_ptr.hpp>

class Font;
class QByteArray;

// A recovery file: the open font with its unsaved changes, and what the
// editor needs to take the work up where it stopped after a crash. It holds
// the font in the .pxro encoding, so a file the editor cannot read is
// refused as a damaged .pxro file is.
class RecoveryFile
{
public:
    struct Content
    {
        boost::shared_ptr<Font> font;
        // The font's own .pxro file, where Save writes; empty for none.
        QString filePath;
        // Whether the font is named after its file (and follows it).
        bool namedAfterFile = false;
        // When the state was written.
        QDateTime written;
    };

    // The name every recovery file ends with.
    static QString suffix() { return QStringLiteral(".pxro-recovery"); }

    // Empty when the font cannot be stored (see NativeFontSaver::encode).
    static QByteArray encode(const Content& content);
    // False, and `content` untouched, for anything but a whole recovery file.
    static bool decode(const QByteArray& bytes, Content* content);

    // Through the safe save: a crash while writing leaves the previous
    // recovery file whole.
    static bool write(const QString& path, const Content& content, QString* error = nullptr);
    static bool read(const QString& path, Content* content, QString* error = nullptr);
};
