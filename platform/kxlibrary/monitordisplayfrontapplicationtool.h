#pragma once

#include "kxlibrary/profileinformation.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <memory>

class QTimer;

// What is known of the window in front: its X11 class hint and the program of its process.
struct FrontApplication
{
    QString windowInstance; // WM_CLASS, first part (res_name)
    QString windowClass;    // WM_CLASS, second part (res_class)
    QString executablePath; // the program of the window's process, links resolved
    qint64 processId = 0;

    bool isNull() const
    {
        return windowInstance.isEmpty() && windowClass.isEmpty() && executablePath.isEmpty() && processId == 0;
    }
    bool operator==(const FrontApplication &other) const
    {
        return windowInstance == other.windowInstance && windowClass == other.windowClass
               && executablePath == other.executablePath && processId == other.processId;
    }
    bool operator!=(const FrontApplication &other) const { return !(*this == other); }
};

// Tells which application is in front. The monitor asks it on every tick of its timer.
class FrontWindowProbe
{
public:
    virtual ~FrontWindowProbe() = default;
    // False when the probe cannot work here (no X11 display, for instance).
    virtual bool isAvailable() = 0;
    // The application in front; a null record when none can be told.
    virtual FrontApplication frontApplication() = 0;
};

// A probe that reports whatever it was last told; for tests.
class FakeFrontWindowProbe : public FrontWindowProbe
{
public:
    bool isAvailable() override { return true; }
    FrontApplication frontApplication() override { return front; }
    FrontApplication front;
};

// Watches which application comes to the front and reports the profiles bound to it. The store
// registers one record per bound application (a profile's entry whose appIdentifier is that
// application) and unregisters records of the same form; when an application comes to the
// front, every registration that names it is handed back unchanged through
// sigTargetApplicationDisplayFront.
//
// On this platform the front window is read from the X11 root window's _NET_ACTIVE_WINDOW. An
// application identifier is a desktop entry (a path to a ".desktop" file or a desktop-file id),
// a program path, or a bare program or window-class name.
class MonitorDisplayFrontApplicationTool : public QObject
{
    Q_OBJECT
public:
    static MonitorDisplayFrontApplicationTool *instance();
    static void release();

    void addMonitorApplication(const ProfileInformation &registration);
    // Removes one registration with the same id, folder path and appIdentifier; false when none.
    bool removeMonitorApplication(const ProfileInformation &registration);
    QList<ProfileInformation> monitoredApplications() const;

    // How often a profile's application is registered right now.
    int registrationCount(const QString &kxProfileName, const QString &appIdentifier) const;
    // Calls made since the monitor was created (or the counts were reset); for tests.
    int addCallCount() const;
    int removeCallCount() const;
    void resetCounts();

    // Starts watching with the X11 probe unless another one was set. False when the probe cannot
    // work here; registrations are kept all the same.
    bool start(int intervalMs = 500);
    void stop();
    bool isRunning() const;

    // Replaces the probe (tests use FakeFrontWindowProbe); null restores the X11 probe.
    void setProbe(std::unique_ptr<FrontWindowProbe> probe);
    FrontWindowProbe *probe() const { return m_probe.get(); }

    // One look at the front application; reports the matching registrations when it changed.
    void checkFrontApplication();
    // Whether the application's own windows are on screen. When they go away, the application
    // in front then is reported anew, even though it came to the front while they were up: it
    // would otherwise not be reported until another one came to the front.
    void updateAppVisibleState(bool visible);

    // Whether the front application is the one an identifier names.
    static bool matchesApplication(const FrontApplication &front, const QString &appIdentifier);

signals:
    void sigTargetApplicationDisplayFront(ProfileInformation profileInformation);
    // The application bound to a profile of the model has left the front for one bound to none
    // of its profiles: the model's devices are to return to their default profile.
    void sigSwitchToDefaultScene(QString modelKey);

private:
    explicit MonitorDisplayFrontApplicationTool(QObject *parent = nullptr);
    ~MonitorDisplayFrontApplicationTool() override;

    static MonitorDisplayFrontApplicationTool *instancePointer;

    mutable QMutex m_mutex; // guards the registrations and counts
    QList<ProfileInformation> m_registrations;
    int m_addCalls = 0;
    int m_removeCalls = 0;

    std::unique_ptr<FrontWindowProbe> m_probe;
    QTimer *m_timer = nullptr;
    FrontApplication m_lastFront;
    // Models that had a bound application in front at the last change.
    QSet<QString> m_modelsInFront;
};

// The X11 probe; null when the program was built without it.
std::unique_ptr<FrontWindowProbe> createX11FrontWindowProbe();
