#include "io/AtomicFileWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstring>

namespace {

// Qt's text for a failed write or commit is at times only "Unknown error";
// then the errno of the failing call says what happened.
QString reasonFor(const QSaveFile& file, int systemError)
{
    const QString text = file.errorString();
    const bool vague = file.error() == QFileDevice::NoError || text.isEmpty() ||
        text == QLatin1String("Unknown error");
    if (vague && systemError != 0)
        return QString::fromLocal8Bit(std::strerror(systemError));
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
}

// Taken when the program starts (or the plug-in that writes is loaded): a
// temporary file older than that is no save of this process, and none of
// another one still running (those write to theirs as they go).
const QDateTime ProcessStart = QDateTime::currentDateTimeUtc();

// "name.XXXXXX": the file's name, a dot and six ASCII letters or digits,
// as QSaveFile names its temporary file.
bool isLeftover(const QString& candidate, const QString& name)
{
    if (candidate.size() != name.size() + 7 || !candidate.startsWith(name) ||
        candidate.at(name.size()) != QLatin1Char('.'))
        return false;
    for (qsizetype i = name.size() + 1; i < candidate.size(); ++i) {
        const char16_t c = candidate.at(i).unicode();
        if (!((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

// Removes what a save of `path` killed between writing and renaming left:
// "name.XXXXXX" beside it, six letters or digits, untouched since before this
// process began. Another file's, or a younger one, stays.
void removeLeftovers(const QString& path)
{
    const QFileInfo target(path);
    // Names are checked by hand: the wildcards of a listing's name filter
    // cost a regular expression each save.
    QDirIterator entries(target.absolutePath(), QDir::Files | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QFileInfo file = entries.nextFileInfo();
        if (isLeftover(file.fileName(), target.fileName()) && !file.isSymLink() &&
            file.lastModified().toUTC() < ProcessStart)
            QFile::remove(file.filePath());
    }
}

} // namespace

bool AtomicFileWriter::write(const QString& path, const QByteArray& bytes, QString* errorMessage)
{
    const auto fail = [errorMessage](const QString& message) {
        if (errorMessage)
            *errorMessage = message;
        return false;
    };

    removeLeftovers(path);
    QSaveFile file(path);
    // Unbuffered: every byte reaches the file inside write() and a short
    // write is seen here. Buffered, the last part would only be flushed by
    // commit(), which renames the temporary file even when that flush fails.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());

    errno = 0;
    const qint64 written = file.write(bytes);
    if (written != bytes.size()) {
        const QString reason = reasonFor(file, errno);
        file.cancelWriting();
        file.commit(); // removes the temporary file; the old one stays
        return fail(reason);
    }
    errno = 0;
    if (!file.commit())
        return fail(reasonFor(file, errno));
    return true;
}
