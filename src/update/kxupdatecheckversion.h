#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

// The firmware check of a keypad and the start of the maker's firmware update tool. The tool
// writes the firmware with administrator rights, so it is started only through pkexec, after
// the user has seen the exact command, and only when the tool cannot have been replaced by
// anyone but the administrator.
class QNetworkReply;

class kxUpdateCheckVersion : public QObject
{
    Q_OBJECT
public:
    // Settings keys: the firmware update service's base address (empty: not configured) and the
    // installed update tool.
    static QString serviceKey() { return QStringLiteral("FirmwareService/BaseUrl"); }
    static QString toolSetting() { return QStringLiteral("FirmwareService/UpdateTool"); }
    static QString defaultTool() { return QStringLiteral("/usr/lib/kexora/UpDateToolV3"); }

    explicit kxUpdateCheckVersion(QObject *parent = nullptr);

    // The document key of the offered version: "Version_HBOE" for a local version of four or
    // more parts whose second part carries "_HBOE", else "Version".
    static QString versionKey(const QString &localVersion);
    // What the firmware document offers for the device, empty when nothing newer is offered.
    static QString offeredVersion(const QByteArray &document, const QString &devName, const QString &localVersion);

    // Why the tool may not be run with administrator rights; empty when it may: it must be a
    // regular file owned by root that neither it nor its folder lets anyone else change.
    static QString toolRefusal(const QString &toolPath);
    // The program and arguments of the elevated start.
    static QStringList upgradeCommand(const QString &toolPath, const QString &devName);

    // Fetches the firmware document in the background and tells the user what it says: the
    // firmware is current, the service is not configured or cannot be reached, or a newer
    // firmware, which the tool writes when the user agrees. sigCheckFinished comes first, with
    // what the user is told (the offered version for an offer). A new check replaces one that
    // is still waiting.
    void checkVersion(const QString &devName, const QString &localVersion);
    bool isChecking() const { return m_checking; }
    // Asks the user with the command shown, then starts it; false when refused or not started.
    bool runUpgradeFirmware(const QString &devName);

    // Replaces the running program by a new start of it with the arguments, then asks the
    // application to quit (sigQuitRequested), as the installer of a new version does. Only
    // running copies of that very program of this user are ended, and waited for up to five
    // seconds; a path that is no executable file, or a start that fails, changes nothing.
    void executeExternalProgram(const QString &program, const QStringList &arguments);

signals:
    void sigUpgradeStarted(const QString &devName);
    void sigCheckFinished(const QString &outcome);
    // The application makes way for a program started in its place: connected to its quit.
    void sigQuitRequested();

private:
    void finishCheck(const QString &outcome, const QString &message);
    void onDocument(quint64 check, const QByteArray &document, bool reached);

    bool m_checking = false;
    quint64 m_check = 0;
    QString m_devName;
    QString m_localVersion;
    QPointer<QNetworkReply> m_reply;
};
