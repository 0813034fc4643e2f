#include "common/utilities_startup.h"

#include "common/utilities_paths.h"
#include "common/kxsettings.h"

#include <QStringList>
#include <QVector>

#include <algorithm>
#include <mutex>

#include <signal.h>
#include <sys/types.h>

namespace Utilities {

namespace {

// Empty parts are skipped here ("3..1" is 3.1), as the recorded versions are compared.
QVector<int> recordedVersionParts(const QString &version)
{
    QVector<int> parts;
    const QStringList texts = version.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    for (const QString &text : texts) {
        bool ok = false;
        const int value = text.toInt(&ok, 10);
        parts.append(ok ? value : 0);
    }
    return parts;
}

QString firmwareSkipKey(const QString &deviceKey, const char *name)
{
    return QStringLiteral("KexoraSkipVersionInfo/%1/").arg(deviceKey) + QLatin1String(name);
}

// A non-empty version marks it skipped; an empty one clears the flag and forgets the version.
void writeSkipRecord(const QString &flagKey, const QString &versionKey, const QString &version)
{
    KXSettings::Group settings = KXSettings::instance().edit();
    if (version.isEmpty()) {
        settings.setValue(flagKey, false);
        settings.remove(versionKey);
    } else {
        settings.setValue(flagKey, true);
        settings.setValue(versionKey, version);
    }
}

QString readSkipRecord(const QString &flagKey, const QString &versionKey)
{
    KXSettings &settings = KXSettings::instance();
    if (!settings.value(flagKey, false).toBool())
        return QString();
    return settings.value(versionKey, QString()).toString();
}

} // namespace

QList<int> versionParts(const QString &version)
{
    QList<int> parts;
    for (const QString &part : version.split(QLatin1Char('.')))
        parts.append(part.toInt());
    return parts;
}

bool versionAtLeast(const QList<int> &have, const QList<int> &need, int n)
{
    for (int i = 0; i < n; ++i) {
        if (have.value(i) != need.value(i))
            return have.value(i) > need.value(i);
    }
    return true;
}

bool softwareVersionMeets(const QString &minimumVersion)
{
    if (minimumVersion.isEmpty())
        return true;
    const QList<int> have = versionParts(getSoftwareVersion()).mid(0, 3);
    const QList<int> need = versionParts(minimumVersion);
    const bool majorOnly = need.at(0) == -1 || have.value(0) >= need.at(0);
    if (need.size() == 1)
        return majorOnly;
    if (need.at(0) == -1 || need.at(1) == -1)
        return majorOnly;
    if (need.size() == 2 || need.at(2) == -1)
        return versionAtLeast(have, need, 2);
    return versionAtLeast(have, need, 3);
}

QString getSoftwareVersion()
{
    return QStringLiteral("3.10.200.0420");
}

QString getSoftwareVersionRecord()
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(QStringLiteral("Record/SoftVersion"), QString()).toString();
}

void setSoftwareVersionRecord()
{
    static std::once_flag once;
    std::call_once(once, [] {
        KXSettings &settings = KXSettings::instance();
        settings.setValue(QStringLiteral("Record/SoftVersion"), getSoftwareVersion());
    });
}

bool softwareVersionDifferent(unsigned char count)
{
    const QVector<int> running = recordedVersionParts(getSoftwareVersion());
    const QVector<int> recorded = recordedVersionParts(getSoftwareVersionRecord());
    if (std::all_of(recorded.cbegin(), recorded.cend(), [](int part) { return part == 0; }))
        return true; // also when nothing is recorded
    const qsizetype compared = std::min({qsizetype(count), running.size(), recorded.size()});
    for (qsizetype i = 0; i < compared; ++i) {
        if (running.at(i) != recorded.at(i))
            return true;
    }
    return false;
}

void updateLoadingState(int stage)
{
    KXSettings &settings = KXSettings::instance();
    settings.setValue(QStringLiteral("KexoraLoadingState/LoadingState"), stage);
}

int getLoadingState()
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(QStringLiteral("KexoraLoadingState/LoadingState"), 0).toInt();
}

void updateLoadingErrorInfo(QString info)
{
    KXSettings &settings = KXSettings::instance();
    settings.setValue(QStringLiteral("KexoraLoadingErrorInfo/ErrorInfo"), info);
}

QString getLoadingErrorInfo()
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(QStringLiteral("KexoraLoadingErrorInfo/ErrorInfo"), QString()).toString();
}

void updateLoadingCrashReport(const QString &path)
{
    KXSettings &settings = KXSettings::instance();
    settings.setValue(QStringLiteral("KexoraLoadingState/CrashReport"), path);
}

QString getLoadingCrashReport()
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(QStringLiteral("KexoraLoadingState/CrashReport"), QString()).toString();
}

void updateLoadingSuspect(int stage, const QString &info)
{
    KXSettings::Group settings = KXSettings::instance().edit();
    if (stage == 0) {
        settings.remove(QStringLiteral("KexoraLoadingState/SuspectStage"));
        settings.remove(QStringLiteral("KexoraLoadingState/SuspectInfo"));
        return;
    }
    settings.setValue(QStringLiteral("KexoraLoadingState/SuspectStage"), stage);
    settings.setValue(QStringLiteral("KexoraLoadingState/SuspectInfo"), info);
}

int getLoadingSuspectStage()
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(QStringLiteral("KexoraLoadingState/SuspectStage"), 0).toInt();
}

QString getLoadingSuspectInfo()
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(QStringLiteral("KexoraLoadingState/SuspectInfo"), QString()).toString();
}

void updateSkipThisVersion(QString version)
{
    writeSkipRecord(QStringLiteral("KexoraSkipVersionInfo/isSkipThisVersion"),
                    QStringLiteral("KexoraSkipVersionInfo/SkipVersion"), version);
}

QString getisSkipThisVersion()
{
    return readSkipRecord(QStringLiteral("KexoraSkipVersionInfo/isSkipThisVersion"),
                          QStringLiteral("KexoraSkipVersionInfo/SkipVersion"));
}

void updateSkipDeviceUUIDFirmwareVersion(QString deviceKey, QString version)
{
    writeSkipRecord(firmwareSkipKey(deviceKey, "isSkipThisVersion"), firmwareSkipKey(deviceKey, "SkipVersion"),
                    version);
}

QString getisSkipDeviceUUIDFirmwareVersion(QString deviceKey)
{
    return readSkipRecord(firmwareSkipKey(deviceKey, "isSkipThisVersion"), firmwareSkipKey(deviceKey, "SkipVersion"));
}

int killProcessByPID(int pid)
{
    // 0 and negative ids would signal whole process groups, or every process of the user.
    if (pid <= 0)
        return 1;
    return ::kill(static_cast<pid_t>(pid), SIGTERM) == 0 ? 0 : 1;
}

} // namespace Utilities
