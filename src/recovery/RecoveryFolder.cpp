#include "recovery/RecoveryFolder.h"

#include "recovery/RecoveryFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <utility>

RecoveryFolder::Orphan::Orphan(QString path, std::unique_ptr<QLockFile> lock)
    : file(std::move(path)), lock(std::move(lock))
{ }

RecoveryFolder::Orphan::Orphan(Orphan&&) noexcept = default;
RecoveryFolder::Orphan& RecoveryFolder::Orphan::operator=(Orphan&&) noexcept = default;
RecoveryFolder::Orphan::~Orphan() = default;

void RecoveryFolder::Orphan::discard()
{
    if (file.isEmpty())
        return;
    QFile::remove(file);
    // Unlocking removes the lock file.
    if (lock)
        lock->unlock();
    file.clear();
}

QString RecoveryFolder::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/Pixaro/recovery");
}

QString RecoveryFolder::lockPath(const QString& recoveryFile)
{
    QString path = recoveryFile;
    if (path.endsWith(RecoveryFile::suffix()))
        path.chop(RecoveryFile::suffix().size());
    return path + QStringLiteral(".lock");
}

std::vector<RecoveryFolder::Orphan> RecoveryFolder::orphans(const QString& folder)
{
    std::vector<Orphan> found;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QLatin1Char('*') + RecoveryFile::suffix()}, QDir::Files,
                                   QDir::Time);
    for (const QFileInfo& file : files) {
        auto lock = std::make_unique<QLockFile>(lockPath(file.absoluteFilePath()));
        // Only a gone editor frees its lock, however long ago it took it.
        lock->setStaleLockTime(0);
        if (!lock->tryLock(0)) {
            // A lock naming this very process belongs to an editor that was
            // here before it (process ids start over, in a container for one):
            // this editor's own session has another name.
            qint64 pid = 0;
            QString host, application;
            if (lock->error() != QLockFile::LockFailedError || !lock->getLockInfo(&pid, &host, &application) ||
                pid != QCoreApplication::applicationPid() || !lock->removeStaleLockFile() ||
                !lock->tryLock(0))
                continue;
        }
        found.emplace_back(file.absoluteFilePath(), std::move(lock));
    }
    return found;
}
