#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class FontDocument;
class QLockFile;

// Keeps the open document's unsaved changes in a recovery file of this
// editor's own, so that a crash or a kill loses none of them. The file is
// written shortly after the changes stop (and at the latest a few seconds
// into a long run of them), never for each pixel: a change only notes the
// time. It is removed once nothing is unsaved (saved, undone to the saved
// state, dropped) and when the editor ends normally.
class RecoveryWriter : public QObject
{
    Q_OBJECT

public:
    // Quiet time after the last change, and the longest wait after the
    // first unwritten one, in milliseconds.
    static constexpr int DefaultQuietMs = 1500;
    static constexpr int DefaultLongestMs = 10000;

    explicit RecoveryWriter(const QString& folder, QObject* parent = nullptr);
    ~RecoveryWriter() override;

    // The document whose changes are kept; null for none.
    void setDocument(FontDocument* document);
    void setDelays(int quietMs, int longestMs);

    // This editor's recovery file, whether written yet or not.
    QString filePath() const { return path; }

    // Writes the unsaved state now; false when there is none or the write failed.
    bool writeNow();
    // Removes this editor's recovery file.
    void remove();

signals:
    void written(const QString& path);

private:
    void changed();
    void modificationChanged(bool modified);
    void timeout();

    QString folder;
    QString path;
    std::unique_ptr<QLockFile> lock;
    QPointer<FontDocument> document;
    QTimer timer;
    QElapsedTimer sinceLastChange;
    QElapsedTimer sinceFirstChange;
    bool pending = false;
    int quietMs = DefaultQuietMs;
    int longestMs = DefaultLongestMs;
    bool warned = false;
};
