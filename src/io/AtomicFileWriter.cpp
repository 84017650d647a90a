#include "io/AtomicFileWriter.h"

#include <QByteArray>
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

} // namespace

bool AtomicFileWriter::write(const QString& path, const QByteArray& bytes, QString* errorMessage)
{
    const auto fail = [errorMessage](const QString& message) {
        if (errorMessage)
            *errorMessage = message;
        return false;
    };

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
