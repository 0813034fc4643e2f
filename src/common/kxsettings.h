#pragma once

#include <QList>
#include <QMap>
#include <QReadWriteLock>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "common/filestamp.h"
#include "common/filewatch.h"

#include <memory>

// The program's settings, read from the settings file once and kept. Every thread reads the same
// copy; a read costs a look at the file's stamp and a lookup, and the file is parsed again only
// when it changed on disk (another process, a test, a removed file). Values read for every key
// picture are held reads, which trust a watch of the file instead of its stamp. A write changes the kept copy and
// replaces the whole file in one step, so a crash in the middle leaves the old file. Keys are "Group/key" as the
// settings file has them; the file stays in the settings reader's INI format, which older files share.
class KXSettings
{
public:
    // The settings file of the program; it follows the file's place if that changes.
    static KXSettings &instance();
    // Settings kept in another file of the same format.
    explicit KXSettings(const QString &path);
    // The one kept copy of such a file, for the program's small stores beside the settings
    // (marks, slots, plugin data): read once, and written like the settings file.
    static KXSettings &file(const QString &path);

    KXSettings(const KXSettings &) = delete;
    KXSettings &operator=(const KXSettings &) = delete;

    QString path() const;

    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    // A value read for every key picture (the title style, the rotation): taken from the kept
    // copy with no look at the file while a watch of the file says nothing changed. Our own
    // writes show at once; another writer's as soon as the watch tells of it.
    QVariant heldValue(const QString &key, const QVariant &defaultValue = QVariant()) const;
    bool contains(const QString &key) const;
    // The keys and the groups right below `group` ("" is the top), as the settings reader lists them.
    QStringList childKeys(const QString &group) const;
    QStringList childGroups(const QString &group) const;
    QStringList allKeys() const;

    class Group;

    // Several changes that reach the file together, in one write.
    class Changes
    {
    public:
        Changes &set(const QString &key, const QVariant &value);
        // The key and everything below it; "" removes everything.
        Changes &remove(const QString &key);
        bool isEmpty() const { return m_steps.isEmpty(); }

    private:
        friend class KXSettings;
        friend class Group;
        struct Step
        {
            QString key;
            QVariant value;
            bool removes = false;
        };
        QList<Step> m_steps;
    };

    // False when the file could not be written now; the values stay changed, and the write waits
    // with the other unsaved changes until it can be made (KXPendingWrites).
    bool setValue(const QString &key, const QVariant &value);
    bool remove(const QString &key);
    bool apply(const Changes &changes);

    // The keys of one group, named from inside it, changed as one: reads see the changes made
    // through it, and they reach the file together when it goes (one write, as the settings
    // reader made them).
    class Group
    {
    public:
        Group(KXSettings &settings, const QString &name);
        ~Group();
        Group(const Group &) = delete;
        Group &operator=(const Group &) = delete;

        QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
        void setValue(const QString &key, const QVariant &value);
        void remove(const QString &key);
        // Every key stored below the group, at any depth.
        QStringList allKeys() const;

    private:
        KXSettings &m_settings;
        QString m_prefix;
        Changes m_changes;
    };
    Group group(const QString &name) { return Group(*this, name); }
    // Changes of keys anywhere in the file that reach it together.
    Group edit() { return Group(*this, QString()); }

    // The values of a settings file as read now from disk; `clean` tells whether every line read
    // without a fault (an empty file does). Empty when the file cannot be read.
    static QMap<QString, QVariant> readFile(const QString &path, bool *clean = nullptr);

    // How often the file was parsed: a read served from the kept copy does not count.
    quint64 parseCount() const;
    // Moves whenever a held value may have changed: at our own writes, and at another writer's as
    // soon as the watch of the file tells of it. What a reader worked out from held values stays
    // good while this stays the same, so it need not read them again.
    quint64 heldGeneration() const;

private:
    KXSettings();

    QString currentPath() const;
    // Under the write lock: the kept copy matches the file at `path`.
    void refreshLocked(const QString &path) const;
    // The same for held values, with a watch of the file placed first.
    void refreshHeldLocked(const QString &path) const;
    bool isCurrentLocked(const QString &path, const FileStamp &stamp) const;
    // What `read` finds in the kept copy once it matches the file: under the read lock when it
    // already does, else after reading the file again under the write lock.
    template <typename Read>
    auto readCurrent(Read read) const;
    // Writes the whole file, or leaves it waiting with the other unsaved changes.
    bool writeFile(const QString &path, const QByteArray &bytes);

    const bool m_followsProgram;
    const QString m_fixedPath;

    mutable QReadWriteLock m_lock;
    // Orders the writes; a write may be made again on the same thread by whoever hears that
    // the one before it failed.
    QRecursiveMutex m_writeMutex;
    mutable bool m_loaded = false;
    mutable QString m_path;
    mutable FileStamp m_stamp;
    mutable qint64 m_readNs = 0;
    // The stamp the last own write left: a file only this object replaced needs no new read.
    mutable FileStamp m_ownStamp;
    mutable QMap<QString, QVariant> m_values;
    mutable quint64 m_parses = 0;
    mutable quint64 m_writes = 0;
    // Placed before the kept copy is checked against the file for held reads; it stands for
    // the file at m_watchedPath until it tells of a change.
    mutable std::unique_ptr<FileWatch> m_watch;
    mutable QString m_watchedPath;
};
