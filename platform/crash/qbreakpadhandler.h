#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Crash reports. Once a dump folder is set, a fatal signal (segmentation fault, abort, bus error,
// arithmetic error, illegal instruction) makes the process write a small report into that
// folder: the signal, the time, a line describing the run and a backtrace, plus a marker saying
// the report has not been looked at yet. The process then dies of the same signal.
//
// Nothing but writing the report happens inside the dying process. The next start reads the
// reports that are still marked (reportPendingDumps) and announces each one through
// sigDumpCallBack, with the report's path without its extension.
class QBreakpadHandler : public QObject
{
    Q_OBJECT
public:
    static QBreakpadHandler *instance();

    // Creates the folder and its missing parents and installs the crash handler writing into it.
    // When the folder cannot be created, no handler is installed.
    void setDumpPath(const QString &path);
    QString dumpPath() const;
    bool isInstalled() const;
    // The report this run writes if it crashes, without its extension; empty while no handler
    // is installed. A later start that finds it knows this run crashed rather than was killed.
    QString reportPathForThisRun() const;

    // One line written into every report of this run (for example which log files the run
    // writes). Longer texts are cut.
    void setRunDescription(const QString &text);
    // A process ended at once when this one crashes (a helper program that must not outlive
    // it); 0 for none.
    void setProcessToEndOnCrash(qint64 pid);

    // Announces each marked report of the dump folder (or of the given folder) once, oldest
    // first, through sigDumpCallBack and removes its marker; the report itself stays. Returns
    // how many were announced.
    int reportPendingDumps(const QString &folder = QString());

    // ---- Reading reports, without installing anything ---------------------------------------
    struct Report
    {
        bool valid = false;
        int signal = 0;
        qint64 time = 0; // seconds since the Unix epoch
        QString run;     // the run description
        QString backtrace;
    };
    // Marked reports of a folder, as paths without extension, oldest first.
    static QStringList pendingDumps(const QString &folder);
    static void forgetPendingDump(const QString &pathWithoutExtension);
    static Report readReport(const QString &pathWithoutExtension);

    static QString reportSuffix() { return QStringLiteral(".dmp"); }
    static QString markerSuffix() { return QStringLiteral(".pending"); }

signals:
    void sigDumpCallBack(const QString &path);

private:
    QBreakpadHandler() = default;

    QString m_dumpPath;
    QString m_reportBase;
    bool m_installed = false;
};
