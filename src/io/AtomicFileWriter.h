#pragma once

class QByteArray;
class QString;

// Replaces a file with new contents so that it is never left cut short: the
// bytes go to a temporary file beside it, which takes the file's place only
// once every byte is on disk. On failure the old file is untouched and no
// temporary file is left behind. A temporary file that a killed process left
// beside the file (where the system has no unnamed temporary files, the save
// writes "name.XXXXXX") is removed the next time the file is written.
class AtomicFileWriter
{
public:
    // On failure tells why in errorMessage, when given, in the system's words
    // ("No space left on device", "Permission denied").
    static bool write(const QString& path, const QByteArray& bytes,
                      QString* errorMessage = nullptr);
};
