#include "cell/cellrunner.h"

#include "cell/builtinactionexecutor.h"
#include "cell/cellrunservices.h"
#include "common/kxservices.h"
#include "kxlibrary/simulatedkeyboardevent.h"

#include <QCoreApplication>
#include <QMutex>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kVolumeUpKey = 175;
constexpr int kVolumeDownKey = 174;
constexpr int kVolumeUpOperation = 5;
constexpr int kVolumeDownOperation = 6;

std::atomic<int> volumeHoldFirstMs{250};
std::atomic<int> volumeHoldStepMs{10};

void postSimulatedKey(int keyCode, bool downOnly)
{
    KXServices::get<SimulatedKeyPoster>().postKey(keyCode, downOnly);
}

} // namespace

QPointer<KXActionCanvasLabel> KXCellRunner::hotkeyTimerOFF;

// SimulatedKeyboardEvent::sendKeyDown for a key-down event, SimulatedKeyboardEvent::sendKey with
// false for a complete press.
void DesktopKeyPoster::postKey(int keyCode, bool downOnly)
{
    SimulatedKeyboardEvent keyboard;
    if (downOnly)
        keyboard.sendKeyDown(ushort(keyCode));
    else
        keyboard.sendKey(ushort(keyCode), false);
}

// ---- Hotkey auto-repeat -------------------------------------------------------------------------

bool KXCellRunner::isModifierKeyCode(int keyCode)
{
    switch (keyCode) {
    case 54:
    case 55:
    case 56:
    case 58:
    case 59:
    case 60:
    case 61:
    case 62: return true;
    default: return false;
    }
}

int KXCellRunner::autoRepeatKeyCode(const QList<int> &keyCodes)
{
    if (keyCodes.isEmpty() || isModifierKeyCode(keyCodes.last()))
        return -1; // modifiers are held, not repeated
    return keyCodes.last();
}

void KXCellRunner::onHotkeyAutoRepeatTick(const QList<int> &keyCodes)
{
    const int keyCode = autoRepeatKeyCode(keyCodes);
    if (keyCode != -1)
        postSimulatedKey(keyCode, true);
}

QTimer *KXCellRunner::hotkeyTimer()
{
    static QPointer<QTimer> timer;
    if (!timer)
        timer = new QTimer(QCoreApplication::instance());
    return timer.data();
}

// ---- Knob turn accelerators ---------------------------------------------------------------------

KXCellRunner::KnobAccelerator &KXCellRunner::knobAccelerator(KnobAcceleratorKind kind)
{
    static std::array<KnobAccelerator, 4> accelerators;
    return accelerators[size_t(kind)];
}

int KXCellRunner::knobAcceleratorPeriod(KnobAcceleratorKind kind)
{
    return kind == KnobAcceleratorKind::QuickHotkey ? 100 : 30;
}

void KXCellRunner::touchKnobAccelerator(KnobAcceleratorKind kind)
{
    KnobAccelerator &accelerator = knobAccelerator(kind);
    if (!accelerator.timer) {
        accelerator.timer = new QTimer(QCoreApplication::instance());
        accelerator.timer->setSingleShot(true);
        accelerator.timer->setInterval(knobAcceleratorPeriod(kind));
        // The knob rested for a whole period: the next turn starts a new burst.
        QObject::connect(accelerator.timer, &QTimer::timeout, [kind] {
            KnobAccelerator &state = knobAccelerator(kind);
            if (kind == KnobAcceleratorKind::QuickHotkey) {
                state.idle = true;
            } else {
                state.repeatCount = 1;
                state.burstDirection = -1;
            }
        });
    }
    accelerator.timer->start();
}

// ---- Volume hold loop ---------------------------------------------------------------------------

void KXCellRunner::setVolumeHoldTimingForTesting(int firstMs, int stepMs)
{
    volumeHoldFirstMs.store(firstMs);
    volumeHoldStepMs.store(stepMs);
}

void KXCellRunner::setKeyHeld(bool held)
{
    keyHeld.store(held);
    if (!held)
        BuiltinActionExecutor::forgetRepeat(&cell());
}

bool KXCellRunner::isKeyHeld() const
{
    return keyHeld.load();
}

void KXCellRunner::startVolumeHoldLoop(int operationIndex)
{
    // The operation is taken now; the loop reads nothing else of the cell but the hold flag, and
    // the cell waits for the loop before it goes.
    QThread *thread = QThread::create([this, operationIndex] {
        if (keyHeld.exchange(true))
            return;
        QThread::msleep(ulong(volumeHoldFirstMs.load()));
        while (keyHeld.load()) {
            int keyCode = -1;
            if (operationIndex == kVolumeUpOperation)
                keyCode = kVolumeUpKey;
            else if (operationIndex == kVolumeDownOperation)
                keyCode = kVolumeDownKey;
            if (keyCode != -1) {
                postSimulatedKey(keyCode, false);
                emit sigVolumeHoldStepPrivate();
            }
            QThread::msleep(ulong(volumeHoldStepMs.load()));
        }
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    volumeHoldThreads.removeAll(QPointer<QThread>());
    volumeHoldThreads.append(thread);
    BuiltinActionExecutor::holdRepeat(&cell(), record().getCurrentDevice(), [this] { keyHeld.store(false); });
    thread->start(QThread::InheritPriority);
}

void KXCellRunner::onVolumeHoldStep()
{
    KXDevice *device = record().getCurrentDevice();
    emit sigUpdateActionProgressDisplay(device);
    emit sigUpdateKnobPressedDisplay(device);
}
