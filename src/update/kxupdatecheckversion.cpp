/*
 * Compares a keypad's firmware with the version a JSON document offers and, if the user agrees,
 * starts the external update tool through pkexec. checkVersion starts a background request,
 * onDocument judges the answer, finishCheck reports it, and an accepted offer goes on to
 * runUpgradeFirmware. The device name and local version are kept in members between request and
 * answer, and a counter tells a current answer from a replaced one. The tool's file and folder are
 * examined before the user is asked. Apart from that, executeExternalProgram ends the running
 * copies of a program, starts it anew and then asks the application to quit.
 */
#include "update/kxupdatecheckversion.h"

#include "common/downloader.h"
#include "common/languageutilities.h"
#include "common/serviceaddress.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "edition/kxcoreconfiguration.h"
#include "update/versionrules.h"
#include "common/kxsettings.h"
#include "common/utilities_apps.h"
#include "system/platformlauncher.h"

#include <QDeadlineTimer>
#include <QDebug>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QProcess>
#include <QThread>

#include <sys/stat.h>

namespace {

QString configuredTool()
{
    const QString tool = KXSettings::instance().value(kxUpdateCheckVersion::toolSetting()).toString();
    return tool.isEmpty() ? kxUpdateCheckVersion::defaultTool() : tool;
}

// Only the administrator may change it: owned by root, no write bit for group or others.
QString rootOnly(const QString &path, bool regularFile)
{
    // lstat looks at the path itself and does not follow a link, so a symbolic link to a
    // root-owned tool is refused as not being a regular file.
    struct stat info
    {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("%1 does not exist").arg(path);
    if (regularFile && !S_ISREG(info.st_mode))
        return QStringLiteral("%1 is not a regular file").arg(path);
    if (!regularFile && !S_ISDIR(info.st_mode))
        return QStringLiteral("%1 is not a folder").arg(path);
    if (info.st_uid != 0)
        return QStringLiteral("%1 is not owned by root").arg(path);
    // One write bit for group or others is enough to refuse: mode 0755 passes, 0775 fails on the
    // group bit and 0757 on the bit for others.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("%1 can be changed by other users").arg(path);
    // An empty string means that no objection was found. toolRefusal relies on this to chain its
    // checks.
    return QString();
}

} // namespace

kxUpdateCheckVersion::kxUpdateCheckVersion(QObject *parent)
    : QObject(parent)
{
}

QString kxUpdateCheckVersion::versionKey(const QString &localVersion)
{
    // "1.0_HBOE.2.3" has four parts with the mark in the second, so it gives "Version_HBOE".
    // "1.0_HBOE.2" has only three parts and gives "Version", mark or not.
    const QStringList parts = localVersion.split(QLatin1Char('.'));
    return parts.size() >= 4 && parts.at(1).contains(QLatin1String("_HBOE")) ? QStringLiteral("Version_HBOE")
                                                                             : QStringLiteral("Version");
}

QString kxUpdateCheckVersion::offeredVersion(const QByteArray &document, const QString &devName,
                                             const QString &localVersion)
{
    // Every step down tolerates a missing level: bytes that are not JSON, no "CurrentVersion" or
    // no entry for the device all become an empty object, and the result is then an empty string
    // rather than an error.
    const QJsonObject entry = QJsonDocument::fromJson(document)
                                  .object()
                                  .value(QLatin1String("CurrentVersion"))
                                  .toObject()
                                  .value(devName)
                                  .toObject();
    const QString offered = entry.value(versionKey(localVersion)).toString();
    // The comparison must be below zero, so an equal or older offer also gives an empty string.
    return !offered.isEmpty() && VersionRules::compareVersion(localVersion, offered) < 0 ? offered : QString();
}

QString kxUpdateCheckVersion::toolRefusal(const QString &toolPath)
{
    const QFileInfo tool(toolPath);
    if (!tool.isAbsolute())
        return QStringLiteral("%1 is not an absolute path").arg(toolPath);
    // The file is checked first, then the folder that holds it, because whoever can write to the
    // folder could swap the file without having write access to it. The first objection found is
    // the one returned.
    QString refusal = rootOnly(tool.absoluteFilePath(), true);
    if (refusal.isEmpty())
        refusal = rootOnly(tool.absolutePath(), false);
    if (refusal.isEmpty() && !tool.isExecutable())
        refusal = QStringLiteral("%1 is not executable").arg(toolPath);
    return refusal;
}

QStringList kxUpdateCheckVersion::upgradeCommand(const QString &toolPath, const QString &devName)
{
    // Each entry is passed as one argument without a shell, so a space or a quote in the device
    // name cannot split it or add another command.
    return {QStringLiteral("pkexec"), toolPath, QStringLiteral("KexoraUpDate"), devName};
}

bool kxUpdateCheckVersion::runUpgradeFirmware(const QString &devName)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString tool = configuredTool();
    // The refusal comes before the question, so the user is not asked to approve a tool that will
    // not be started.
    const QString refusal = toolRefusal(tool);
    if (!refusal.isEmpty()) {
        qWarning() << "The firmware update tool is not started:" << refusal;
        UiPrompts::error(nullptr, language->getTranslation(QStringLiteral("Error"), QStringLiteral("错误")),
                         language
                             ->getTranslation(QStringLiteral("FirmwareToolRefused"),
                                              QStringLiteral("The firmware update tool cannot be started safely: %1"))
                             .arg(refusal));
        return false;
    }
    const QStringList command = upgradeCommand(tool, devName);
    // The user sees exactly what will run with administrator rights.
    const auto answer = UiPrompts::question(
        nullptr, language->getTranslation(QStringLiteral("NeedToUpDate_Title"), QStringLiteral("固件更新")),
        language
            ->getTranslation(QStringLiteral("FirmwareToolCommand"),
                             QStringLiteral("The firmware is written by this command, with administrator rights:\n%1"))
            .arg(command.join(QLatin1Char(' '))),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
        return false;
    auto *process = new QProcess(this);
    // The process object deletes itself when the run ends. A program that fails to start never
    // emits finished, so that one error needs its own deletion; a crash emits finished as well and
    // must not be handled twice.
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    connect(process, &QProcess::errorOccurred, process, [process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            process->deleteLater();
    });
    process->start(command.first(), command.mid(1));
    // Blocks the calling thread for up to 30 seconds. Success means that pkexec itself is running;
    // it does not tell whether the user authenticated or whether the firmware was written.
    if (!process->waitForStarted(30000)) {
        // The process can still be read here even after a failed start, because deleteLater acts
        // only once control is back in the event loop.
        qWarning() << "The firmware update tool did not start:" << process->errorString();
        return false;
    }
    qInfo() << "Firmware update tool started for" << devName;
    emit sigUpgradeStarted(devName);
    return true;
}

void kxUpdateCheckVersion::executeExternalProgram(const QString &program, const QStringList &arguments)
{
    const QFileInfo info(program);
    if (!info.isFile() || !info.isExecutable()) {
        qWarning().noquote() << "Not replacing" << program << "- it is not an executable file";
        return;
    }
    Utilities::closeApplication(program, false);
    // The wait blocks the calling thread, looking again every 20 ms until no copy is left or 5000
    // ms are over. When the time runs out, the start goes ahead with a warning.
    const QDeadlineTimer deadline(5000);
    while (!Utilities::runningCopies(program).isEmpty()) {
        if (deadline.hasExpired()) {
            qWarning().noquote() << "Copies of" << program << "still run after five seconds; starting it anyway";
            break;
        }
        QThread::msleep(20);
    }
    // Without the new start the application stays: quitting would leave the user with neither.
    if (!PlatformLauncher::startApplication(info.absoluteFilePath(), arguments)) {
        qWarning().noquote() << "Could not start" << program;
        return;
    }
    qInfo().noquote() << "Started" << program << "in place of the application";
    emit sigQuitRequested();
}

void kxUpdateCheckVersion::checkVersion(const QString &devName, const QString &localVersion)
{
    // Each check is numbered: the answer of one that was replaced is not shown.
    const quint64 check = ++m_check;
    if (m_reply)
        m_reply->abort();
    m_checking = true;
    m_devName = devName;
    m_localVersion = localVersion;
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString address = KXCoreConfiguration::getFirmwareInformationUrl(serviceKey());
    if (address.isEmpty()) {
        const QString text = KXServiceAddress::notSetUpText(
            language->getTranslation(QStringLiteral("UpdateNotConfigured"),
                                     QStringLiteral("未配置更新服务，无法检查更新。")));
        finishCheck(text, text);
        return;
    }
    // The lambda carries this check's own number, and the reply is kept so that a later check can
    // abort it.
    m_reply = Downloader::requestDocument(address, this,
                                          [this, check](const QByteArray &body, QNetworkReply::NetworkError error) {
                                              onDocument(check, body, error == QNetworkReply::NoError);
                                          });
}

void kxUpdateCheckVersion::finishCheck(const QString &outcome, const QString &message)
{
    // The state is cleared before the signal, so a slot sees isChecking() as false and may start
    // another check without its reply being overwritten here. The message box comes last because
    // it waits for the user.
    m_checking = false;
    m_reply = nullptr;
    emit sigCheckFinished(outcome);
    if (!message.isEmpty())
        UiPrompts::information(nullptr,
                               LanguageUtilities::instance()->getTranslation(QStringLiteral("Tips"),
                                                                             QStringLiteral("提示")),
                               message);
}

void kxUpdateCheckVersion::onDocument(quint64 check, const QByteArray &document, bool reached)
{
    if (check != m_check)
        return;
    LanguageUtilities *language = LanguageUtilities::instance();
    // An answer that is not a JSON object, or is an empty one, counts as a failure. Otherwise
    // offeredVersion would return an empty string for it and the user would be told that the
    // firmware is current.
    if (!reached || QJsonDocument::fromJson(document).object().isEmpty()) {
        const QString text = language->getTranslation(QStringLiteral("UpdateCheckFailed"),
                                                      QStringLiteral(
                                                          "The update service could not be reached. Try again later."));
        finishCheck(text, text);
        return;
    }
    const QString offered = offeredVersion(document, m_devName, m_localVersion);
    if (offered.isEmpty()) {
        const QString text = language->getTranslation(QStringLiteral("FirmwareIsLatestVersion"),
                                                      QStringLiteral("固件已是最新版本"));
        finishCheck(text, text);
        return;
    }
    // The empty message suppresses the information box, since the question below tells the user
    // about the offer.
    finishCheck(offered, QString());
    const auto answer = UiPrompts::question(
        nullptr, language->getTranslation(QStringLiteral("NeedToUpDate_Title"), QStringLiteral("固件更新")),
        QStringLiteral("LocalVersion<%1>->ServerVersion<%2>").arg(m_localVersion, offered),
        QMessageBox::Ok | QMessageBox::Cancel);
    if (answer == QMessageBox::Ok)
        runUpgradeFirmware(m_devName);
}
