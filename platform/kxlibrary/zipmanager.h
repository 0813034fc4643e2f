#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// Packs folders into zip archives and unpacks zip, 7z and tar archives, in the background.
//
// Every call returns at once; the work runs on the object's own worker thread, one job after
// another in the order of the calls, and ends with exactly one finish or error signal per job.
// The signals are emitted on the thread the object lives in (queued from the worker), so their
// handlers may delete the object (deleteLater is the safe way). An object destroyed while it
// works stops its worker, removes what the running job had written, and emits nothing more.
//
// Unpacking never writes outside the target folder: entries are extracted one by one into a
// fresh private folder beside the target (inside it when the target exists and its parent takes
// nothing new); absolute names, "..", links and special files are refused, and the total size,
// the number of entries and the compression ratio are capped, from the archive's directory
// before anything is written and again while writing. Only a complete, clean extraction is put
// in place; a refusal or an error leaves the target as it was and removes the private folder.
class ZipManager : public QObject
{
    Q_OBJECT
public:
    enum ZipLibraryType {
        PackLibrary = 0,
        UnPackLibrary = 1,
    };
    Q_ENUM(ZipLibraryType)

    // Generous caps against archive bombs.
    static constexpr qint64 DefaultMaxUnpackedBytes = qint64(4) << 30;
    static constexpr qint64 DefaultMaxEntries = 100000;

    explicit ZipManager(ZipLibraryType type, QObject *parent = nullptr);
    ~ZipManager() override;

    ZipLibraryType libraryType() const { return m_type; }

    // Callers name the archive library they would load; this one needs none, so the path is
    // only kept.
    void set7zipLibraryFilePath(const QString &path) { m_libraryPath = path; }
    QString libraryFilePath() const { return m_libraryPath; }

    // Unpacks the archive into targetFolder (created when missing). Names without the UTF-8 flag
    // are read in fileNameEncoding ("utf-8" when empty). An empty password means none. With
    // removeArchiveWhenDone the archive file is removed once the job has finished or failed.
    //
    // The whole content must be new to the target or merge into it cleanly: existing folders
    // are merged into, existing files are replaced, anything else in the way (a file where the
    // archive has a folder, a link) fails the job before anything is moved.
    //
    // Ends with unPackageFinish(targetFolder as passed, the target folder's own name, that is its
    // name relative to its parent), preceded by unPackageItems(targetFolder as passed, the
    // top-level names the archive put into it); or with unPackageError(archive path, targetFolder
    // as passed, message, errno of a failed write).
    void unPackage(const QString &archivePath, const QString &targetFolder, const QByteArray &fileNameEncoding,
                   const QString &password, bool removeArchiveWhenDone);

    // Packs the content of sourceFolder (its files and folders, not the folder itself) into a
    // zip archive at archivePath, replacing a file there only once the new archive is complete.
    // recursive false packs the top-level files only. A non-empty password encrypts the entries
    // (AES-256). The last argument is accepted for callers that pass it and has no effect.
    // Links inside the folder are not followed; they are left out and named in packageInfo.
    // Ends with packageFinish(archivePath) or packageError(message).
    void package(const QString &archivePath, const QString &sourceFolder, bool recursive, const QString &password,
                 int options);

    // One job on the calling thread, with the default caps, for small folders and archives
    // where waiting for the worker would take an event loop (an action package made inside a
    // mouse handler). True when done; otherwise *message says why and nothing is left behind.
    static bool packNow(const QString &archivePath, const QString &sourceFolder, QString *message = nullptr);
    // *errorNumber (when given) is the errno of a write that failed, 0 when the archive was at fault.
    static bool unpackNow(const QString &archivePath, const QString &targetFolder, QString *message = nullptr,
                          int *errorNumber = nullptr);

    // Caps for the jobs started after the call. A ratio of 0 leaves the ratio uncapped; it is
    // applied only to archives that unpack to more than ratioFloorBytes.
    void setUnpackLimits(qint64 maxTotalBytes, qint64 maxEntries, double maxRatio = 0);
    // A failed unpack is logged here unless the caller logs its own refusal of the archive
    // (then a failure is logged once, by the caller). For the jobs started after the call.
    void setFailureLoggedByCaller(bool byCaller) { m_failureLoggedByCaller = byCaller; }
    static constexpr qint64 ratioFloorBytes = qint64(16) << 20;

    // What an archive's directory says it holds, read without unpacking anything: its size on
    // disk, the total size of its files once unpacked and the number of entries. `read` is
    // false (with the reason) for an archive that cannot be read.
    struct Inventory
    {
        bool read = false;
        QString error;
        qint64 archiveBytes = 0;
        qint64 unpackedBytes = 0;
        qint64 entries = 0;
        // The first component of every entry name, in the order the archive lists them.
        QStringList topLevelNames;
        double ratio() const { return archiveBytes > 0 ? double(unpackedBytes) / double(archiveBytes) : 0.0; }
    };
    static Inventory inventory(const QString &archivePath);
    // The content of the file entry `entryName` ("folder/manifest.json"), read without unpacking
    // anything else; empty, with *error saying why, when the archive cannot be read, holds no
    // such file or the file is larger than maxBytes.
    static QByteArray readFile(const QString &archivePath, const QString &entryName, qint64 maxBytes,
                               QString *error = nullptr);

signals:
    // Throttled: the entry being written and the share of the archive read so far, in percent.
    void unPackageProgress(const QString &entryName, const QString &percent);
    // errorNumber: the errno of a write that failed (no space left, read-only), so that the
    // caller can keep what could not be written; 0 when the archive itself was at fault.
    void unPackageError(const QString &archivePath, const QString &targetFolder, const QString &message,
                        int errorNumber);
    void unPackageItems(const QString &targetFolder, const QStringList &topLevelItems);
    void unPackageFinish(const QString &targetFolder, const QString &unpackedFolderName);

    // Throttled: the entry being packed and the share of entries done, in percent.
    void packageProgress(const QString &entryName, const QString &percent);
    void packageInfo(const QString &message);
    void packageFinish(const QString &archivePath);
    void packageError(const QString &message);

private:
    struct Worker;

    ZipLibraryType m_type;
    QString m_libraryPath;
    qint64 m_maxUnpackedBytes = DefaultMaxUnpackedBytes;
    qint64 m_maxEntries = DefaultMaxEntries;
    double m_maxRatio = 0;
    bool m_failureLoggedByCaller = false;
    std::unique_ptr<Worker> m_worker;
};
