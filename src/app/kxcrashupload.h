#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// Sending the report of a crash. The crashed process only writes its report (see
// QBreakpadHandler); the next start hands it here. With the user's consent and a configured
// service the report and every log file of the crashed run are uploaded on a worker thread,
// followed by an error record; otherwise they stay where they are.
class KXCrashUpload
{
public:
    // Where the files and the error record go.
    class Transport
    {
    public:
        virtual ~Transport() = default;
        // Stores a local file under an object key; true when it was stored.
        virtual bool storeFile(const QString &key, const QString &localPath) = 0;
        // Address under which a stored object can be reached.
        virtual QString publicAddress(const QString &key) const = 0;
        // Files the error record; its outcome is not looked at.
        virtual void postErrorReport(const QJsonObject &report) = 0;
    };

    struct Crash
    {
        QString dumpFile; // the report file
        QString dumpName; // its file name
        QString run;      // log name of the crashed run ("yyyy-MM-dd-hh-mm-ss"), may be empty
        QDateTime time;   // when it crashed
        int signal = 0;
    };
    // Reads what the report at this path (without extension) tells about its crash.
    static Crash describe(const QString &pathWithoutExtension);

    struct Item
    {
        QString key;
        QString path;
    };
    // Object keys and local files in upload order: the report, the first log file of the run,
    // then its pieces 1, 2, ...
    static QList<Item> uploadPlan(const Crash &crash, const QString &editionId, const QString &version,
                                  const QString &logsFolder);
    // The edition id as one key segment: blanks, "/" and "\" become "_".
    static QString editionSegment(QString editionId);

    // Whether the user agreed to send crash reports (CrashReportConsent).
    static bool hasConsent();

    // Uploads one crash in plan order (blocking), logging each outcome, then files the error
    // record when the user agreed.
    static void upload(const Crash &crash, Transport &transport, const QString &editionId, const QString &softwareName,
                       const QString &deviceName, const QString &version, const QString &logsFolder);

    // Connected to QBreakpadHandler::sigDumpCallBack: logs the crash and, with consent and a
    // configured service, starts the upload on a worker thread. Returns at once.
    static void handleDumpCallBack(const QString &pathWithoutExtension);
};
