#pragma once

#include <QDateTime>
#include <QObject>
#include <QSettings>
#include <QString>

class QFileSystemWatcher;
class QTimer;

// The health of the settings file. It is checked once at every start, before anything else
// reads or writes it: a file the settings reader cannot take (overwritten, or emptied) is kept
// beside it as "<file>.broken-<time>" and replaced by the last copy that a complete start read
// cleanly, "<file>.good". The settings file holds secrets (the network keypad's password), so it
// and its copies are its owner's only.
namespace Utilities {

enum class SettingsFileCheck {
    Clean,      // read without fault (or not there yet)
    Restored,   // damaged; the last good copy took its place
    Reset,      // damaged and no good copy: the start goes on with defaults
    Unreadable, // cannot be opened; left as it is
};

// A missing file is made, empty and private.
SettingsFileCheck checkKexoraConfigFile();
// Keeps the settings file as the last good copy; nothing is kept of a file that does not read
// cleanly. False when nothing was kept.
bool keepKexoraConfigFileAsGood();
QString getKexoraConfigGoodCopyPath();

// Prepares a file that will hold secrets: made (with its folder) readable and writable by its
// owner only before anything is written into it; an existing file is narrowed to its owner.
// Writers that replace the file whole (settings, QSaveFile) keep that mode.
bool preparePrivateFile(const QString &path);

} // namespace Utilities

// The platform's native settings store, placed by the organisation and application names
// (~/.config/Brenwick/Kexora.conf): the usage-report answer and the installation's ids. They are
// the user's own, so the file is its owner's alone before anything is written into it, and a
// file an older version left readable by others is narrowed.
class KXNativeSettings : public QSettings
{
public:
    KXNativeSettings();
};

// Keeps the last good copy of the settings file current while the program runs: after every
// complete save of the file (the settings writer replaces it whole) the new file becomes the
// good copy, once it reads cleanly; a file that does not is left alone and the copy stays.
class KXSettingsFileKeeper : public QObject
{
    Q_OBJECT
public:
    // Keeps a copy at once and then follows the file.
    explicit KXSettingsFileKeeper(QObject *parent = nullptr);

    // How long the file must be quiet after a change before it is copied: a save comes in steps.
    static constexpr int settleMs = 300;

signals:
    // A new good copy was kept.
    void kept();

private:
    void onChanged();
    void keep();

    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_settle = nullptr;
    QDateTime m_lastKept;
    qint64 m_lastSize = -1;
};
