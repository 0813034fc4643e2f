#include "app/kexora.h"

#include "cell/builtinactionexecutor.h"
#include "devicemodel/utilities_supporteddevices.h"
#include "kxlibrary/kxdevicemonitor.h"
#include "kxlibrary/kxhidapitransport.h"
#include "plugin/kxpluginmanager.h"
#include "plugin/kxpluginserver.h"
#include "system/kxsystemeventsource.h"
#include "common/languageutilities.h"

#include <QDebug>
#include <QTimer>

// Screen lock, sleep and USB hot-plug. Every notification arrives on the main thread, so the
// two flags and the wake-up timer need no lock; the delays are timers bound to the window, so
// none runs after it is gone.

void Kexora::subscribeSystemEvents()
{
    m_systemEvents = KXSystemEventSource::create(this);
    notificationCenterAddObserver();
    registerSystemPowerNotifications();
    notificationIOServiceAddMatching();
    m_systemEvents->start();
}

void Kexora::unsubscribeSystemEvents()
{
    notificationCenterRemoveObserver();
    deregisterSystemPowerNotifications();
    notificationIOServiceRemoveMatching();
    if (m_systemEvents) {
        m_systemEvents->stop();
        delete m_systemEvents;
        m_systemEvents = nullptr;
    }
}

void Kexora::notificationCenterAddObserver()
{
    if (m_lockObserverAdded || !m_systemEvents)
        return;
    m_lockObserverAdded = true;
    connect(m_systemEvents, &KXSystemEventSource::screenLocked, this, &Kexora::onScreenLocked);
    connect(m_systemEvents, &KXSystemEventSource::screenUnlocked, this, &Kexora::onScreenUnlocked);
}

void Kexora::notificationCenterRemoveObserver()
{
    if (!m_lockObserverAdded || !m_systemEvents)
        return;
    m_lockObserverAdded = false;
    disconnect(m_systemEvents, &KXSystemEventSource::screenLocked, this, &Kexora::onScreenLocked);
    disconnect(m_systemEvents, &KXSystemEventSource::screenUnlocked, this, &Kexora::onScreenUnlocked);
}

void Kexora::registerSystemPowerNotifications()
{
    // Attempted at most once.
    if (m_isRegisterSystemPowerNotification || !m_systemEvents)
        return;
    m_isRegisterSystemPowerNotification = true;
    connect(m_systemEvents, &KXSystemEventSource::willSleep, this, &Kexora::onSystemWillSleep);
    connect(m_systemEvents, &KXSystemEventSource::didWake, this, &Kexora::onSystemDidWake);
}

void Kexora::deregisterSystemPowerNotifications()
{
    if (!m_isRegisterSystemPowerNotification || !m_systemEvents)
        return;
    m_isRegisterSystemPowerNotification = false;
    disconnect(m_systemEvents, &KXSystemEventSource::willSleep, this, &Kexora::onSystemWillSleep);
    disconnect(m_systemEvents, &KXSystemEventSource::didWake, this, &Kexora::onSystemDidWake);
}

void Kexora::notificationIOServiceAddMatching()
{
    if (m_isAddMatchingNotification)
        return;
    m_isAddMatchingNotification = true;
    // Arrivals and removals of every device source (USB keypads through the udev watch, virtual
    // keypads plugged on their control socket). Devices present now are not reported: the
    // first enumeration covers them.
    KXHidSupport::install();
    KXDeviceMonitor *monitor = KXDeviceMonitor::instance();
    connect(monitor, &KXDeviceMonitor::sigDeviceArrived, this, &Kexora::onUsbDeviceArrived);
    connect(monitor, &KXDeviceMonitor::sigDeviceRemoved, this, &Kexora::onUsbDeviceRemoved);
}

void Kexora::notificationIOServiceRemoveMatching()
{
    if (!m_isAddMatchingNotification)
        return;
    m_isAddMatchingNotification = false;
    KXDeviceMonitor *monitor = KXDeviceMonitor::instance();
    disconnect(monitor, &KXDeviceMonitor::sigDeviceArrived, this, &Kexora::onUsbDeviceArrived);
    disconnect(monitor, &KXDeviceMonitor::sigDeviceRemoved, this, &Kexora::onUsbDeviceRemoved);
}

void Kexora::setScreenLockState(bool locked)
{
    m_screenLocked = locked;
}

void Kexora::setComputerSleepState(bool asleep)
{
    m_computerSleep = asleep;
}

void Kexora::tryToExecuteSystemSleepRelatedOperations()
{
    if (m_wakeUpTimer) {
        m_wakeUpTimer->stop();
        delete m_wakeUpTimer.data();
    }
}

void Kexora::tryToExecuteSystemWakeUpRelatedOperations()
{
    tryToExecuteSystemSleepRelatedOperations();

    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(timing().wakeReconnect);
    m_wakeUpTimer = timer;
    connect(timer, &QTimer::timeout, this, [this, timer] {
        timer->deleteLater();
        // A locked screen reconnects after its unlock instead.
        if (isScreenLock())
            return;
        reloadWebPagePlugins();
        connectToDevices();
    });
    timer->start();
}

void Kexora::reloadWebPagePlugins()
{
    if (KXPluginManager::isInstancePointerRelease())
        return;
    if (KXPluginManager *manager = KXPluginManager::existingInstance())
        manager->reloadJSPlugins(true);
}

void Kexora::onScreenLocked()
{
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("锁定屏幕"),
                                                                            QStringLiteral("Screen locked"));
    setScreenLockState(true);
    // Nothing a key pressed stays pressed behind the lock screen.
    BuiltinActionExecutor::releaseAllHeldKeys();
    tryToExecuteSystemSleepRelatedOperations();
    // The devices stay connected with their screens off.
    disconnectFromDevices(true);
}

void Kexora::onScreenUnlocked()
{
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("解锁屏幕"),
                                                                            QStringLiteral("Screen unlocked"));
    setScreenLockState(false);
    QTimer::singleShot(timing().unlockReconnect, this, [this] {
        reloadWebPagePlugins();
        connectToDevices();
    });
}

void Kexora::onSystemWillSleep()
{
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("电脑进入睡眠状态"),
                                                                            QStringLiteral(
                                                                                "The computer is going to sleep"));
    if (KXPluginServer *server = KXPluginServer::existingInstance())
        server->setIsSleeping(true);
    // The web-page plugins let go of their connections; they come back after the wake-up.
    if (!KXPluginManager::isInstancePointerRelease()) {
        if (KXPluginManager *manager = KXPluginManager::existingInstance())
            manager->closeJsPlugins();
    }
    setComputerSleepState(true);
    BuiltinActionExecutor::releaseAllHeldKeys();
    tryToExecuteSystemSleepRelatedOperations();
    disconnectFromDevices(false);
    // Only now, with every device closed, may the computer sleep.
    if (m_systemEvents)
        m_systemEvents->allowSleep();
}

void Kexora::onSystemDidWake()
{
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("电脑从休眠状态被唤醒"),
                                                                            QStringLiteral(
                                                                                "The computer woke from sleep"));
    if (KXPluginServer *server = KXPluginServer::existingInstance()) {
        server->setIsSleeping(false);
        server->sendGlobalEvent(QStringLiteral("systemDidWakeUp"), QString(), QString());
    }
    setComputerSleepState(false);
    tryToExecuteSystemWakeUpRelatedOperations();
}

namespace {

QString arrivalKey(int vid, int pid, const QString &serialNumber)
{
    return QStringLiteral("%1:%2:%3").arg(vid).arg(pid).arg(serialNumber);
}

} // namespace

void Kexora::onUsbDeviceArrived(int vid, int pid, const QString &serialNumber)
{
    if (!Utilities::isSoftwareSupportDevice(vid, pid))
        return;
    // One pending open per device: a keypad that arrives again restarts its wait, and one that
    // leaves before the wait is over is not opened (onUsbDeviceRemoved).
    const QString key = arrivalKey(vid, pid, serialNumber);
    QTimer *timer = m_arrivalTimers.value(key);
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        m_arrivalTimers.insert(key, timer);
        connect(timer, &QTimer::timeout, this, [this, key, timer, vid, pid, serialNumber] {
            m_arrivalTimers.remove(key);
            timer->deleteLater();
            // A keypad plugged in by the user comes to the front, whatever was found together
            // before.
            m_lastEnumeration.clear();
            connectToDevice(vid, pid, serialNumber);
        });
    }
    timer->start(timing().usbArrival);
}

void Kexora::onUsbDeviceRemoved(int vid, int pid, const QString &serialNumber)
{
    if (!Utilities::isSoftwareSupportDevice(vid, pid))
        return;
    if (QTimer *pending = m_arrivalTimers.take(arrivalKey(vid, pid, serialNumber))) {
        pending->stop();
        pending->deleteLater();
    }
    QTimer::singleShot(0, this, [this, vid, pid, serialNumber] { disconnectFromDevice(vid, pid, serialNumber); });
}
