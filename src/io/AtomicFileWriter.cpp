#include "io/AtomicFileWriter.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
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

// Removes what a save of `path` killed between writing and renaming left:
// "name.XXXXXX" beside it, six letters or digits, untouched since before this
// process began. Another file's, or a younger one, stays.
void removeLeftovers(const QString& path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    const QRegularExpression leftover(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(target.fileName())));
    // The listing's pattern takes any character for those it would read as
    // wildcards; the expression above then matches the name exactly.
    QString pattern = target.fileName();
    for (QChar& c : pattern) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('[') ||
            c == QLatin1Char(']') || c == QLatin1Char('\\'))
            c = QLatin1Char('?');
    }
    const QStringList candidates = folder.entryList({pattern + QStringLiteral(".??????")},
                                                    QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : candidates) {
        const QFileInfo file(folder.filePath(name));
        if (leftover.match(name).hasMatch() && !file.isSymLink() &&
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
