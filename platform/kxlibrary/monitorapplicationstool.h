#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class QTimer;

// One process as the desktop's process list shows it.
struct RunningProcess
{
    qint64 processId = 0;
    QString name;           // the kernel's short name of the process (/proc/<pid>/comm)
    QString executablePath; // the program it runs, links resolved (/proc/<pid>/exe)
};

// Watches the applications that plugins asked about and says when one starts or ends. Each
// registration (a plugin's UUID) names its applications; a launch or end of one of them is
// reported for every registration that names it.
//
// On this platform an application identifier is what the front-application monitor takes: a
// desktop entry (a path to a ".desktop" file or a desktop-file id), a program path, or a bare
// program name. The desktop's process list is looked at on a timer; only registrations that
// name something make it look at all.
class MonitorApplicationsTool : public QObject
{
    Q_OBJECT
public:
    static MonitorApplicationsTool *instance();
    // The monitor when one was made and not released; never makes one.
    static MonitorApplicationsTool *existingInstance();
    static void release();

    // Whether a process of that application runs now.
    bool applicationIsLaunched(const QString &application);
    // Starts watching the applications of one registration; what runs now counts as running,
    // so only later launches and ends are reported. An empty list is allowed.
    void addMonitorApplication(const QString &uuid, const QStringList &applications);
    // Nothing more is reported for the registration.
    void removeMonitorApplication(const QString &uuid);
    QStringList monitoredApplications(const QString &uuid) const;

    // Starts looking every interval; a second call changes nothing.
    void startThread(int intervalMs = 1000);
    void stop();
    bool isRunning() const;
    // One look at the process list; reports what started or ended since the last one.
    void checkApplications();

    // Replaces the process list (tests); an empty function restores the desktop's.
    void setProcessSource(std::function<QList<RunningProcess>()> source);

    // Whether a process is one of the application an identifier names.
    static bool matchesProcess(const RunningProcess &process, const QString &application);
    // The desktop's processes of this user, this program left out.
    static QList<RunningProcess> desktopProcesses();

signals:
    void applicationLaunchedStateChanged(QString uuid, QString application, bool launched);

private:
    explicit MonitorApplicationsTool(QObject *parent = nullptr);
    ~MonitorApplicationsTool() override;

    QList<RunningProcess> processes() const;
    static bool anyRuns(const QList<RunningProcess> &processes, const QString &application);

    static MonitorApplicationsTool *instancePointer;

    // Registration UUID -> its applications, in the order given.
    QHash<QString, QStringList> m_registrations;
    // The applications (of any registration) seen running at the last look.
    QSet<QString> m_running;
    QTimer *m_timer = nullptr;
    std::function<QList<RunningProcess>()> m_source;
};
