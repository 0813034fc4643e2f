#include "cell/cellrunner.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>

// Each task is a closure on a single-shot timer bound to the object it works on, so that it is
// dropped when that object goes first. Closures copy what they need when they are scheduled.

namespace {

int defaultTaskDelay(KXCellRunner::Task task)
{
    using Task = KXCellRunner::Task;
    switch (task) {
    case Task::PasteText:
    case Task::PluginMessage:
    case Task::QueueSleepRecord: return 0;
    case Task::ReleaseGroupHotkey:
    case Task::ReleaseHotkey: return 65;
    case Task::ReleaseKnobHotkey: return 10;
    case Task::FreeKnob: return 5;
    case Task::LateKeyClear: return 100;
    case Task::RestoreKnobImage: return 400;
    case Task::SwitchProfile:
    case Task::SwitchProfileAtPage:
    case Task::GotoPage: return 10;
    case Task::SleepDevice: return 1;
    case Task::ReleaseConsumerKey:
    case Task::SyntheticDialUp: return 50;
    case Task::PluginKeyUpLongPress: return 3015;
    }
    return 0;
}

QHash<int, int> &taskDelayOverrides()
{
    static QHash<int, int> overrides;
    return overrides;
}

// The one restore timer of all cells: the last knob turned is the one restored.
QPointer<QTimer> &knobRestoreTimer()
{
    static QPointer<QTimer> timer;
    return timer;
}

} // namespace

int KXCellRunner::taskDelay(Task task)
{
    return taskDelayOverrides().value(int(task), defaultTaskDelay(task));
}

void KXCellRunner::setTaskDelayForTesting(Task task, int milliseconds)
{
    taskDelayOverrides().insert(int(task), milliseconds);
}

void KXCellRunner::resetTaskDelaysForTesting()
{
    taskDelayOverrides().clear();
}

bool KXCellRunner::isKnobInputBusy() const
{
    return knobInputBusy;
}

void KXCellRunner::setKnobInputBusy(bool busy)
{
    knobInputBusy = busy;
}

// From the multi-action thread; runs on the cell's thread.
void KXCellRunner::scheduleCopyPasteText(const QString &text, bool sendEnter)
{
    QTimer::singleShot(taskDelay(Task::PasteText), this,
                       [this, text, sendEnter] { emit sigCopyPasteTextData(text, sendEnter); });
}

// From the multi-action thread; sends nothing once the plugin's connection has gone.
void KXCellRunner::schedulePluginMessage(QWebSocket *socket, const QJsonObject &message)
{
    const QPointer<QWebSocket> guarded(socket);
    QTimer::singleShot(taskDelay(Task::PluginMessage), this, [guarded, message] {
        if (guarded)
            guarded->sendTextMessage(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    });
}

void KXCellRunner::scheduleGroupHotkeyRelease(const QList<HardwareKey> &releaseList)
{
    releaseKnobHotkeyAfter(taskDelay(Task::ReleaseGroupHotkey), releaseList);
}

void KXCellRunner::scheduleHotkeyRelease(const QList<HardwareKey> &releaseList)
{
    QTimer::singleShot(taskDelay(Task::ReleaseHotkey), this,
                       [this, releaseList] { emit sigSendKeyboardUpCommand(releaseList); });
}

void KXCellRunner::scheduleKnobHotkeyRelease(const QList<HardwareKey> &releaseList)
{
    releaseKnobHotkeyAfter(taskDelay(Task::ReleaseKnobHotkey), releaseList);
}

// The knob takes the next hardware hotkey turn only after its release went out.
void KXCellRunner::releaseKnobHotkeyAfter(int delay, const QList<HardwareKey> &releaseList)
{
    QTimer::singleShot(delay, this, [this, releaseList] {
        emit sigSendKeyboardUpCommand(releaseList);
        QTimer::singleShot(taskDelay(Task::FreeKnob), this, [this] { knobInputBusy = false; });
    });
}

void KXCellRunner::scheduleLateKeyClear()
{
    QTimer::singleShot(taskDelay(Task::LateKeyClear), this, [this] {
        if (record().getCurrentDevice())
            record().getCurrentDevice()->clearKeyImage(quint8(record().getLocation()));
    });
}

void KXCellRunner::scheduleKnobImageRestore()
{
    QPointer<QTimer> &timer = knobRestoreTimer();
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance()); // lives as long as the application
        timer->setSingleShot(true);
    }
    timer->stop();
    QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(
        timer, &QTimer::timeout, this, [this] { cell().sendThisPixmap(); }, Qt::DirectConnection);
    timer->start(taskDelay(Task::RestoreKnobImage));
}

void KXCellRunner::scheduleProfileSwitch(const QString &deviceUUID, const QString &profileUUID,
                                         const QString &serialNumber)
{
    QTimer::singleShot(taskDelay(Task::SwitchProfile), this, [this, deviceUUID, profileUUID, serialNumber] {
        emit sigSwitchProfile(deviceUUID, profileUUID, serialNumber);
    });
}

// The target profile and page are read when the task runs.
void KXCellRunner::scheduleProfileSwitchAtPage(const QString &deviceUUID, const QString &serialNumber)
{
    QTimer::singleShot(taskDelay(Task::SwitchProfileAtPage), this, [this, deviceUUID, serialNumber] {
        emit sigSwitchProfile(deviceUUID, record().getActionProfileUUID(), record().getPageIndex(), serialNumber);
    });
}

void KXCellRunner::scheduleGotoPage()
{
    QTimer::singleShot(taskDelay(Task::GotoPage), this, [this] { emit sigGotoPage(record().getPageIndex()); });
}

void KXCellRunner::scheduleQueueSleepRecord(const QList<ImageStruct> &records)
{
    QTimer::singleShot(taskDelay(Task::QueueSleepRecord), this, [this, records] {
        if (record().getCurrentDevice())
            record().getCurrentDevice()->queueRecords(records, 0);
    });
}

// Bound to the device itself.
void KXCellRunner::scheduleDeviceSleep()
{
    KXDevice *device = record().getCurrentDevice();
    if (!device)
        return;
    QTimer::singleShot(taskDelay(Task::SleepDevice), device, [device] { device->sleepDevice(); });
}

void KXCellRunner::scheduleConsumerKeyRelease()
{
    QTimer::singleShot(taskDelay(Task::ReleaseConsumerKey), this,
                       [this] { emit sigSendVolumeControlActionCommand(0); });
}

void KXCellRunner::schedulePluginKeyUp(int callerDelay)
{
    const bool longPress = record().getThisSettings().value(QLatin1String("longpress")).toBool(false);
    const int delay = longPress ? taskDelay(Task::PluginKeyUpLongPress) : callerDelay;
    ++pendingPluginKeyUps;
    QTimer::singleShot(delay, this, [this] {
        --pendingPluginKeyUps;
        emit sigPluginKeyUp();
    });
}

void KXCellRunner::scheduleSyntheticDialUp()
{
    QTimer::singleShot(taskDelay(Task::SyntheticDialUp), this, [this] { emit sigPluginDialUp(); });
}
