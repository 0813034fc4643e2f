#pragma once

#include "common/utilities_safewrite.h"

#include <QByteArray>
#include <QFileDevice>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QImage;

// What the program could not write waits here, in one queue in the order it was changed, until a
// write works again: the newest content of a file, a folder to make, or a piece of work that
// writes (an import). Every change of the user's data goes this way: while anything waits, a new
// change goes in behind it; the next change and every Retry write what waits, first come first.
// "Saved" is said in this one place, and only when nothing waits any more.
class KXPendingWrites : public QObject
{
    Q_OBJECT
public:
    static KXPendingWrites &instance();

    enum class Kept {
        Written, // on disk now
        Waiting, // not on disk yet: it waits, and the user has been told
        Gone,    // its folder was removed: there is nowhere to write it
    };
    struct Result
    {
        Kept kept = Kept::Gone;
        Utilities::WriteOutcome outcome;
        // Written, or waiting to be: the change is not lost.
        bool isKept() const { return kept != Kept::Gone; }
    };

    static constexpr QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions ownerFolder = ownerFile | QFileDevice::ExeOwner;

    // The whole file, written now when nothing waits ahead of it; otherwise, or when the write
    // fails, it waits (its newest content only, at the place of its latest change).
    Result write(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions = ownerFile);
    // A picture, encoded as its name says (or in the format given), and a copy of a file, each
    // written as write(); nothing is kept of a picture that does not encode or a source that
    // cannot be read (Gone, with the reason).
    Result writeImage(const QString &path, const QImage &image, const char *format = nullptr, int quality = -1,
                      QFileDevice::Permissions permissions = ownerFile);
    Result writeCopy(const QString &source, const QString &path, QFileDevice::Permissions permissions = ownerFile);
    // One folder; its parent must be there or wait to be made.
    Result makeFolder(const QString &path, QFileDevice::Permissions permissions = ownerFolder);
    // The folder with whichever of its parents are missing, each as makeFolder.
    Result makeFolders(const QString &path, QFileDevice::Permissions permissions = ownerFolder);

    // A piece of work that writes and failed its first run (it runs on its own road, in the
    // background): it waits, named for the user, and runs again, on the main thread, when its
    // turn comes. It ends done (ok), failing again (errno or refused link: it waits on), or given
    // up (any other failure: it told the user why itself).
    using Work = std::function<Utilities::WriteOutcome()>;
    void keepWaiting(const QString &name, const QString &folder, Work work, const Utilities::WriteOutcome &failure);

    // The content waiting for that file, so that readers see the change they made.
    bool waitingContent(const QString &path, QByteArray *bytes) const;
    // Whether the folder waits to be made.
    bool isWaitingFolder(const QString &path) const;
    // A folder was removed: nothing waits to be written into it any more.
    void forget(const QString &folder);

    bool isEmpty() const;
    // What waits, for the user: files and folders relative to the application data, work by name.
    QStringList waitingNames() const;
    // The last failure: its folder and reason.
    Utilities::WriteOutcome lastFailure() const;

    // Writes what waits, in order, up to the first write that still fails (what comes after it
    // waits behind it); true when nothing waits any more. `sayAgain` tells the user
    // again when something still fails (a Retry the user asked for). Work runs on the main thread
    // only; elsewhere the flush is handed to it.
    bool flush(bool sayAgain = false);

public slots:
    void retry() { flush(true); }

signals:
    // A write failed where nothing was waiting (or a retry failed again): the folder and the
    // reason in words.
    void saveFailed(const QString &folder, const QString &reason);
    // Everything that waited is on disk now.
    void allSaved();

private:
    KXPendingWrites();

    struct Entry
    {
        enum Kind { File, Folder, Job };
        quint64 serial = 0;
        Kind kind = File;
        QString path; // the file, the folder, or the folder a job fills
        QByteArray bytes;
        QFileDevice::Permissions permissions;
        QString name; // a job's
        Work work;
        bool tried = false; // it failed once already and said why
    };

    static QString key(const QString &path);
    static bool isMainThread();
    Utilities::WriteOutcome perform(const Entry &entry) const;
    // Under the lock.
    bool coveredLocked(const QString &path, quint64 before) const;
    qsizetype indexLocked(quint64 serial) const;
    // Under the lock: the entry joins the end; true when it is the first one waiting.
    bool appendLocked(Entry entry);
    Result add(Entry entry);
    void tell(const Utilities::WriteOutcome &failure, bool first);
    // Inline: what a change writes ahead of itself, up to the first job.
    bool flushUpTo(bool jobs, bool sayAgain);
    void scheduleFlush();

    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    quint64 m_nextSerial = 1;
    bool m_flushing = false;
    bool m_flushScheduled = false;
    Utilities::WriteOutcome m_lastFailure;
};
