#include "common/utilities_settingsfile.h"

#include "common/kxsettings.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

namespace Utilities {

namespace {

constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// Whether the settings reader takes the file without a fault. An empty file reads cleanly.
bool readsCleanly(const QString &path)
{
    bool clean = false;
    KXSettings::readFile(path, &clean);
    return clean;
}

bool holdsSomething(const QString &path)
{
    return QFileInfo(path).size() > 0;
}

bool copyPrivately(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    return writeFileAtomically(target, in.readAll(), ownerOnly);
}

// The settings file's path without making the file: a missing file is a fresh start (or one
// the user cleared on purpose), never one to restore.
QString settingsFilePath()
{
    return getKexoraConfigPath() + QStringLiteral("/KexoraConfig.plist");
}

} // namespace

QString getKexoraConfigGoodCopyPath()
{
    return settingsFilePath() + QStringLiteral(".good");
}

bool preparePrivateFile(const QString &path)
{
    if (QFileInfo::exists(path))
        return mayWriteAt(path) && QFile::setPermissions(path, ownerOnly);
    if (!Utilities::makeFoldersSafely(QFileInfo(path).absolutePath()).ok)
        return false;
    // Made in its checked folder, never through a link that leads out of the data.
    const int fd = openFileSafely(path, O_WRONLY | O_CREAT, ownerOnly, nullptr);
    if (fd < 0)
        return false;
    ::close(fd);
    // A file that was there already (made meanwhile) is narrowed too.
    return QFile::setPermissions(path, ownerOnly);
}

SettingsFileCheck checkKexoraConfigFile()
{
    const QString path = settingsFilePath();
    const QString good = getKexoraConfigGoodCopyPath();
    if (!QFileInfo::exists(path)) {
        // Made now, so that the settings reader, which keeps a file's mode, never makes it
        // readable by others.
        preparePrivateFile(path);
        return SettingsFileCheck::Clean;
    }
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            qWarning() << "The settings file cannot be read and is left as it is:" << path;
            return SettingsFileCheck::Unreadable;
        }
    }
    const bool goodCopyUsable = QFileInfo::exists(good) && holdsSomething(good) && readsCleanly(good);
    // Emptied: a settings file that ever held a value is never written empty, and the first
    // start writes into the file it made at once.
    const bool damaged = !readsCleanly(path) || !holdsSomething(path);
    if (!damaged) {
        // Files of older versions were made readable by everyone (never one a link leads out to).
        preparePrivateFile(path);
        return SettingsFileCheck::Clean;
    }

    const QString kept = keepDamagedBeside(path);
    if (kept.isEmpty()) {
        qWarning() << "The damaged settings file could not be set aside:" << path;
        return SettingsFileCheck::Unreadable;
    }
    preparePrivateFile(kept);
    if (goodCopyUsable && copyPrivately(good, path)) {
        qWarning() << "The settings file was damaged; restored from the last good copy. The damaged file is kept as"
                   << kept;
        return SettingsFileCheck::Restored;
    }
    qWarning()
        << "The settings file was damaged and no good copy exists; starting with defaults. The damaged file is kept as"
        << kept;
    preparePrivateFile(path);
    return SettingsFileCheck::Reset;
}

bool keepKexoraConfigFileAsGood()
{
    const QString path = settingsFilePath();
    if (!QFileInfo::exists(path) || !holdsSomething(path) || !readsCleanly(path))
        return false;
    return copyPrivately(path, getKexoraConfigGoodCopyPath());
}

} // namespace Utilities

KXNativeSettings::KXNativeSettings()
{
    Utilities::preparePrivateFile(fileName());
}

KXSettingsFileKeeper::KXSettingsFileKeeper(QObject *parent)
    : QObject(parent)
{
    m_settle = new QTimer(this);
    m_settle->setSingleShot(true);
    m_settle->setInterval(settleMs);
    connect(m_settle, &QTimer::timeout, this, &KXSettingsFileKeeper::keep);
    // The folder, not the file: each save puts a new file in place of the old one.
    m_watcher = new QFileSystemWatcher(this);
    m_watcher->addPath(Utilities::getKexoraConfigPath());
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &KXSettingsFileKeeper::onChanged);
    keep();
}

void KXSettingsFileKeeper::onChanged()
{
    // The folder holds other files too (the cache database and its journal): only a change of
    // the settings file itself counts.
    const QFileInfo file(Utilities::getKexoraConfigPath() + QStringLiteral("/KexoraConfig.plist"));
    if (file.lastModified() == m_lastKept && file.size() == m_lastSize)
        return;
    m_settle->start();
}

void KXSettingsFileKeeper::keep()
{
    const QFileInfo file(Utilities::getKexoraConfigPath() + QStringLiteral("/KexoraConfig.plist"));
    m_lastKept = file.lastModified();
    m_lastSize = file.size();
    if (Utilities::keepKexoraConfigFileAsGood())
        emit kept();
}
