/*
 * Turns a recovery file's content into bytes and back, and reads and writes such files. encode
 * puts the magic, the layout version, the file path, the naming flag and the write time in
 * milliseconds before the font's .pxro bytes. decode reads them back in the same order, refuses
 * extra bytes after the font bytes and after the font itself, and fills the content only once
 * every check has passed. write hands the bytes to AtomicFileWriter, and read caps what it loads
 * at LargestFile before decoding.
 */
#include "recovery/RecoveryFile.h"

#include "io/AtomicFileWriter.h"
#include "io/NativeFontLoader.h"
#include "io/NativeFontSaver.h"
#include "model/Font.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>

namespace {

// "PXRV", then the layout's version.
constexpr quint32 Magic = 0x50585256;
constexpr quint16 Version = 1;
// No font file is larger: 256 records of 255 x 255 pixels, with room to spare.
constexpr qint64 LargestFile = 64 * 1024 * 1024;

QString tr(const char* text)
{
    return QCoreApplication::translate("RecoveryFile", text);
}

} // namespace

QByteArray RecoveryFile::encode(const Content& content)
{
    if (!content.font)
        return {};
    const QByteArray font = NativeFontSaver::encode(*content.font);
    if (font.isEmpty())
        return {};
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pinning the stream version keeps the byte layout the same whichever Qt writes it; decode
    // pins the same version, so the two must change together.
    out.setVersion(QDataStream::Qt_6_4);
    out << Magic << Version << content.filePath << content.namedAfterFile
        << content.written.toMSecsSinceEpoch() << font;
    return bytes;
}

bool RecoveryFile::decode(const QByteArray& bytes, Content* content)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (in.status() != QDataStream::Ok || magic != Magic || version != Version)
        return false;
    QString filePath;
    bool namedAfterFile = false;
    qint64 written = 0;
    QByteArray fontBytes;
    in >> filePath >> namedAfterFile >> written >> fontBytes;
    // atEnd after the font bytes means anything appended to the file makes it count as damaged.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return false;
    QBuffer buffer(&fontBytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    const boost::shared_ptr<Font> font = NativeFontLoader().load(buffer);
    // The whole font and nothing after it.
    if (!font || font->glyphs.empty() || !buffer.atEnd())
        return false;
    content->font = font;
    content->filePath = filePath;
    content->namedAfterFile = namedAfterFile;
    content->written = QDateTime::fromMSecsSinceEpoch(written);
    return true;
}

bool RecoveryFile::write(const QString& path, const Content& content, QString* error)
{
    const QByteArray bytes = encode(content);
    // Empty bytes mean there is no font or NativeFontSaver could not encode it; nothing is written
    // then, so an earlier recovery file stays as it was.
    if (bytes.isEmpty()) {
        if (error)
            *error = tr("the font cannot be stored");
        return false;
    }
    return AtomicFileWriter::write(path, bytes, error);
}

bool RecoveryFile::read(const QString& path, Content* content, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Reading at most LargestFile + 1 bytes bounds memory even if the file grows after the size
    // check; any such excess then fails decode's end check.
    if (file.size() > LargestFile || !decode(file.read(LargestFile + 1), content)) {
        if (error)
            *error = tr("the recovery file is damaged");
        return false;
    }
    return true;
}
