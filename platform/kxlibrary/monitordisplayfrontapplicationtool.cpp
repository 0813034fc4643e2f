#include "kxlibrary/monitordisplayfrontapplicationtool.h"

#include "system/desktopentry.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

MonitorDisplayFrontApplicationTool *MonitorDisplayFrontApplicationTool::instancePointer = nullptr;

namespace {

bool sameName(const QString &a, const QString &b)
{
    return !a.isEmpty() && !b.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

bool namesFrontApplication(const FrontApplication &front, const QString &name)
{
    return sameName(front.windowClass, name) || sameName(front.windowInstance, name)
           || sameName(QFileInfo(front.executablePath).fileName(), name);
}

bool sameProgram(const QString &program, const FrontApplication &front)
{
    if (program.isEmpty() || front.executablePath.isEmpty())
        return false;
    const QString resolved = QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    if (resolved.isEmpty())
        return false;
    const QString a = QFileInfo(resolved).canonicalFilePath();
    const QString b = QFileInfo(front.executablePath).canonicalFilePath();
    return !a.isEmpty() && a == b;
}

// The file of a desktop entry named by its path or by its desktop-file id.
QString desktopEntryFile(const QString &identifier)
{
    if (QFileInfo(identifier).isAbsolute())
        return QFileInfo::exists(identifier) ? identifier : QString();
    if (identifier.contains(QLatin1Char('/')) || identifier.contains(QLatin1String("..")))
        return QString();
    return DesktopEntry::findById(identifier);
}

// The program a desktop entry's command names, past an "env VAR=value" prefix, as written.
QString desktopEntryProgram(const DesktopEntry &entry)
{
    const QStringList command = entry.commandLineWithoutFieldCodes();
    qsizetype i = 0;
    if (!command.isEmpty() && QFileInfo(command.first()).fileName() == QLatin1String("env")) {
        i = 1;
        while (i < command.size()
               && (command.at(i).contains(QLatin1Char('=')) || command.at(i).startsWith(QLatin1Char('-'))))
            ++i;
    }
    return i < command.size() ? command.at(i) : QString();
}

bool matchesDesktopEntry(const FrontApplication &front, const QString &identifier)
{
    QStringList names;
    QString stem = QFileInfo(identifier).fileName();
    stem.chop(int(qstrlen(".desktop")));
    names << stem;
    // Reverse-domain ids ("org.example.Editor") usually carry the window class last.
    if (stem.contains(QLatin1Char('.')))
        names << stem.section(QLatin1Char('.'), -1);

    const QString file = desktopEntryFile(identifier);
    if (!file.isEmpty()) {
        const DesktopEntry entry = DesktopEntry::fromFile(file);
        names << entry.startupWMClass();
        if (sameProgram(entry.executablePath(), front))
            return true;
        names << QFileInfo(desktopEntryProgram(entry)).fileName();
    }
    for (const QString &name : std::as_const(names)) {
        if (namesFrontApplication(front, name))
            return true;
    }
    return false;
}

} // namespace

MonitorDisplayFrontApplicationTool *MonitorDisplayFrontApplicationTool::instance()
{
    if (!instancePointer)
        instancePointer = new MonitorDisplayFrontApplicationTool();
    return instancePointer;
}

void MonitorDisplayFrontApplicationTool::release()
{
    delete instancePointer;
    instancePointer = nullptr;
}

MonitorDisplayFrontApplicationTool::MonitorDisplayFrontApplicationTool(QObject *parent)
    : QObject(parent)
{
    qRegisterMetaType<ProfileInformation>("ProfileInformation");
}

MonitorDisplayFrontApplicationTool::~MonitorDisplayFrontApplicationTool() = default;

void MonitorDisplayFrontApplicationTool::addMonitorApplication(const ProfileInformation &registration)
{
    QMutexLocker locker(&m_mutex);
    ++m_addCalls;
    m_registrations.append(registration);
}

bool MonitorDisplayFrontApplicationTool::removeMonitorApplication(const ProfileInformation &registration)
{
    QMutexLocker locker(&m_mutex);
    ++m_removeCalls;
    for (qsizetype i = 0; i < m_registrations.size(); ++i) {
        const ProfileInformation &held = m_registrations.at(i);
        if (held.isSameProfile(registration) && held.appIdentifier == registration.appIdentifier) {
            m_registrations.removeAt(i);
            return true;
        }
    }
    return false;
}

QList<ProfileInformation> MonitorDisplayFrontApplicationTool::monitoredApplications() const
{
    QMutexLocker locker(&m_mutex);
    return m_registrations;
}

int MonitorDisplayFrontApplicationTool::registrationCount(const QString &kxProfileName,
                                                          const QString &appIdentifier) const
{
    QMutexLocker locker(&m_mutex);
    int count = 0;
    for (const ProfileInformation &held : m_registrations) {
        if (held.kxProfileName == kxProfileName && held.appIdentifier == appIdentifier)
            ++count;
    }
    return count;
}

int MonitorDisplayFrontApplicationTool::addCallCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_addCalls;
}

int MonitorDisplayFrontApplicationTool::removeCallCount() const
{
    QMutexLocker locker(&m_mutex);
    return m_removeCalls;
}

void MonitorDisplayFrontApplicationTool::resetCounts()
{
    QMutexLocker locker(&m_mutex);
    m_addCalls = 0;
    m_removeCalls = 0;
}

bool MonitorDisplayFrontApplicationTool::start(int intervalMs)
{
    if (!m_probe)
        m_probe = createX11FrontWindowProbe();
    if (!m_probe || !m_probe->isAvailable()) {
        qWarning() << "MonitorDisplayFrontApplicationTool: the front window cannot be watched here";
        return false;
    }
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &MonitorDisplayFrontApplicationTool::checkFrontApplication);
    }
    m_timer->start(qMax(50, intervalMs));
    return true;
}

void MonitorDisplayFrontApplicationTool::stop()
{
    if (m_timer)
        m_timer->stop();
}

bool MonitorDisplayFrontApplicationTool::isRunning() const
{
    return m_timer && m_timer->isActive();
}

void MonitorDisplayFrontApplicationTool::setProbe(std::unique_ptr<FrontWindowProbe> probe)
{
    m_probe = std::move(probe);
    m_lastFront = FrontApplication();
    m_modelsInFront.clear();
}

void MonitorDisplayFrontApplicationTool::checkFrontApplication()
{
    if (!m_probe)
        return;
    const FrontApplication front = m_probe->frontApplication();
    if (front == m_lastFront)
        return;
    m_lastFront = front;
    if (front.isNull())
        return;

    // A profile bound twice to one application is reported once.
    QSet<QString> reported;
    QSet<QString> models;
    for (const ProfileInformation &registration : monitoredApplications()) {
        const QString key = registration.kxProfileName + QChar(0) + registration.kxProfilePath + QChar(0)
                            + registration.appIdentifier;
        if (reported.contains(key) || !matchesApplication(front, registration.appIdentifier))
            continue;
        reported.insert(key);
        models.insert(registration.deviceUUID);
        emit sigTargetApplicationDisplayFront(registration);
    }
    // The models whose bound application has left the front go back to their default profile.
    QStringList left;
    for (const QString &model : std::as_const(m_modelsInFront)) {
        if (!models.contains(model))
            left.append(model);
    }
    left.sort();
    m_modelsInFront = models;
    for (const QString &model : std::as_const(left))
        emit sigSwitchToDefaultScene(model);
}

void MonitorDisplayFrontApplicationTool::updateAppVisibleState(bool visible)
{
    if (visible)
        return;
    m_lastFront = FrontApplication();
    m_modelsInFront.clear();
    checkFrontApplication();
}

bool MonitorDisplayFrontApplicationTool::matchesApplication(const FrontApplication &front, const QString &appIdentifier)
{
    if (front.isNull() || appIdentifier.isEmpty() || appIdentifier == QLatin1String("*"))
        return false;
    if (appIdentifier.endsWith(QLatin1String(".desktop")))
        return matchesDesktopEntry(front, appIdentifier);
    if (QFileInfo(appIdentifier).isAbsolute()) {
        if (sameProgram(appIdentifier, front))
            return true;
        return namesFrontApplication(front, QFileInfo(appIdentifier).fileName());
    }
    return namesFrontApplication(front, appIdentifier);
}
