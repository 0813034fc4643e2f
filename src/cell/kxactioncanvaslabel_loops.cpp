#include "cell/kxactioncanvaslabel.h"

#include "cell/builtinactionexecutor.h"
#include "common/utilities_settings.h"
#include "kxlibrary/simulatedkeyboardevent.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QMovie>
#include <QThread>
#include <QTimer>

namespace {

constexpr int kVolumeUpKey = 175;
constexpr int kVolumeDownKey = 174;
constexpr int kVolumeUpOperation = 5;
constexpr int kVolumeDownOperation = 6;

std::atomic<int> volumeHoldFirstMs{250};
std::atomic<int> volumeHoldStepMs{10};

QMutex &keyPosterMutex()
{
    static QMutex mutex;
    return mutex;
}

KXActionCanvasLabel::KeyPoster &keyPosterStore()
{
    static KXActionCanvasLabel::KeyPoster poster;
    return poster;
}

// Hands a key to the input simulation of the device library (SimulatedKeyboardEvent::sendKeyDown
// for a key-down event, SimulatedKeyboardEvent::sendKey with false for a complete press), which
// installs itself through setKeyPoster. May run on any thread.
void postSimulatedKey(int keyCode, bool downOnly)
{
    KXActionCanvasLabel::KeyPoster poster;
    {
        QMutexLocker locker(&keyPosterMutex());
        poster = keyPosterStore();
    }
    if (poster) {
        poster(keyCode, downOnly);
        return;
    }
    SimulatedKeyboardEvent keyboard;
    if (downOnly)
        keyboard.sendKeyDown(ushort(keyCode));
    else
        keyboard.sendKey(ushort(keyCode), false);
}

QPointer<QDialog> &tipsDialogStore()
{
    static QPointer<QDialog> dialog;
    return dialog;
}

} // namespace

void KXActionCanvasLabel::setKeyPoster(const KeyPoster &poster)
{
    QMutexLocker locker(&keyPosterMutex());
    keyPosterStore() = poster;
}

// ---- Animated image playback -------------------------------------------------------------------

bool KXActionCanvasLabel::startMotionGraphPlayback(const QByteArray &imageBytes)
{
    QMutexLocker locker(&picture().motionGraphMutex);
    tryToStopMotionGraphMovie();
    // The countdown stays stopped: the view's tick leaves this animation to the frame timer.
    if (!picture().loadMotionGraphMovie(imageBytes, QStringLiteral("plugin picture")))
        return false;
    picture().motionGraphFirstStart = false;

    auto *timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &KXActionCanvasLabel::onMotionGraphFrameTick);
    picture().motionGraphTimer = timer;
    timer->start(1);
    return true;
}

bool KXActionCanvasLabel::isMotionGraph() const
{
    return !picture().motionGraphMovie.isNull();
}

void KXActionCanvasLabel::onMotionGraphFrameTick()
{
    QMutexLocker locker(&picture().motionGraphMutex);
    if (picture().motionGraphTimer)
        picture().motionGraphTimer->stop();

    ++picture().motionGraphFrameIndex;
    if (picture().motionGraphFrameIndex >= picture().motionFrameCache.frameCount)
        picture().motionGraphFrameIndex = 0;
    const int index = picture().motionGraphFrameIndex;
    if (!picture().motionGraphMovie || index < 0 || index >= picture().motionGraphMovie->frameCount())
        return; // the animation ends here

    const bool encoded = index < picture().motionFrameCache.frameImages.size()
                         && !picture().motionFrameCache.frameImages.at(index).isEmpty();
    if (!encoded) {
        picture().motionGraphMovie->jumpToFrame(index);
        picture().tmpMotionGraphImage = picture().motionGraphMovie->currentImage();
        if (index < picture().motionFrameCache.frameDelays.size())
            picture().motionFrameCache.frameDelays[index] = picture().motionGraphMovie->nextFrameDelay();
    }
    if (currentDevice && currentDevice->isHidDeviceOpen()) {
        // The send takes the cell send lock first and this lock after it.
        locker.unlock();
        emit sigSendThisPixmap();
        locker.relock();
    }
    if (picture().motionGraphTimer && index < picture().motionFrameCache.frameDelays.size())
        picture().motionGraphTimer->start(picture().motionFrameCache.frameDelays.at(index));
}

// ---- Hotkey auto-repeat ------------------------------------------------------------------------

bool KXActionCanvasLabel::isModifierKeyCode(int keyCode)
{
    switch (keyCode) {
    case 54: case 55: case 56: case 58: case 59: case 60: case 61: case 62:
        return true;
    default:
        return false;
    }
}

int KXActionCanvasLabel::autoRepeatKeyCode(const QList<int> &keyCodes)
{
    if (keyCodes.isEmpty() || isModifierKeyCode(keyCodes.last()))
        return -1; // modifiers are held, not repeated
    return keyCodes.last();
}

void KXActionCanvasLabel::onHotkeyAutoRepeatTick(const QList<int> &keyCodes)
{
    const int keyCode = autoRepeatKeyCode(keyCodes);
    if (keyCode != -1)
        postSimulatedKey(keyCode, true);
}

QTimer *KXActionCanvasLabel::hotkeyTimer()
{
    static QPointer<QTimer> timer;
    if (!timer)
        timer = new QTimer(QCoreApplication::instance());
    return timer.data();
}

// ---- Knob turn accelerators --------------------------------------------------------------------

KXActionCanvasLabel::KnobAccelerator &KXActionCanvasLabel::knobAccelerator(KnobAcceleratorKind kind)
{
    static std::array<KnobAccelerator, 4> accelerators;
    return accelerators[size_t(kind)];
}

int KXActionCanvasLabel::knobAcceleratorPeriod(KnobAcceleratorKind kind)
{
    return kind == KnobAcceleratorKind::QuickHotkey ? 100 : 30;
}

void KXActionCanvasLabel::touchKnobAccelerator(KnobAcceleratorKind kind)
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

// ---- Volume hold loop --------------------------------------------------------------------------

void KXActionCanvasLabel::setVolumeHoldTimingForTesting(int firstMs, int stepMs)
{
    volumeHoldFirstMs.store(firstMs);
    volumeHoldStepMs.store(stepMs);
}

void KXActionCanvasLabel::setKeyHeld(bool held)
{
    keyHeld.store(held);
    if (!held)
        BuiltinActionExecutor::forgetRepeat(this);
}

bool KXActionCanvasLabel::isKeyHeld() const
{
    return keyHeld.load();
}

void KXActionCanvasLabel::startVolumeHoldLoop(int operationIndex)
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
    BuiltinActionExecutor::holdRepeat(this, currentDevice, [this] { keyHeld.store(false); });
    thread->start(QThread::InheritPriority);
}

void KXActionCanvasLabel::onVolumeHoldStep()
{
    KXDevice *device = currentDevice.data();
    emit sigUpdateActionProgressDisplay(device);
    emit sigUpdateKnobPressedDisplay(device);
}

// ---- Motion-graph tips dialog ------------------------------------------------------------------

void KXActionCanvasLabel::attachMotionGraphTipsDialog(QDialog *dialog, QCheckBox *askNoMore,
                                                      QAbstractButton *okButton)
{
    if (!dialog)
        return;
    tipsDialogStore() = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QObject::destroyed, [] { tipsDialogStore().clear(); });
    if (okButton) {
        const QPointer<QCheckBox> box(askNoMore);
        QObject::connect(okButton, &QAbstractButton::clicked, dialog, [dialog, box] {
            if (box && box->isChecked())
                Utilities::setShowQueryMotionGraphTipsDialogFlag(false);
            dialog->close();
        });
    }
}

QDialog *KXActionCanvasLabel::motionGraphTipsDialog()
{
    return tipsDialogStore().data();
}
