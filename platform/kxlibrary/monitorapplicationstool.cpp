#include "kxlibrary/monitorapplicationstool.h"

#include "kxlibrary/monitordisplayfrontapplicationtool.h"

#include <QDir>
#include <QFile>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

MonitorApplicationsTool *MonitorApplicationsTool::instancePointer = nullptr;

MonitorApplicationsTool *MonitorApplicationsTool::instance()
{
    if (!instancePointer)
        instancePointer = new MonitorApplicationsTool();
    return instancePointer;
}

MonitorApplicationsTool *MonitorApplicationsTool::existingInstance()
{
    return instancePointer;
}

void MonitorApplicationsTool::release()
{
    delete instancePointer;
    instancePointer = nullptr;
}

MonitorApplicationsTool::MonitorApplicationsTool(QObject *parent)
    : QObject(parent)
{
}

MonitorApplicationsTool::~MonitorApplicationsTool() = default;

QList<RunningProcess> MonitorApplicationsTool::desktopProcesses()
{
    QList<RunningProcess> result;
    const uid_t ownUser = ::geteuid();
    const qint64 ownPid = ::getpid();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok, 10);
        if (!ok || pid <= 0 || pid == ownPid)
            continue;
        const QString folder = QStringLiteral("/proc/") + entry;
        // Another user's programs are not this user's applications.
        struct stat status
        {};
        if (::stat(QFile::encodeName(folder).constData(), &status) != 0 || status.st_uid != ownUser)
            continue;
        RunningProcess process;
        process.processId = pid;
        QFile comm(folder + QStringLiteral("/comm"));
        if (comm.open(QIODevice::ReadOnly))
            process.name = QString::fromUtf8(comm.readAll()).trimmed();
        process.executablePath = QFile::symLinkTarget(folder + QStringLiteral("/exe"));
        // A kernel thread or a process that ended meanwhile.
        if (process.name.isEmpty() && process.executablePath.isEmpty())
            continue;
        result.append(process);
    }
    return result;
}

bool MonitorApplicationsTool::matchesProcess(const RunningProcess &process, const QString &application)
{
    // The process is taken for an application in front: its short name stands for the window's
    // instance name, so the identifiers mean the same for both monitors.
    FrontApplication asFront;
    asFront.windowInstance = process.name;
    asFront.executablePath = process.executablePath;
    asFront.processId = process.processId;
    return MonitorDisplayFrontApplicationTool::matchesApplication(asFront, application);
}

bool MonitorApplicationsTool::anyRuns(const QList<RunningProcess> &processes, const QString &application)
{
    for (const RunningProcess &process : processes) {
        if (matchesProcess(process, application))
            return true;
    }
    return false;
}

QList<RunningProcess> MonitorApplicationsTool::processes() const
{
    return m_source ? m_source() : desktopProcesses();
}

bool MonitorApplicationsTool::applicationIsLaunched(const QString &application)
{
    if (application.isEmpty())
        return false;
    return anyRuns(processes(), application);
}

void MonitorApplicationsTool::addMonitorApplication(const QString &uuid, const QStringList &applications)
{
    if (uuid.isEmpty())
        return;
    QStringList named;
    for (const QString &application : applications) {
        if (!application.isEmpty() && !named.contains(application))
            named.append(application);
    }
    m_registrations.insert(uuid, named);
    if (named.isEmpty())
        return;
    // What runs already is no launch of this registration's to report.
    const QList<RunningProcess> now = processes();
    for (const QString &application : std::as_const(named)) {
        if (anyRuns(now, application))
            m_running.insert(application);
        else
            m_running.remove(application);
    }
}

void MonitorApplicationsTool::removeMonitorApplication(const QString &uuid)
{
    m_registrations.remove(uuid);
}

QStringList MonitorApplicationsTool::monitoredApplications(const QString &uuid) const
{
    return m_registrations.value(uuid);
}

void MonitorApplicationsTool::startThread(int intervalMs)
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &MonitorApplicationsTool::checkApplications);
    }
    if (!m_timer->isActive())
        m_timer->start(qMax(50, intervalMs));
}

void MonitorApplicationsTool::stop()
{
    if (m_timer)
        m_timer->stop();
}

bool MonitorApplicationsTool::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void MonitorApplicationsTool::setProcessSource(std::function<QList<RunningProcess>()> source)
{
    m_source = std::move(source);
}

void MonitorApplicationsTool::checkApplications()
{
    QStringList watched;
    for (auto it = m_registrations.cbegin(); it != m_registrations.cend(); ++it) {
        for (const QString &application : it.value()) {
            if (!watched.contains(application))
                watched.append(application);
        }
    }
    if (watched.isEmpty())
        return;
    const QList<RunningProcess> now = processes();
    QList<QPair<QString, bool>> changes;
    for (const QString &application : std::as_const(watched)) {
        const bool runs = anyRuns(now, application);
        if (runs == m_running.contains(application))
            continue;
        if (runs)
            m_running.insert(application);
        else
            m_running.remove(application);
        changes.append({application, runs});
    }
    // A receiver may add or remove registrations: the reports go from a copy.
    const QHash<QString, QStringList> registrations = m_registrations;
    for (const auto &change : std::as_const(changes)) {
        for (auto it = registrations.cbegin(); it != registrations.cend(); ++it) {
            if (it.value().contains(change.first))
                emit applicationLaunchedStateChanged(it.key(), change.first, change.second);
        }
    }
}
