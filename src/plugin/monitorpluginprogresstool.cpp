#include "plugin/monitorpluginprogresstool.h"

#include "plugin/kxpluginmanager.h"

#include <QMutexLocker>
#include <QTimerEvent>

MonitorPluginProgressTool *MonitorPluginProgressTool::instancePointer = nullptr;

namespace {
QMutex &creationMutex()
{
    static QMutex mutex;
    return mutex;
}
} // namespace

MonitorPluginProgressTool::MonitorPluginProgressTool(QObject *parent)
    : QThread(parent)
{
}

MonitorPluginProgressTool::~MonitorPluginProgressTool() = default;

MonitorPluginProgressTool *MonitorPluginProgressTool::instance(QObject *parent)
{
    QMutexLocker locker(&creationMutex());
    if (!instancePointer)
        instancePointer = new MonitorPluginProgressTool(parent);
    return instancePointer;
}

void MonitorPluginProgressTool::release()
{
    MonitorPluginProgressTool *tool = nullptr;
    {
        QMutexLocker locker(&creationMutex());
        tool = instancePointer;
        instancePointer = nullptr;
    }
    if (!tool)
        return;
    tool->quitThread();
    tool->wait();
    delete tool;
}

void MonitorPluginProgressTool::startThread()
{
    {
        QMutexLocker locker(&waitMutex);
        if (!isStopped)
            return;
        isStopped = false;
    }
    timerId = startTimer(60000, Qt::PreciseTimer);
    start();
}

void MonitorPluginProgressTool::quitThread()
{
    if (timerId != -1) {
        killTimer(timerId);
        timerId = -1;
    }
    QMutexLocker locker(&waitMutex);
    if (isStopped)
        return;
    isStopped = true;
    waitCondition.wakeAll();
}

int MonitorPluginProgressTool::scanCount() const
{
    QMutexLocker locker(&waitMutex);
    return scans;
}

void MonitorPluginProgressTool::onWakeupThread()
{
    QMutexLocker locker(&waitMutex);
    waitCondition.wakeAll();
}

void MonitorPluginProgressTool::timerEvent(QTimerEvent *event)
{
    if (event->timerId() == timerId)
        onWakeupThread();
}

void MonitorPluginProgressTool::run()
{
    for (;;) {
        {
            QMutexLocker locker(&mutex);
            if (!KXPluginManager::isInstancePointerRelease()) {
                if (KXPluginManager *manager = KXPluginManager::existingInstance()) {
                    // The copy is this thread's own; the web pages without a connection are
                    // picked out, and left to their own restarts.
                    const QHash<QString, PluginCode> codes = manager->getAllPluginCode();
                    int unconnectedPages = 0;
                    for (const PluginCode &code : codes) {
                        if ((!code.connected || code.id != -1) && code.codePath.endsWith(QLatin1String(".html")))
                            ++unconnectedPages;
                    }
                    Q_UNUSED(unconnectedPages)
                }
            }
        }
        QMutexLocker locker(&waitMutex);
        ++scans;
        if (isStopped)
            return;
        waitCondition.wait(&waitMutex);
    }
}
