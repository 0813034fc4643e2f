#include "app/kexora.h"
#include "app/startquestions.h"

#include "app/krohovstatement.h"
#include "app/kexoradevicerules.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxpacketcounters.h"
#include "app/kxdebugger.h"
#include "app/kxsystemtrayicon.h"
#include "canvas/kxactioncanvaswidget.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxtcpserver.h"
#include "profile/kxprofilemanager.h"
#include "update/updater.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

void Kexora::connectTestDeviceServer(KXTcpServer *server)
{
    KXActionCanvasWidget *canvas = actionCanvasWidget;
    if (!server || !canvas)
        return;
    connect(server, &KXTcpServer::sigClientConnected, canvas, &KXActionCanvasWidget::onTcpClientConnected);
    connect(server, &KXTcpServer::sigClientDisconnected, canvas, &KXActionCanvasWidget::onTcpClientDisconnected);
    connect(server, &KXTcpServer::sigPrintLog, this, &Kexora::printToDebugger);
    connect(server, &KXTcpServer::sigClientKeyDown, canvas, &KXActionCanvasWidget::handleTcpClientKeyEvents);
    connect(server, &KXTcpServer::sigClientKeyUp, canvas, &KXActionCanvasWidget::handleTcpClientKeyEvents);
    connect(server, &KXTcpServer::sigClientDialPressed, canvas, [canvas](QTcpSocket *client, int location, int) {
        canvas->handleTcpClientDialEvents(client, location, KXActionCanvasLabel::KnobPress, false);
    });
    connect(server, &KXTcpServer::sigClientDialRotate, canvas,
            [canvas](QTcpSocket *client, int location, int direction, bool pressed) {
                int type = 0;
                if (KexoraDeviceRules::dialRotationType(direction, &type))
                    canvas->handleTcpClientDialEvents(client, location, KXActionCanvasWidget::KnobActionType(type),
                                                      pressed);
            });
}

void Kexora::armTimersAndWorkers()
{
    // Single shots have the window as context, so they are dropped with it.
    QTimer::singleShot(timing().trayIcon, this, &Kexora::createSystemTrayIcon);

    // Edition "XUDRAK" alone: the device library's test-device server, its clients handed to
    // the canvas and its log lines to the debug window.
    if (KXCoreConfiguration::getSoftwareUUID() == QLatin1String("XUDRAK"))
        connectTestDeviceServer(KXTcpServer::instance());

    // One edition asks the user to agree to its usage statement, unless told not to ask again;
    // declining quits. The statement runs its own event loop, so the timers below go on.
    const QString editionId = KXCoreConfiguration::getSoftwareUUID();
    if (editionId == KrohovStatement::editionId()) {
        QTimer::singleShot(timing().disclaimer, this, [this, editionId] {
            startQuestions()->ask([this, editionId]() -> QWidget * {
                if (!KrohovStatement::confirmAtStart(editionId))
                    quitApp();
                return nullptr;
            });
        });
    }

    // The quiet update check of each start, when an update service is configured.
    QTimer::singleShot(timing().updateCheck, this, [this] {
        if (!Updater::informationAddress().isEmpty())
            ensureUpdater()->checkForUpdates(true, 2);
    });

    // The store exists since the start's profile stage and is released only after this worker
    // has stopped; it guards its lists against the main thread itself.
    m_backupThread = startRepeatingWorker(timing().backupInterval,
                                          [] { KXProfileManager::instance()->backupProfile(); });

    m_packetRateTimer = new QTimer(this);
    connect(m_packetRateTimer, &QTimer::timeout, m_packetRateTimer, &tickPacketRate, Qt::DirectConnection);
    m_packetRateTimer->start(timing().packetRate);
}

void Kexora::createSystemTrayIcon()
{
    m_systemTrayIcon = new KXSystemTrayIcon(true, true, this);
    connect(m_systemTrayIcon, &KXSystemTrayIcon::sigShowKexora, this, &Kexora::showKexora);
    connect(m_systemTrayIcon, &KXSystemTrayIcon::sigShowStore, this, &Kexora::showStoreWindow);
    connect(m_systemTrayIcon, &KXSystemTrayIcon::sigShowSetting, this, &Kexora::showSettingWindow);
    connect(m_systemTrayIcon, &KXSystemTrayIcon::sigCheckForUpdates, this, &Kexora::checkForUpdates);
    connect(m_systemTrayIcon, &KXSystemTrayIcon::sigConnectionReport, this, &Kexora::writeConnectionReport);
    connect(m_systemTrayIcon, &KXSystemTrayIcon::sigShowMcpServer, this, &Kexora::showMcpServerDialog);
    connect(m_systemTrayIcon, &KXSystemTrayIcon::sigExitKexora, this, &Kexora::exitKexora);
    m_systemTrayIcon->setVisible(true);
}

QThread *Kexora::startRepeatingWorker(int intervalMs, std::function<void()> job)
{
    QThread *worker = QThread::create([intervalMs, job = std::move(job)] {
        // Made on the worker thread, so the timer ticks there.
        QEventLoop loop;
        QTimer timer;
        QObject::connect(
            &timer, &QTimer::timeout, &timer, [&job] { job(); }, Qt::DirectConnection);
        timer.start(intervalMs);
        // Returns at once when the thread was asked to quit before the loop started.
        loop.exec();
    });
    worker->start(QThread::InheritPriority);
    return worker;
}

void Kexora::stopRepeatingWorker(QThread *&worker)
{
    if (!worker)
        return;
    if (worker->isRunning()) {
        worker->quit();
        // A job that is running finishes first.
        worker->wait();
    }
    delete worker;
    worker = nullptr;
}

void Kexora::stopBackupWorker()
{
    stopRepeatingWorker(m_backupThread);
}
