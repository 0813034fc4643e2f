#pragma once

#include <QMutex>
#include <QRecursiveMutex>
#include <QThread>
#include <QWaitCondition>

// A worker thread that looks over a copy of the running-plugin registry once a minute (and
// when woken). It can ask for a plugin to be restarted; the restarts of plugins that stop come
// from their lost connections and ended processes, so it asks for none. One for the run.
class MonitorPluginProgressTool : public QThread
{
    Q_OBJECT
public:
    static MonitorPluginProgressTool *instance(QObject *parent = nullptr);
    // Stops the thread, waits for it and destroys the object.
    static void release();

    void startThread();
    void quitThread();
    // Scans run so far (for watching the thread; a scan is cheap).
    int scanCount() const;

public slots:
    void onWakeupThread();

signals:
    void sigPluginProgressNeedToRestart(const QString &uuid);

protected:
    void run() override;
    void timerEvent(QTimerEvent *event) override;

private:
    explicit MonitorPluginProgressTool(QObject *parent);
    ~MonitorPluginProgressTool() override;

    bool isStopped = true;
    int timerId = -1;
    QRecursiveMutex mutex;
    mutable QMutex waitMutex;
    QWaitCondition waitCondition;
    int scans = 0;

    static MonitorPluginProgressTool *instancePointer;
};
