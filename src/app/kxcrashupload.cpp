/*
 * Turns a crash dump on disk into a list of files, sends them one after another and then posts a
 * record that points to them. handleDumpCallBack describes the crash, stops when consent or a
 * configured storage is lacking, and otherwise runs upload on a pool thread. The plan ties the
 * steps together: its first entry is the dump, later ones are logs of the crashed run, and upload
 * relies on these positions.
 */
#include "app/kxcrashupload.h"

#include "app/crashreportconsent.h"
#include "app/kxcrashhttptransport.h"
#include "common/kxservices.h"
#include "app/loghandler.h"
#include "common/utilities_settings.h"
#include "common/utilities_startup.h"
#include "crash/qbreakpadhandler.h"
#include "edition/kxcoreconfiguration.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSysInfo>
#include <QtConcurrent/QtConcurrentRun>

namespace {

// The platform segment of the object keys and the error record.
QString platformName()
{
    const QString type = QSysInfo::productType();
    return type == QLatin1String("macos") ? QStringLiteral("mac") : type;
}

// The date and the milliseconds come from the same time, so 1700000000 seconds with kind dmp,
// edition A_B and version 1.2 gives, in UTC,
// SoftwareManagement/error_log_v2/dmp/2023-11-14/A_B/1.2/1700000000000_linux_. The caller appends
// the file name.
QString keyPrefix(const char *kind, const QDateTime &time, const QString &edition, const QString &version)
{
    return QStringLiteral("SoftwareManagement/error_log_v2/%1/%2/%3/%4/%5_linux_")
        .arg(QLatin1String(kind), time.toString(QStringLiteral("yyyy-MM-dd")), edition, version,
             QString::number(time.toMSecsSinceEpoch()));
}

} // namespace

KXCrashUpload::Crash KXCrashUpload::describe(const QString &pathWithoutExtension)
{
    Crash crash;
    crash.dumpFile = QDir::toNativeSeparators(pathWithoutExtension + QBreakpadHandler::reportSuffix());
    crash.dumpName = QFileInfo(crash.dumpFile).fileName();
    const QBreakpadHandler::Report report = QBreakpadHandler::readReport(pathWithoutExtension);
    crash.signal = report.signal;
    // Only a start-time name may choose log files: the run line comes from a file on disk.
    static const QRegularExpression runPattern(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}-\\d{2}-\\d{2}-\\d{2}$"));
    // A name such as 2024-05-01-09-30-00 passes; one with a slash or dots does not. The run then
    // stays empty and uploadPlan lists the dump alone.
    if (runPattern.match(report.run).hasMatch())
        crash.run = report.run;
    // A time of 0 or less counts as absent, and the dump's modification time stands in. If the
    // dump is missing that is invalid too, so the current time is used; an invalid time would
    // leave the date in the keys empty.
    if (report.time > 0)
        crash.time = QDateTime::fromSecsSinceEpoch(report.time);
    else
        crash.time = QFileInfo(crash.dumpFile).lastModified();
    if (!crash.time.isValid())
        crash.time = QDateTime::currentDateTime();
    return crash;
}

QList<KXCrashUpload::Item> KXCrashUpload::uploadPlan(const Crash &crash, const QString &editionId,
                                                     const QString &version, const QString &logsFolder)
{
    const QString edition = editionSegment(editionId);
    QList<Item> plan;
    // The dump goes in first and unconditionally, so the plan is never empty and upload may take
    // its first entry unchecked.
    plan.append({keyPrefix("dmp", crash.time, edition, version) + crash.dumpName, crash.dumpFile});
    if (crash.run.isEmpty())
        return plan;
    const QString logPrefix = keyPrefix("txt", crash.time, edition, version);
    const QStringList files = KXLog::runFiles(logsFolder, crash.run);
    for (const QString &file : files)
        plan.append({logPrefix + QFileInfo(file).fileName(), QDir::toNativeSeparators(file)});
    return plan;
}

// Keeps the edition to one level of the object key: "a b/c" becomes "a_b_c", where the slash would
// otherwise add a level.
QString KXCrashUpload::editionSegment(QString editionId)
{
    editionId.replace(QLatin1Char(' '), QLatin1Char('_'));
    editionId.replace(QLatin1Char('/'), QLatin1Char('_'));
    editionId.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return editionId;
}

bool KXCrashUpload::hasConsent()
{
    return KXServices::get<CrashReportConsent>().agreed();
}

void KXCrashUpload::upload(const Crash &crash, Transport &transport, const QString &editionId,
                           const QString &softwareName, const QString &deviceName, const QString &version,
                           const QString &logsFolder)
{
    const QList<Item> plan = uploadPlan(crash, editionId, version, logsFolder);
    for (qsizetype i = 0; i < plan.size(); ++i) {
        if (i == 0)
            qInfo() << "Handle dmp file";
        else if (i == 1)
            qInfo() << "Handle log file.";
        // Each upload stands alone: a failure is logged and the next file is tried.
        const bool stored = transport.storeFile(plan.at(i).key, plan.at(i).path);
        const char *outcome = stored ? "- successful" : "- failed";
        if (i == 0)
            qInfo().noquote() << "Handle dmp file" << outcome;
        else if (i == 1)
            qInfo().noquote() << "Handle log file" << outcome;
        else
            qInfo().noquote() << "Handle log file -" << (i - 1) << outcome;
    }
    // Asked again after the files, which can take long: an answer withdrawn meanwhile holds back
    // the record.
    if (!hasConsent())
        return;
    const int logCount = int(plan.size()) - 1;
    QJsonObject report;
    report.insert(QStringLiteral("describe"), QStringLiteral("软件崩溃，异常结束"));
    report.insert(QStringLiteral("version"), version);
    report.insert(QStringLiteral("platform"), platformName());
    report.insert(QStringLiteral("deviceName"), deviceName);
    report.insert(QStringLiteral("softName"), softwareName);
    report.insert(QStringLiteral("errorDmp"), transport.publicAddress(plan.first().key));
    // The record carries the address of the first log and the number of logs. With a dump and
    // three logs the count is 3; with the dump alone it is 0, and entry 1 must not be read because
    // it does not exist.
    report.insert(QStringLiteral("errorTxt"), logCount > 0 ? transport.publicAddress(plan.at(1).key) : QString());
    report.insert(QStringLiteral("errorTxtCount"), logCount);
    transport.postErrorReport(report);
}

void KXCrashUpload::handleDumpCallBack(const QString &pathWithoutExtension)
{
    const Crash crash = describe(pathWithoutExtension);
    qCritical().noquote() << "Software dump callback!!!" << crash.dumpFile;
    if (!hasConsent()) {
        qInfo() << "Crash report kept and not sent: no consent to send crash reports";
        return;
    }
    if (!KXCrashHttpTransport::isConfigured()) {
        qInfo() << "Crash report kept and not sent: service not configured";
        return;
    }
    // These values are read on the calling thread and captured by copy, so the task does not
    // depend on locals that are gone once this method returns.
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    const QString softwareName = KXCoreConfiguration::getSoftwareName();
    const QString deviceName = Utilities::getCurrentDevice();
    const QString version = Utilities::getSoftwareVersion();
    const QString logsFolder = KXLog::logFolder();
    // The start goes on while the files travel.
    (void)QtConcurrent::run([=] {
        // Made inside the task because its calls block and it belongs to the thread that uses it.
        KXCrashHttpTransport transport;
        upload(crash, transport, editionId, softwareName, deviceName, version, logsFolder);
    });
}
