#pragma once

#include <QString>

#include <memory>
#include <vector>

class QLockFile;

// Where the editors keep their recovery files: one per running editor,
// named after its session, beside a lock file that the editor holds while
// it runs. A recovery file whose lock is free was left by an editor that
// crashed or was killed.
class RecoveryFolder
{
public:
    // A recovery file left by an editor that is gone. Its lock is held
    // while this lives, so that no other editor offers it at the same time.
    class Orphan
    {
    public:
        Orphan(QString path, std::unique_ptr<QLockFile> lock);
        Orphan(Orphan&&) noexcept;
        Orphan& operator=(Orphan&&) noexcept;
        ~Orphan();

        QString path() const { return file; }
        // Removes the recovery file and its lock: its changes are restored
        // elsewhere, or dropped.
        void discard();

    private:
        QString file;
        std::unique_ptr<QLockFile> lock;
    };

    // The recovery folder in the user's data folder
    // (~/.local/share/Pixaro/recovery).
    static QString defaultPath();

    // The lock file that goes with a recovery file.
    static QString lockPath(const QString& recoveryFile);

    // The recovery files in the folder whose editors are gone, the most
    // recently written first.
    static std::vector<Orphan> orphans(const QString& folder);
};
