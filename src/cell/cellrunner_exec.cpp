#include "cell/cellrunner.h"
#include "cell/cellpluginsystem.h"

#include "cell/builtinactionexecutor.h"
#include "cell/executionservices.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"
#include "kxlibrary/simulatedkeyboardevent.h"
#include "kxlibrary/winclipboard.h"
#include "profile/kxprofilemanager.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJsonArray>
#include <QThread>
#include <QTimer>

// Running a cell's action: key presses and releases of its device, whole presses asked for by
// the application, the plugin events of its action and the device reports of hardware keys.

namespace {

using Executor = BuiltinActionExecutor;

constexpr int kEnterKey = 36;

const char *const kModifierFlags[] = {"KeyCmd",   "RKeyCmd",   "KeyCtrl",   "RKeyCtrl",
                                      "KeyShift", "RKeyShift", "KeyOption", "RKeyOption"};
const char *const kModifierSymbols[] = {"⌘", "R⌘", "⌃", "R⌃", "⇧", "R⇧", "⌥", "R⌥"};

bool startsWithAny(const QString &uuid, std::initializer_list<QLatin1String> prefixes)
{
    for (const QLatin1String prefix : prefixes) {
        if (uuid.startsWith(prefix))
            return true;
    }
    return false;
}

QList<unsigned short> hotkeyList(const QJsonObject &settings, int index, bool macFlags, bool macCode)
{
    QList<unsigned short> keys;
    const QString flagSuffix = macFlags ? QStringLiteral("_Mac") : QString();
    const HotkeyKeyValueHandler *handler = HotkeyKeyValueHandler::instance();
    for (int i = 0; i < 8; ++i) {
        if (KXCellRecord::getMultiactionItemHotkeyActionModifierKey(settings,
                                                                    QLatin1String(kModifierFlags[i]) + flagSuffix,
                                                                    index))
            keys.append(handler->getValue_Show(QString::fromUtf8(kModifierSymbols[i])));
    }
    const int code = KXCellRecord::getMultiactionItemHotkeyActionCode(settings,
                                                                      macCode ? QStringLiteral("VKeyCode_Mac")
                                                                              : QStringLiteral("VKeyCode"),
                                                                      index);
    if (code != -1)
        keys.append(ushort(code));
    return keys;
}

void sendCommand(KXDevice *device, const QByteArray &packet)
{
    if (!device || packet.isEmpty())
        return;
    QMutexLocker locker(&KXActionCanvasLabel::sendMutex);
    device->sendRecordNow(ImageStruct::command(packet), false);
}


} // namespace

// ---- Hotkey lists ------------------------------------------------------------------------------

QList<unsigned short> KXCellRunner::getHotkeyActionValues(const QString &uuid, const QJsonObject &settings, int index)
{
    const bool mac = startsWithAny(uuid, {ActionKinds::kHotkeyFamily, ActionKinds::kKnobHotkeyFamily,
                                          ActionKinds::kSuperHotkeyFamily});
    return hotkeyList(settings, index, mac, mac);
}

QList<unsigned short> KXCellRunner::getHotkeyActionValues(int index) const
{
    const QString uuid = record().getActionUUID();
    // A quick knob hotkey keeps its modifiers in the macOS fields and its key in the plain one.
    const bool quick = uuid.startsWith(QLatin1String("com.velmora.kexora.knob.quick.hotkey"));
    const bool mac = quick
                     || startsWithAny(uuid, {ActionKinds::kHotkeyFamily, ActionKinds::kKnobHotkeyFamily,
                                             ActionKinds::kSuperHotkeyFamily});
    return hotkeyList(record().subjectSettings(), index, mac, mac && !quick);
}

// ---- Entries -----------------------------------------------------------------------------------

QJsonObject KXCellRunner::executionRecord(const QString &uuid) const
{
    QJsonObject record;
    record.insert(QStringLiteral("UUID"), uuid);
    record.insert(QStringLiteral("Settings"), this->record().subjectSettings());
    record.insert(QStringLiteral("State"), this->record().getState());
    record.insert(QStringLiteral("States"), this->record().getStates());
    record.insert(QStringLiteral("Actions"), this->record().getMultiActionData());
    return record;
}

namespace {

bool isRemoved(const KXActionCanvasLabel *cell, const QString &uuid)
{
    return KXServices::get<CellPluginSystem>().isPluginRemoved(cell->record().getCurrentDeviceUUID(), uuid);
}

bool isSuspended(KXDevice *device)
{
    return device && KXServices::get<ExecutionDeviceView>().isExecutionSuspended(device);
}

// Only the built-in kinds run from the execution record: a plugin's action is handed to its
// plugin without the record being built on every press.
template <typename MakeRecord>
Executor::Result execute(const QString &uuid, Executor::Phase phase, const Executor::Context &context,
                         MakeRecord makeRecord)
{
    if (!uuid.isEmpty() && !Executor::isBuiltin(uuid)) {
        Executor::Result handed;
        handed.outcome = Executor::Outcome::HandedToPlugin;
        return handed;
    }
    return Executor::run(makeRecord(), phase, context);
}

} // namespace

void KXCellRunner::performActionKeyDown()
{
    const QString uuid = record().getActionUUID();
    if (isRemoved(&cell(), uuid))
        return;
    emit cell().sigPrintLog(QStringLiteral("KXActionCanvasLabel::performActionKeyDown() ") + uuid);
    bool forward = true;
    if (!uuid.isEmpty() && !isSuspended(record().getCurrentDevice())) {
        Executor::Context context;
        context.cell = &cell();
        context.device = record().getCurrentDevice();
        const Executor::Result result = execute(uuid, Executor::Phase::Down, context,
                                                [&] { return executionRecord(uuid); });
        forward = result.forwardPress;
        // The key-down goes out at once; a plugin that could not take it is not running.
        if (result.outcome == Executor::Outcome::HandedToPlugin) {
            if (!keyDown())
                showPluginNotRunning();
        } else if (result.outcome == Executor::Outcome::Failed) {
            showActionFailure(result.reason);
        }
    }
    if (forward)
        keyDownCord();
}

void KXCellRunner::performActionKeyUp()
{
    const QString uuid = record().getActionUUID();
    if (isRemoved(&cell(), uuid))
        return;
    emit cell().sigPrintLog(QStringLiteral("KXActionCanvasLabel::performActionKeyUp() ") + uuid);
    if (!uuid.isEmpty() && !isSuspended(record().getCurrentDevice())) {
        Executor::Context context;
        context.cell = &cell();
        context.device = record().getCurrentDevice();
        const Executor::Result result = execute(uuid, Executor::Phase::Up, context,
                                                [&] { return executionRecord(uuid); });
        if (result.outcome == Executor::Outcome::HandedToPlugin)
            keyUp();
        else if (result.outcome == Executor::Outcome::Failed)
            showActionFailure(result.reason);
    }
    keyUpCord();
}

void KXCellRunner::performAction(bool performKeyDown, bool performKeyUp, int delays, QString CustomActionUUID,
                                 int performActionCount)
{
    if (isRemoved(&cell(), record().getActionUUID()))
        return;
    const QString uuid = CustomActionUUID.isEmpty() ? record().getActionUUID() : CustomActionUUID;
    if (uuid.isEmpty())
        return;
    if (!performKeyDown && performKeyUp) {
        keyUp();
        return;
    }
    Executor::Context context;
    context.origin = Executor::Origin::Perform;
    context.cell = &cell();
    context.device = record().getCurrentDevice();
    context.count = performActionCount;
    const Executor::Result result = execute(uuid, Executor::Phase::Down, context,
                                            [&] { return executionRecord(uuid); });
    if (result.outcome == Executor::Outcome::HandedToPlugin) {
        if (!keyDown())
            showPluginNotRunning();
        if (performKeyUp)
            schedulePluginKeyUp(delays);
    } else if (result.outcome == Executor::Outcome::Failed) {
        showActionFailure(result.reason);
    }
}

bool KXCellRunner::reportPluginNotRunning(const QString &uuid)
{
    if (KXServices::get<CellPluginSystem>().isPluginActionConnected(uuid))
        return false;
    showPluginNotRunning();
    return true;
}

void KXCellRunner::showPluginNotRunning()
{
    showActionFailure(QStringLiteral("the plugin of this action is not running"));
}

void KXCellRunner::showActionFailure(const QString &reason)
{
    const QString line = QStringLiteral("%1 (%2): %3").arg(record().getActionUUID(), record().getContext(), reason);
    qWarning().noquote() << "Action not run:" << line;
    emit cell().sigPrintLog(QStringLiteral("Action not run: ") + line);
    cell().picture().showWarnMark = true;
    cell().sendThisPixmap();
    cell().redrawThisPixmap();
    QTimer::singleShot(Executor::timing().failureMarkMs, this, [this] {
        cell().picture().showWarnMark = false;
        cell().sendThisPixmap();
        cell().redrawThisPixmap();
    });
}

void KXCellRunner::releaseHeldKeys()
{
    keyHeld.store(false);
    Executor::releaseHeldKeys(&cell());
}

// ---- Plugin events -----------------------------------------------------------------------------

// ---- Device reports ----------------------------------------------------------------------------

void KXCellRunner::sendKeyboardDownCommand(const QList<HardwareKey> &keys)
{
    sendCommand(record().getCurrentDevice(), KXServices::get<DeviceCommandPackets>().keyPress(keys));
}

void KXCellRunner::sendKeyboardUpCommand(const QList<HardwareKey> &keys)
{
    KXDevice *device = record().getCurrentDevice();
    if (!device)
        return;
    QMutexLocker locker(&cell().sendMutex);
    const QList<QByteArray> reports = KXServices::get<DeviceCommandPackets>().keyRelease(keys);
    for (int i = 0; i < reports.size(); ++i) {
        if (i > 0)
            QThread::msleep(ulong(Executor::timing().releaseGapMs));
        sendCommand(device, reports.at(i));
    }
}

void KXCellRunner::sendVolumeControlActionCommand(quint8 usage)
{
    sendCommand(record().getCurrentDevice(), KXServices::get<DeviceCommandPackets>().consumerKey(usage));
}

// ---- Text --------------------------------------------------------------------------------------

QRecursiveMutex KXCellRunner::typingMutex;

void KXCellRunner::onSendString(const QString &text, bool sendEnter)
{
    QMutexLocker locker(&typingMutex);
    SimulatedKeyboardEvent keyboard;
    keyboard.sendString(text);
    QThread::msleep(ulong(Executor::timing().textEnterPauseMs));
    if (sendEnter)
        keyboard.sendKey(kEnterKey, true);
}

void KXCellRunner::onCopyPasteTextData(const QString &text, bool sendEnter, bool secret)
{
    QMutexLocker locker(&typingMutex);
    WinClipboard::copy(text);
    const QStringList paste = WinClipboard::getPasteCommand();
    QThread *thread = QThread::create([paste, sendEnter] {
        SimulatedKeyboardEvent keyboard;
        keyboard.implementSimulateKeyboardInput(paste, true);
        if (sendEnter)
            keyboard.sendKey(kEnterKey, true);
    });
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    if (secret) {
        // A pasted password does not stay on the clipboard; the target has read it by the time
        // the paste keys are up, and a short grace covers targets that read late.
        QObject::connect(thread, &QThread::finished, qApp, [text] {
            QTimer::singleShot(Executor::timing().secretClipboardMs, qApp, [text] {
                QClipboard *clipboard = QGuiApplication::clipboard();
                for (QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
                    if (clipboard->text(mode) == text)
                        clipboard->clear(mode);
                }
            });
        });
    }
    thread->start();
}

// ---- Keyboard lights and layout ----------------------------------------------------------------

namespace {

int *lightCopy(KXDevice *device, int which)
{
    return device ? KXServices::get<ExecutionDeviceView>().keyboardLight(device, which) : nullptr;
}

QByteArray lightPacket(int which, int value)
{
    const DeviceCommandPackets &packets = KXServices::get<DeviceCommandPackets>();
    return which == 0   ? packets.lightingBrightness(value)
           : which == 1 ? packets.lightingMode(value)
                        : packets.lightingSpeed(value);
}

} // namespace

void KXCellRunner::SendLEDLight(int level)
{
    sendCommand(record().getCurrentDevice(), lightPacket(0, level));
}

void KXCellRunner::SendLEDSpeed(int speed)
{
    sendCommand(record().getCurrentDevice(), lightPacket(2, speed));
}

void KXCellRunner::LEDLightADD()
{
    if (int *level = lightCopy(record().getCurrentDevice(), 0); level && *level <= 4) {
        SendLEDLight(*level + 1);
        ++*level;
    }
}

void KXCellRunner::LEDLightSUB()
{
    if (int *level = lightCopy(record().getCurrentDevice(), 0); level && *level > 0) {
        SendLEDLight(*level - 1);
        --*level;
    }
}

void KXCellRunner::SendLEDSpeedADD()
{
    if (int *speed = lightCopy(record().getCurrentDevice(), 2); speed && *speed <= 6) {
        SendLEDSpeed(*speed + 1);
        ++*speed;
    }
}

void KXCellRunner::SendLEDSpeedSUB()
{
    if (int *speed = lightCopy(record().getCurrentDevice(), 2); speed && *speed >= 2) {
        SendLEDSpeed(*speed - 1);
        --*speed;
    }
}

void KXCellRunner::LEDModeChange()
{
    if (int *mode = lightCopy(record().getCurrentDevice(), 1)) {
        *mode = (*mode + 1) % 10;
        sendCommand(record().getCurrentDevice(), lightPacket(1, *mode));
    }
}

void KXCellRunner::SendChangeWincMacMode(bool windows)
{
    sendCommand(record().getCurrentDevice(), KXServices::get<DeviceCommandPackets>().keyboardSystem(windows));
}

void KXCellRunner::ChangeWincMac()
{
    KeyboardSystemChoice &choice = KXServices::get<KeyboardSystemChoice>();
    if (const QString current = choice.current(); !current.isEmpty()) {
        const bool windows = current != QLatin1String("Windows");
        choice.choose(windows ? QStringLiteral("Windows") : QStringLiteral("Mac"));
        record().setState(windows ? 0 : 1);
        return;
    }
    // Without the settings' choice the key's own state says which layout is on.
    const bool windows = record().getState() != 0;
    record().setState(windows ? 0 : 1);
    SendChangeWincMacMode(windows);
}

// ---- Hold loops, pages, carousel ---------------------------------------------------------------

void KXCellRunner::startBrightnessHoldLoop(int direction)
{
    const QPointer<KXDevice> device = record().getCurrentDevice();
    const auto step = [this, device](int way) {
        KXDevice *target = device.data();
        if (Executor::stepKeyBrightness(target, way))
            emit sigUpdateActionProgressDisplay(target);
    };
    step(direction);
    Executor::holdRepeat(&cell(), device, [this] { keyHeld.store(false); });
    // The hold keeps the way of its press: the thread reads nothing of the cell's action, which
    // the interface thread may change meanwhile.
    QThread *thread = QThread::create([this, step, direction] {
        if (keyHeld.exchange(true))
            return;
        const Executor::Timing timing = Executor::timing();
        QThread::msleep(ulong(timing.holdFirstMs));
        while (keyHeld.load()) {
            step(direction);
            QThread::msleep(ulong(timing.brightnessStepMs));
        }
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    volumeHoldThreads.removeAll(QPointer<QThread>());
    volumeHoldThreads.append(thread);
    thread->start(QThread::InheritPriority);
}

bool KXCellRunner::isShownPage(int pageIndex) const
{
    KXProfileManager *profiles = KXProfileManager::instance();
    if (!profiles)
        return false;
    const QJsonObject pages = profiles
                                  ->getProfileData(record().getCurrentMainProfileName(),
                                                   record().getCurrentMainProfilePath())
                                  .manifest.object()
                                  .value(QLatin1String("Pages"))
                                  .toObject();
    const QJsonArray ids = pages.value(QLatin1String("Pages")).toArray();
    if (pageIndex < 1 || pageIndex > ids.size())
        return false;
    return ids.at(pageIndex - 1).toString() == pages.value(QLatin1String("Current")).toString();
}

void KXCellRunner::PlayPerformMultiActionLunBo()
{
    auto *timer = new QTimer(this);
    timer->setInterval(record().getThisSettings().value(QLatin1String("StepTime")).toInt(1500));
    connect(timer, &QTimer::timeout, this, &KXCellRunner::stepCarousel);
    if (lunBoTimer) {
        lunBoTimer->stop();
        lunBoTimer->deleteLater();
    }
    lunBoTimer = timer;
}
