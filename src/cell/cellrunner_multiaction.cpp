#include "cell/cellrunner.h"
#include "cell/builtinactionexecutor.h"

#include "cell/cellpluginsystem.h"
#include "cell/cellrunservices.h"
#include "cell/multiactionrunner.h"
#include "common/kxservices.h"
#include "devicemodel/utilities_keylayout.h"
#include "plugin/kxpluginserver.h"
#include "profile/kxprofilemanager.h"

#include <QMutexLocker>
#include <QThread>

// Multi-actions run on threads of their own so that their waits never block the window. A run
// gets a copy of the steps when it starts; everything it changes on the cell (the toggle's next
// step, new ActionIDs) is decided here on the cell's thread before it starts, and everything it
// sends to a plugin goes back to the cell's thread. The cell stops and waits for its runs when it
// is destroyed, so no run outlives it.

void KXCellRunner::startPerformMultiAction(int index)
{
    if (record().getThisActionUUID() == MultiAction::kRandom)
        return;

    // Every step gets its plugin context before the run copies the steps.
    QJsonArray items = record().getMultiActionData();
    bool gaveIds = false;
    for (int i = 0; i < items.size(); ++i) {
        QJsonObject item = items.at(i).toObject();
        if (!item.value(QLatin1String("UUID")).toString().isEmpty()
            && item.value(QLatin1String("ActionID")).toString().isEmpty()) {
            item.insert(QStringLiteral("ActionID"), KXProfileManager::instance()->getTheUniqueActionID());
            items.replace(i, item);
            gaveIds = true;
        }
    }
    if (gaveIds)
        record().setMultiActionData(items);

    // A toggle runs one step per press and moves on to the next at once, so that presses in
    // quick succession each run their own step.
    if (record().getThisActionUUID() == MultiAction::kToggle && index < 0) {
        const MultiAction::ToggleTurn turn = MultiAction::toggleTurn(record().getThisSettings(), int(items.size()));
        if (items.isEmpty())
            return;
        QJsonObject settings = record().getThisSettings();
        settings.insert(QStringLiteral("Index"), turn.next);
        record().setThisSettings(settings);
        emit sigUpdatePropertyInspectorStep(turn.next);
        if (turn.step < 0)
            return;
        if (items.at(turn.step).toObject().value(QLatin1String("UUID")).toString() == MultiAction::kDelay)
            return;
        // The key shows the step that runs.
        connect(this, &KXCellRunner::sigUpdateMultiActionThisSendImage, this,
                &KXCellRunner::updateMultiActionThisSendImage, Qt::UniqueConnection);
        emit sigUpdateMultiActionThisSendImage();
        index = turn.step;
    }

    const MultiAction::Plan plan = MultiAction::planFor(record().getThisActionUUID(), items, record().getThisSettings(),
                                                        index);
    auto control = std::make_shared<MultiAction::RunControl>();
    const QString key = QString::number(record().getLocation());
    {
        QMutexLocker locker(&multiActionMutex);
        runControls[key].append(control);
    }

    // The run keeps the executor that was there when it started.
    MultiActionStepExecutor *executor = &KXServices::get<MultiActionStepExecutor>();
    QPointer<KXActionCanvasLabel> self(&cell());
    MultiAction::Hooks hooks;
    hooks.runStep = [this, self, executor](const QJsonObject &step, int position, MultiAction::Phase phase) {
        const QString uuid = step.value(QLatin1String("UUID")).toString();
        if (MultiAction::isBuiltinKind(uuid)) {
            executor->runMultiActionStep(&cell(), step, position, phase == MultiAction::Phase::Down ? 0 : 1);
            return;
        }
        const bool down = phase == MultiAction::Phase::Down;
        QMetaObject::invokeMethod(
            this,
            [self, step, down] {
                if (self)
                    self->runner().sendMultiActionPluginStep(step, down);
            },
            Qt::QueuedConnection);
    };

    QThread *thread = QThread::create([this, plan, control, hooks, key] {
        MultiAction::run(plan, *control, hooks);
        QMutexLocker locker(&multiActionMutex);
        auto it = runControls.find(key);
        if (it != runControls.end()) {
            it->removeAll(control);
            if (it->isEmpty())
                runControls.erase(it);
        }
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    multiActionThreads.removeAll(QPointer<QThread>());
    multiActionThreads.append(thread);
    thread->start(QThread::InheritPriority);
}

bool KXCellRunner::stopMultiThreadControlList()
{
    QMutexLocker locker(&multiActionMutex);
    return stopRunsOfThisKey();
}

bool KXCellRunner::clearMultiThreadControlList()
{
    QMutexLocker locker(&multiActionMutex);
    if (!stopRunsOfThisKey())
        return false;
    runControls.clear();
    return true;
}

bool KXCellRunner::stopRunsOfThisKey()
{
    const auto it = runControls.constFind(QString::number(record().getLocation()));
    if (it == runControls.constEnd() || it->isEmpty())
        return false;
    for (const std::shared_ptr<MultiAction::RunControl> &control : *it)
        control->stop();
    return true;
}

bool KXCellRunner::isMultiActionRunning() const
{
    for (const QPointer<QThread> &thread : multiActionThreads) {
        if (thread && !thread->isFinished())
            return true;
    }
    return false;
}

void KXCellRunner::stopAndJoinMultiActions()
{
    {
        QMutexLocker locker(&multiActionMutex);
        for (const auto &controls : std::as_const(runControls)) {
            for (const std::shared_ptr<MultiAction::RunControl> &control : controls)
                control->stop();
        }
    }
    // A run's last step finishes (a pressed step is released) before its thread ends.
    for (const QPointer<QThread> &thread : std::as_const(multiActionThreads)) {
        if (thread) {
            thread->wait();
            delete thread.data();
        }
    }
    multiActionThreads.clear();
}

void KXCellRunner::windDown()
{
    stopAndJoinMultiActions();
    BuiltinActionExecutor::releaseHeldKeys(&cell());
    keyHeld.store(false);
    for (const QPointer<QThread> &thread : std::as_const(volumeHoldThreads)) {
        if (thread)
            thread->wait();
    }
    if (hotkeyTimerOFF == &cell())
        hotkeyTimerOFF = nullptr;
}

void KXCellRunner::sendMultiActionPluginStep(const QJsonObject &step, bool down)
{
    KXPluginServer *server = KXServices::get<CellPluginSystem>().server();
    if (!server)
        return;
    // A step names its key by the column and row of the key's location.
    ActionAddress address = itemAddress(step);
    const QPoint position = Utilities::getCoordinatesByLocation(address.modelKey, record().getLocation());
    address.column = position.x();
    address.row = position.y();
    server->multiActionStepEvent(down ? QStringLiteral("keyDown") : QStringLiteral("keyUp"), address);
}
