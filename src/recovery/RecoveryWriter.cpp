/*
 * Writes the document's unsaved state to a recovery file named per session, once changes settle.
 * Change signals only note the time and start a single-shot timer. timeout starts the timer again
 * until the quiet delay since the last change or the longest delay since the first unwritten
 * change has passed, and then calls writeNow. The lock beside the file is taken at the first write
 * and held until remove, which deletes both, so RecoveryFolder::orphans passes the file over while
 * this editor runs. A return to the unmodified state, or a null document, removes the file.
 */
#include "recovery/RecoveryWriter.h"

#include "document/FontDocument.h"
#include "recovery/RecoveryFile.h"
#include "recovery/RecoveryFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>

#include <algorithm>

RecoveryWriter::RecoveryWriter(const QString& folder, QObject* parent)
    : QObject(parent), folder(folder)
{
    // Named per session: several editors at once never share a file.
    const QString session = QStringLiteral("%1-%2")
                                .arg(QCoreApplication::applicationPid())
                                .arg(QRandomGenerator::global()->generate(), 8, 16,
                                     QLatin1Char('0'));
    path = QDir(folder).filePath(QStringLiteral("session-") + session + RecoveryFile::suffix());
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &RecoveryWriter::timeout);
}

RecoveryWriter::~RecoveryWriter()
{
    remove();
}

void RecoveryWriter::setDelays(int quiet, int longest)
{
    quietMs = quiet;
    // longest is never below quiet; for example, setDelays(3000, 1000) waits 3000 ms for both.
    longestMs = std::max(quiet, longest);
}

void RecoveryWriter::setDocument(FontDocument* newDocument)
{
    // Without this, signals from the old document would go on starting writes for the new one.
    if (document)
        disconnect(document, nullptr, this, nullptr);
    document = newDocument;
    pending = false;
    timer.stop();
    if (!document) {
        remove();
        return;
    }
    connect(document, &FontDocument::glyphChanged, this, &RecoveryWriter::changed);
    connect(document, &FontDocument::nameChanged, this, &RecoveryWriter::changed);
    connect(document, &FontDocument::filePathChanged, this, &RecoveryWriter::changed);
    connect(document, &FontDocument::modificationChanged, this,
            &RecoveryWriter::modificationChanged);
    // A document that is already modified gets written after the quiet delay without waiting for
    // another change; an unmodified one removes any earlier file.
    modificationChanged(document->isModified());
}

void RecoveryWriter::changed()
{
    // Called for every pixel of a stroke: only the time is noted here.
    sinceLastChange.start();
    // Only the first change of a run starts the timer and sinceFirstChange; later changes move
    // only sinceLastChange, which timeout reads.
    if (!pending) {
        pending = true;
        sinceFirstChange.start();
        timer.start(quietMs);
    }
}

void RecoveryWriter::modificationChanged(bool modified)
{
    if (modified) {
        changed();
    } else {
        pending = false;
        timer.stop();
        remove();
    }
}

void RecoveryWriter::timeout()
{
    if (!pending)
        return;
    const qint64 quiet = sinceLastChange.elapsed();
    const qint64 waited = sinceFirstChange.elapsed();
    // With 1500 and 10000, a timeout at 1500 ms whose last change was 400 ms ago starts the timer
    // again for min(1100, 8500) = 1100 ms.
    if (quiet < quietMs && waited < longestMs) {
        timer.start(int(std::min<qint64>(quietMs - quiet, longestMs - waited)));
        return;
    }
    writeNow();
}

bool RecoveryWriter::writeNow()
{
    pending = false;
    timer.stop();
    if (!document || !document->isModified() || !document->font())
        return false;
    // The lock is taken once and kept across writes; with a stale time of 0, only a process that
    // is gone frees it. If the lock is held elsewhere, nothing is written until the next change
    // tries again.
    if (!lock) {
        if (!QDir().mkpath(folder))
            return false;
        lock = std::make_unique<QLockFile>(RecoveryFolder::lockPath(path));
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            lock.reset();
            return false;
        }
    }
    RecoveryFile::Content content;
    content.font = document->font();
    content.filePath = document->filePath();
    content.namedAfterFile = document->isNamedAfterFile();
    content.written = QDateTime::currentDateTime();
    QString error;
    if (!RecoveryFile::write(path, content, &error)) {
        // Once: the editor goes on, and tries again at the next change.
        if (!warned)
            qWarning("Could not write the recovery file %s: %s", qPrintable(path),
                     qPrintable(error));
        warned = true;
        return false;
    }
    emit written(path);
    return true;
}

void RecoveryWriter::remove()
{
    // writeNow takes the lock before any write, so without the lock this writer has no file to
    // delete. The file goes before the unlock, so no folder scan finds it beside a free lock.
    if (!lock)
        return;
    QFile::remove(path);
    lock->unlock();
    lock.reset();
}
