#include "common/kxsettings.h"

#include "common/pendingwrites.h"
#include "common/utilities_paths.h"
#include "common/utilities_settingsfile.h"
#include "common/utilities_safewrite.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// As the settings reader takes keys: no slash at either end, none doubled.
QString normalizedKey(const QString &key)
{
    if (!key.startsWith(QLatin1Char('/')) && !key.endsWith(QLatin1Char('/')) && !key.contains(QLatin1String("//")))
        return key;
    return key.split(QLatin1Char('/'), Qt::SkipEmptyParts).join(QLatin1Char('/'));
}

QString groupPrefix(const QString &group)
{
    const QString normal = normalizedKey(group);
    return normal.isEmpty() ? QString() : normal + QLatin1Char('/');
}

// Where the scratch files go: the user's private runtime folder (in memory, so its flush costs
// nothing), else a private folder of this process made fresh in the temporary folder. Never
// beside the settings: the settings reader writes its scratch file, its own temporary file and
// its lock there by name, and would follow a link planted in the application data.
QString scratchFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return runtime;
    static const QTemporaryDir own(QDir::tempPath() + QStringLiteral("/kexora-settings-XXXXXX"));
    return own.isValid() ? own.path() : QString();
}

// A private scratch file of a name never used before: the settings reader keeps what it read of
// a file by its name and trusts it while size and time of change look the same, so only a new name
// makes it read (or write) exactly the bytes given.
QString scratchPath(const QString &path)
{
    static QAtomicInteger<quint64> counter;
    const QString folder = scratchFolder();
    if (folder.isEmpty())
        return QString();
    return folder
           + QStringLiteral("/%1.new-%2-%3")
                 .arg(QFileInfo(path).fileName())
                 .arg(QCoreApplication::applicationPid())
                 .arg(counter.fetchAndAddRelaxed(1));
}

void removeScratch(const QString &scratch)
{
    QFile::remove(scratch);
    QFile::remove(scratch + QStringLiteral(".lock"));
}

// The values in the settings reader's own format, so the file reads as it always did. The reader
// writes only to a file: it writes a scratch file, which is read back and removed.
bool serialize(const QString &path, const QMap<QString, QVariant> &values, QByteArray *bytes)
{
    const QString scratch = scratchPath(path);
    // The settings hold secrets: the scratch file is its owner's before anything goes in.
    if (!Utilities::preparePrivateFile(scratch))
        return false;
    bool ok = false;
    {
        QSettings out(scratch, QSettings::IniFormat);
        out.clear();
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            out.setValue(it.key(), it.value());
        out.sync();
        ok = out.status() == QSettings::NoError;
    }
    QFile file(scratch);
    if (ok && file.open(QIODevice::ReadOnly)) {
        *bytes = file.readAll();
        file.close();
    } else {
        ok = false;
    }
    removeScratch(scratch);
    return ok;
}

} // namespace

QMap<QString, QVariant> KXSettings::readFile(const QString &path, bool *clean)
{
    QMap<QString, QVariant> values;
    if (clean)
        *clean = false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return values;
    const QByteArray bytes = file.readAll();
    file.close();
    const QString scratch = scratchPath(path);
    QFile copy(scratch);
    // The settings hold secrets: the scratch file is its owner's before anything goes in.
    if (!Utilities::preparePrivateFile(scratch) || !copy.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || copy.write(bytes) != bytes.size()) {
        removeScratch(scratch);
        return values;
    }
    copy.close();
    {
        const QSettings reader(scratch, QSettings::IniFormat);
        const QStringList keys = reader.allKeys();
        for (const QString &key : keys)
            values.insert(key, reader.value(key));
        if (clean)
            *clean = reader.status() == QSettings::NoError;
    }
    removeScratch(scratch);
    return values;
}

KXSettings::Changes &KXSettings::Changes::set(const QString &key, const QVariant &value)
{
    m_steps.append({normalizedKey(key), value, false});
    return *this;
}

KXSettings::Changes &KXSettings::Changes::remove(const QString &key)
{
    m_steps.append({normalizedKey(key), QVariant(), true});
    return *this;
}

KXSettings &KXSettings::instance()
{
    static KXSettings settings;
    return settings;
}

KXSettings::KXSettings()
    : m_followsProgram(true)
{
}

KXSettings &KXSettings::file(const QString &path)
{
    static QMutex mutex;
    static QHash<QString, KXSettings *> files;
    const QString key = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QMutexLocker locker(&mutex);
    KXSettings *&settings = files[key];
    // Kept for the life of the program, like the settings file's own copy.
    if (!settings)
        settings = new KXSettings(key);
    return *settings;
}

KXSettings::KXSettings(const QString &path)
    : m_followsProgram(false)
    , m_fixedPath(path)
{
}

QString KXSettings::currentPath() const
{
    return m_followsProgram ? Utilities::getKexoraConfigFilePath() : m_fixedPath;
}

QString KXSettings::path() const
{
    return currentPath();
}

bool KXSettings::isCurrentLocked(const QString &path, const FileStamp &stamp) const
{
    if (!m_loaded || m_path != path || m_stamp != stamp)
        return false;
    // A file this object replaced last has a new inode of its own: nobody else changed it. Any
    // other file is trusted once its change lies well before the read.
    return stamp == m_ownStamp || stamp.settledBefore(m_readNs);
}

void KXSettings::refreshLocked(const QString &path) const
{
    const qint64 now = FileStamp::nowNs();
    const FileStamp stamp = FileStamp::of(path);
    if (isCurrentLocked(path, stamp))
        return;
    m_values = stamp.exists ? readFile(path) : QMap<QString, QVariant>();
    ++m_parses;
    m_loaded = true;
    m_path = path;
    m_stamp = stamp;
    m_readNs = now;
}

template <typename Read>
auto KXSettings::readCurrent(Read read) const
{
    const QString path = currentPath();
    const FileStamp stamp = FileStamp::of(path);
    {
        QReadLocker lock(&m_lock);
        if (isCurrentLocked(path, stamp))
            return read(m_values);
    }
    QWriteLocker lock(&m_lock);
    refreshLocked(path);
    return read(m_values);
}

namespace {

// The names one level below `prefix`: its keys, or its groups.
QStringList namesBelow(const QMap<QString, QVariant> &values, const QString &prefix, bool groups)
{
    QStringList names;
    for (auto it = values.lowerBound(prefix); it != values.constEnd() && it.key().startsWith(prefix); ++it) {
        const QStringView rest = QStringView(it.key()).mid(prefix.size());
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (!groups && slash < 0) {
            names.append(rest.toString());
        } else if (groups && slash >= 0) {
            const QString name = rest.left(slash).toString();
            if (names.isEmpty() || names.constLast() != name)
                names.append(name);
        }
    }
    if (groups)
        names.removeDuplicates();
    return names;
}

} // namespace

QVariant KXSettings::value(const QString &key, const QVariant &defaultValue) const
{
    const QString normal = normalizedKey(key);
    return readCurrent([&](const QMap<QString, QVariant> &values) { return values.value(normal, defaultValue); });
}

QVariant KXSettings::heldValue(const QString &key, const QVariant &defaultValue) const
{
    const QString normal = normalizedKey(key);
    const QString path = currentPath();
    {
        QReadLocker lock(&m_lock);
        if (m_loaded && m_watch && m_watchedPath == path && m_path == path && !m_watch->changed())
            return m_values.value(normal, defaultValue);
    }
    QWriteLocker lock(&m_lock);
    refreshHeldLocked(path);
    return m_values.value(normal, defaultValue);
}

void KXSettings::refreshHeldLocked(const QString &path) const
{
    if (!m_watch || m_watchedPath != path || m_watch->changed()) {
        // The watch goes first: a change made while the file is looked at is told by it.
        m_watch = std::make_unique<FileWatch>(path);
        m_watchedPath = path;
    }
    refreshLocked(path);
}

quint64 KXSettings::heldGeneration() const
{
    const QString path = currentPath();
    // The watch's note of a change comes from its own thread, a moment after the change: the
    // file's stamp tells a change made just before.
    const FileStamp stamp = FileStamp::of(path);
    {
        QReadLocker lock(&m_lock);
        if (m_loaded && m_watch && m_watchedPath == path && m_path == path && m_stamp == stamp && !m_watch->changed())
            return m_parses + m_writes;
    }
    QWriteLocker lock(&m_lock);
    refreshHeldLocked(path);
    // A file found at another place is another generation, even when it parsed as the last one did.
    return m_parses + m_writes;
}

bool KXSettings::contains(const QString &key) const
{
    const QString normal = normalizedKey(key);
    return readCurrent([&](const QMap<QString, QVariant> &values) { return values.contains(normal); });
}

QStringList KXSettings::childKeys(const QString &group) const
{
    const QString prefix = groupPrefix(group);
    return readCurrent([&](const QMap<QString, QVariant> &values) { return namesBelow(values, prefix, false); });
}

QStringList KXSettings::childGroups(const QString &group) const
{
    const QString prefix = groupPrefix(group);
    return readCurrent([&](const QMap<QString, QVariant> &values) { return namesBelow(values, prefix, true); });
}

QStringList KXSettings::allKeys() const
{
    return readCurrent([](const QMap<QString, QVariant> &values) { return values.keys(); });
}

KXSettings::Group::Group(KXSettings &settings, const QString &name)
    : m_settings(settings)
    , m_prefix(groupPrefix(name))
{
}

KXSettings::Group::~Group()
{
    m_settings.apply(m_changes);
}

QVariant KXSettings::Group::value(const QString &key, const QVariant &defaultValue) const
{
    const QString full = normalizedKey(m_prefix + key);
    // The latest change made here of the key, or of a group that holds it, wins.
    for (auto step = m_changes.m_steps.crbegin(); step != m_changes.m_steps.crend(); ++step) {
        if (step->key == full)
            return step->removes ? defaultValue : step->value;
        if (step->removes && (step->key.isEmpty() || full.startsWith(step->key + QLatin1Char('/'))))
            return defaultValue;
    }
    return m_settings.value(full, defaultValue);
}

void KXSettings::Group::setValue(const QString &key, const QVariant &value)
{
    m_changes.set(m_prefix + key, value);
}

void KXSettings::Group::remove(const QString &key)
{
    m_changes.remove(m_prefix + key);
}

QStringList KXSettings::Group::allKeys() const
{
    QStringList keys;
    const QStringList all = m_settings.allKeys();
    for (const QString &key : all) {
        if (key.startsWith(m_prefix))
            keys.append(key.mid(m_prefix.size()));
    }
    return keys;
}

bool KXSettings::setValue(const QString &key, const QVariant &value)
{
    return apply(Changes().set(key, value));
}

bool KXSettings::remove(const QString &key)
{
    return apply(Changes().remove(key));
}

bool KXSettings::apply(const Changes &changes)
{
    if (changes.isEmpty())
        return true;
    const QString path = currentPath();
    // One write at a time, in the order of the changes. The readers' lock is not held while the
    // file is written: whoever hears of a failed write may read the settings.
    QMutexLocker writing(&m_writeMutex);
    QString target;
    QByteArray bytes;
    {
        QWriteLocker write(&m_lock);
        // A change another process made meanwhile is kept, not written over.
        refreshLocked(path);
        QMap<QString, QVariant> values = m_values;
        for (const Changes::Step &step : changes.m_steps) {
            if (!step.removes) {
                values.insert(step.key, step.value);
                continue;
            }
            if (step.key.isEmpty()) {
                values.clear();
                continue;
            }
            values.remove(step.key);
            const QString below = step.key + QLatin1Char('/');
            auto it = values.lowerBound(below);
            while (it != values.end() && it.key().startsWith(below))
                it = values.erase(it);
        }
        m_values = values;
        ++m_writes;
        target = m_path;
        if (!serialize(target, values, &bytes)) {
            qWarning().noquote() << "The settings could not be put in the settings file's form for" << target;
            return false;
        }
    }
    return writeFile(target, bytes);
}

bool KXSettings::writeFile(const QString &path, const QByteArray &bytes)
{
    KXPendingWrites &pending = KXPendingWrites::instance();
    // The folder goes with a cleared data folder; the settings reader made it too.
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        Utilities::makeFoldersSafely(QFileInfo(folder).absolutePath());
        pending.makeFolder(folder);
    }
    // A write that fails waits with the other unsaved changes and is told like them.
    const KXPendingWrites::Result result = pending.write(path, bytes);
    if (result.kept != KXPendingWrites::Kept::Written) {
        qWarning().noquote() << "The settings could not be saved to" << path
                             << (result.outcome.reason.isEmpty() ? QString()
                                                                 : QStringLiteral("(%1)").arg(result.outcome.reason));
        // The values wait to be written: until the file changes again they are what the settings
        // hold, not the older file a new read would bring back (the next write then carries them).
        QWriteLocker write(&m_lock);
        if (m_path == path) {
            m_stamp = FileStamp::of(path);
            m_ownStamp = m_stamp;
        }
        return false;
    }
    QWriteLocker write(&m_lock);
    if (m_path == path) {
        m_stamp = FileStamp::of(path);
        m_ownStamp = m_stamp;
        m_readNs = FileStamp::nowNs();
    }
    return true;
}

quint64 KXSettings::parseCount() const
{
    QReadLocker read(&m_lock);
    return m_parses;
}
