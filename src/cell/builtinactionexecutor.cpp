/*
 * Carries out the action kinds the application runs itself. run() reads the UUID and settings,
 * moves work that touches a cell to the cell's thread, and lets runDown or runUp look the kind up
 * in the table built by behaviours(), whose small adapters call the function for that kind. Kinds
 * without a behaviour come back as HandedToPlugin. Keys that stay down are recorded by owner in
 * one HeldStore behind a mutex, so that a key-up, a vanished device or releaseAllHeldKeys can let
 * them go. The timing has a store of its own, and a single repeat timer is shared between the
 * cells.
 */
#include "cell/builtinactionexecutor.h"
#include "cell/cellpluginsystem.h"

#include "cell/executionservices.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"
#include "common/actionkinds.h"
#include "common/utilities_apps.h"
#include "common/utilities_files.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_capabilities.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"
#include "kxlibrary/quartzmouse.h"
#include "kxlibrary/simulatedkeyboardevent.h"
#include "kxlibrary/simulatedmouseevent.h"
#include "kxlibrary/touchbarcontrol.h"
#include "kxlibrary/volumecontroller.h"
#include "system/desktoptools.h"
#include "common/languageutilities.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace {

using Executor = BuiltinActionExecutor;
using Phase = Executor::Phase;
using Origin = Executor::Origin;
using Outcome = Executor::Outcome;
using Result = Executor::Result;
using Context = Executor::Context;
using HardwareKey = Executor::HardwareKey;

const QString kPrefix = QStringLiteral("com.brenwick.kexora.");

QString kind(const char *suffix)
{
    return kPrefix + QLatin1String(suffix);
}

// ---- Settings readers: the default applies when the key is missing or holds another type ----

int intOf(const QJsonObject &settings, const char *key, int whenMissing)
{
    // A number kept as text counts too: "3" gives 3, while "3x" gives the default. A JSON number
    // with a fraction also falls back to the default, since toInt accepts whole values only.
    const QJsonValue value = settings.value(QLatin1String(key));
    if (value.isDouble())
        return value.toInt(whenMissing);
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().toInt(&ok);
        return ok ? number : whenMissing;
    }
    return whenMissing;
}

bool boolOf(const QJsonObject &settings, const char *key, bool whenMissing)
{
    const QJsonValue value = settings.value(QLatin1String(key));
    return value.isBool() ? value.toBool() : whenMissing;
}

QString textOf(const QJsonObject &settings, const char *key)
{
    return settings.value(QLatin1String(key)).toString();
}

// 1 when the key is missing, 0 when it holds no number.
int pageIndexOf(const QJsonObject &settings)
{
    // A missing key gives page 1, a stored 4 or "4" gives 4, and a text such as "x" gives 0, so a
    // key that was not set and a key that cannot be read end differently.
    const QJsonValue value = settings.value(QLatin1String("PageIndex"));
    if (value.isUndefined())
        return 1;
    if (value.isDouble())
        return value.toInt();
    bool ok = false;
    const int number = value.toString().toInt(&ok);
    return ok ? number : 0;
}

Result done()
{
    return {};
}

Result failed(const QString &reason)
{
    Result result;
    result.outcome = Outcome::Failed;
    result.reason = reason;
    return result;
}

Result plugin()
{
    Result result;
    result.outcome = Outcome::HandedToPlugin;
    return result;
}

QString modelKeyOf(const Context &context)
{
    return context.device ? context.device->getCurrentDeviceUUID() : QString();
}

bool deviceOpen(const Context &context)
{
    return context.device && context.device->isHidDeviceOpen();
}

// ---- Shared state -----------------------------------------------------------------------------

struct ServiceStore
{
    QMutex mutex;
    Executor::Timing timing;
};

// Built on first use, which keeps it clear of the construction order of globals in different
// source files; C++ lets just one thread construct it.
ServiceStore &store()
{
    static ServiceStore instance;
    return instance;
}

// What actions hold down, by owner. Owners are compared by address only, never dereferenced.
struct HeldStore
{
    // Guards both containers. It is a plain QMutex that one thread cannot lock twice, so code that
    // holds it must not call a function that takes it, such as the hold, release and forget
    // functions below.
    QMutex mutex;
    // One pair for each recorded press, so a key held twice stands here twice and releaseKeys
    // takes away one of the two.
    QList<QPair<const QObject *, unsigned short>> keys; // press order
    struct DeviceHold
    {
        // Guarded, so a hold whose device was deleted reads null here and releaseDeviceHold sends
        // no report for it.
        QPointer<KXDevice> device;
        QList<HardwareKey> keys; // empty for a consumer key
        bool consumer = false;
        // When set it takes precedence: releaseDeviceHold calls it and ignores the key list and
        // the consumer flag.
        std::function<void()> stop; // a hold loop
    };
    // A multi hash, so that a second hold of the same owner is added instead of replacing the
    // first.
    QMultiHash<const QObject *, DeviceHold> deviceHolds;
};

HeldStore &held()
{
    static HeldStore instance;
    return instance;
}

// ---- Device records ---------------------------------------------------------------------------

void sendNow(KXDevice *device, const QByteArray &packet)
{
    if (!device || packet.isEmpty())
        return;
    // The mutex belongs to the cell class, so a record from here waits for other senders that use
    // the same lock.
    QMutexLocker locker(&KXActionCanvasLabel::sendMutex);
    device->sendRecordNow(ImageStruct::command(packet), false);
}

void sendReleaseReports(KXDevice *device, const QList<HardwareKey> &keys)
{
    if (!device)
        return;
    const QList<QByteArray> reports = KXServices::get<DeviceCommandPackets>().keyRelease(keys);
    const int gap = Executor::timing().releaseGapMs;
    // The pause lies between reports, not before the first or after the last: with a gap of 10 ms,
    // three reports take about 20 ms. It blocks the calling thread, so the lock on the held store
    // should not be kept around this call.
    for (int i = 0; i < reports.size(); ++i) {
        if (i > 0)
            QThread::msleep(ulong(gap));
        sendNow(device, reports.at(i));
    }
}

void sendConsumer(KXDevice *device, int usage)
{
    sendNow(device, KXServices::get<DeviceCommandPackets>().consumerKey(usage));
}

void releaseDeviceHold(const HeldStore::DeviceHold &hold)
{
    if (hold.stop) {
        hold.stop();
        return;
    }
    if (!hold.device)
        return;
    // Usage 0 lets the consumer key go; the key-up in media() sends the same value through the
    // cell.
    if (hold.consumer)
        sendConsumer(hold.device, 0);
    else
        sendReleaseReports(hold.device, hold.keys);
}

// ---- Hotkeys ----------------------------------------------------------------------------------

QList<unsigned short> hotkeyKeys(const QString &uuid, const QJsonObject &settings, int index)
{
    return KXCellRunner::getHotkeyActionValues(uuid, settings, index);
}

bool containsFunctionKey(const QList<unsigned short> &keys)
{
    const HotkeyKeyValueHandler *handler = HotkeyKeyValueHandler::instance();
    for (unsigned short key : keys) {
        if (handler->isFunctionsKey(key))
            return true;
    }
    return false;
}

// One (code, is-modifier) pair per key, in order. With runningSum the modifier codes add up as
// the press list of a whole programmatic press has them; they are OR-ed, so that a modifier
// that comes twice cannot carry into the next bit.
QList<HardwareKey> hardwareKeys(const QList<unsigned short> &keys, bool runningSum)
{
    const HotkeyKeyValueHandler *handler = HotkeyKeyValueHandler::instance();
    QList<HardwareKey> pairs;
    quint8 sum = 0;
    for (unsigned short key : keys) {
        if (handler->isModifiers(key)) {
            const quint8 bit = handler->mapToHardwareModifiersKey(key);
            // With the running sum on, the bits 1 and 2 give the codes 1 and then 3, and a second
            // 1 leaves 3 where an addition would make 4. With it off the pairs carry 1 and 2 as
            // they are. Ordinary keys in between do not reset the sum.
            sum = quint8(sum | bit);
            pairs.append({runningSum ? sum : bit, true});
        } else {
            pairs.append({handler->mapToHardwareKey(key), false});
        }
    }
    return pairs;
}

void chord(const QList<unsigned short> &keys)
{
    SimulatedKeyboardEvent keyboard;
    keyboard.implementSimulateKeyboardInput(keys, false);
}

// The timer is shared, and startAutoRepeat connects a new lambda each time. Without the disconnect
// the next start would leave the old cell's lambda connected as well, and both would type at every
// tick. Clearing hotkeyTimerOFF marks that no cell is repeating.
void stopAutoRepeat()
{
    QTimer *timer = KXCellRunner::hotkeyTimer();
    timer->stop();
    QObject::disconnect(timer, &QTimer::timeout, nullptr, nullptr);
    KXCellRunner::hotkeyTimerOFF = nullptr;
}

// The repeat re-reads the cell's keys at every tick, so an edit while held takes effect.
void startAutoRepeat(KXActionCanvasLabel *cell, int firstMs)
{
    QTimer *timer = KXCellRunner::hotkeyTimer();
    // The cell is the context object of the connection, so Qt drops the lambda when the cell is
    // deleted. That alone does not stop the timer.
    QObject::connect(timer, &QTimer::timeout, cell, [cell, timer] {
        // The first wait may differ from the others: it lasts firstMs, and from the first tick on
        // the interval is repeatMs.
        timer->setInterval(Executor::timing().repeatMs);
        QList<int> codes;
        for (unsigned short key : cell->runner().getHotkeyActionValues(0))
            codes.append(key);
        const int repeat = KXCellRunner::autoRepeatKeyCode(codes);
        // Only a key-down is sent, as the keys are already held through holdKeys and get their
        // key-up from the release functions. With -1 there is nothing to repeat among these keys,
        // and the tick passes.
        if (repeat != -1) {
            SimulatedKeyboardEvent keyboard;
            keyboard.sendKeyDown(ushort(repeat));
        }
    });
    timer->start(firstMs);
    KXCellRunner::hotkeyTimerOFF = cell;
}

// The press takes one of three paths by its origin. A step of a multi-action does its work at
// once, a Perform press gets no key-up and so has to finish or switch within this call, and a
// device key can hold its keys until hotkeyUp releases them. In the last two paths mode 0 types
// the keys and mode 1 repeats them.
Result hotkeyDown(const QString &uuid, const QJsonObject &settings, const Context &context)
{
    const int mode = intOf(settings, "hotkeyRadioButtonIndex", -1);
    const QList<unsigned short> keys = hotkeyKeys(uuid, settings, 0);
    if (keys.isEmpty()) {
        // A preset key that was never given keys of its own types what its name says.
        const QList<unsigned short> preset = Executor::presetHotkey(uuid);
        if (preset.isEmpty())
            return failed(QStringLiteral("the hotkey has no keys"));
        chord(preset);
        return done();
    }
    KXActionCanvasLabel *cell = context.cell.data();

    if (context.origin == Origin::Step) {
        // A step never leaves keys down past its run: hold modes press or release only.
        SimulatedKeyboardEvent keyboard;
        if (mode == 2)
            keyboard.sendKeysDown(keys, false);
        else if (mode == 3)
            keyboard.sendKeysUp(keys, false);
        else
            for (int i = 0, n = qMax(1, intOf(settings, "executionTimes", 1)); i < n; ++i)
                chord(keys);
        return done();
    }

    if (context.origin == Origin::Perform) {
        switch (mode) {
        case 0:
            for (int i = 0, n = intOf(settings, "executionTimes", 1); i < n; ++i)
                chord(keys);
            return done();
        case 1: {
            if (!cell)
                return failed(QStringLiteral("the key is gone"));
            // Another cell's held keys go up with its repeat, so nothing stays pressed.
            QPointer<KXActionCanvasLabel> previous = KXCellRunner::hotkeyTimerOFF;
            // stopAutoRepeat clears hotkeyTimerOFF, so the earlier cell had to be copied before
            // this line.
            if (KXCellRunner::hotkeyTimer()->isActive())
                stopAutoRepeat();
            if (previous && previous != cell)
                Executor::releaseHeldKeys(previous);
            // Without a key-up the press works as a switch: if this cell still holds keys from an
            // earlier press they are released and the repeat stays off, otherwise they go down and
            // the repeat begins.
            if (!Executor::heldKeys(cell).isEmpty()) {
                Executor::releaseHeldKeys(cell);
                return done();
            }
            Executor::holdKeys(cell, keys);
            startAutoRepeat(cell, Executor::timing().repeatMs);
            return done();
        }
        case 2:
            if (cell)
                Executor::holdKeys(cell, keys);
            return done();
        case 3:
            // With a cell the keys also leave the held list; without one there is no owner to look
            // up, and the key-up alone is sent.
            if (cell)
                Executor::releaseKeys(cell, keys);
            else
                SimulatedKeyboardEvent().sendKeysUp(keys, false);
            return done();
        default: chord(keys); return done();
        }
    }

    // A key of a device.
    if (mode == 0) {
        chord(keys);
        return done();
    }
    if (!cell)
        return failed(QStringLiteral("the key is gone"));
    if (mode == 1) {
        Result result;
        result.forwardPress = false;
        QTimer *timer = KXCellRunner::hotkeyTimer();
        if (timer->isActive()) {
            const bool mine = KXCellRunner::hotkeyTimerOFF == cell;
            stopAutoRepeat();
            if (mine)
                return result; // the second press switches the repeat off
        }
        Executor::holdKeys(cell, keys);
        startAutoRepeat(cell, Executor::timing().repeatFirstMs);
        return result;
    }
    // Modes other than 0 and 1, a missing one included, hold the keys until hotkeyUp. They are in
    // the held store, so they also go up when the device is unplugged first.
    Executor::holdKeys(cell, keys);
    return done();
}

Result hotkeyUp(const QJsonObject &settings, const Context &context)
{
    const int mode = intOf(settings, "hotkeyRadioButtonIndex", -1);
    if (KXCellRunner::hotkeyTimer()->isActive())
        stopAutoRepeat();
    // Whatever this key pressed goes up, last first, even when its settings changed meanwhile.
    if (mode != 0 && context.cell)
        Executor::releaseHeldKeys(context.cell);
    return done();
}

// Types the key set named by "Index", then moves the cell on: its state goes to the next one and
// the stored index flips between 0 and 1. From index 0 the first set is typed and 1 is stored, so
// the next press types the other. The cell moves on even when the set is empty, and only after
// that is the failure returned.
Result hotkeySwitch(const QString &uuid, const QJsonObject &settings, const Context &context)
{
    const int index = intOf(settings, "Index", 0);
    const QList<unsigned short> keys = hotkeyKeys(uuid, settings, index);
    if (!keys.isEmpty())
        chord(keys);
    KXActionCanvasLabel *cell = context.cell.data();
    if (!cell)
        return keys.isEmpty() ? failed(QStringLiteral("the hotkey has no keys")) : done();
    const int count = cell->record().getStates().size();
    if (count > 0) // no states: the state stays
        cell->record().setState((cell->record().getState() + 1) % count);
    // Anything but 0 turns back to 0, so an index of 5 left in the settings is gone after one
    // press.
    const int next = index == 0 ? 1 : 0;
    QJsonObject newSettings = settings;
    newSettings.insert(QStringLiteral("Index"), next);
    cell->record().setSettings(newSettings);
    emit cell->runner().sigHotkeySwitchRadio(cell, next);
    cell->picture().tryToStartMotionGraphMovie();
    cell->redrawThisPixmap();
    cell->sendThisPixmap();
    return keys.isEmpty() ? failed(QStringLiteral("the hotkey has no keys")) : done();
}

// The keys are typed by the device's own keyboard, on commands sent to it. A device key sends the
// down command and leaves the release to its key-up; any other origin has no key-up and schedules
// the release itself. On key-up the hold is forgotten even when the device is closed and no
// command can be sent.
Result hardwareHotkey(const QString &uuid, const QJsonObject &settings, Phase phase, const Context &context)
{
    const QList<unsigned short> keys = hotkeyKeys(uuid, settings, 0);
    if (keys.isEmpty())
        return phase == Phase::Down ? failed(QStringLiteral("the hotkey has no keys")) : done();
    // The keyboard cannot type function keys: they are typed by simulation, whole, on press.
    if (containsFunctionKey(keys)) {
        if (phase == Phase::Down)
            chord(keys);
        return done();
    }
    KXActionCanvasLabel *cell = context.cell.data();
    if (phase == Phase::Up) {
        if (cell) {
            if (deviceOpen(context))
                cell->runner().sendKeyboardUpCommand(hardwareKeys(keys, false));
            Executor::forgetHardwareHold(cell);
        }
        return done();
    }
    if (!deviceOpen(context))
        return failed(QStringLiteral("the keyboard is not connected"));
    if (!cell)
        return failed(QStringLiteral("the key is gone"));

    if (context.origin == Origin::Key) {
        const QList<HardwareKey> pairs = hardwareKeys(keys, false);
        cell->runner().sendKeyboardDownCommand(pairs);
        // Recorded so that the keys can still be released when the device or the cell goes before
        // the key-up arrives.
        Executor::holdHardwareKeys(cell, context.device, pairs);
        return done();
    }
    // One whole press: the release follows after a short while; the last key goes up last.
    const QList<HardwareKey> press = hardwareKeys(keys, true);
    cell->runner().sendKeyboardDownCommand(press);
    Executor::holdHardwareKeys(cell, context.device, press);
    // For the press A, B, C the release list is B, A, C. The key list is not empty at this point,
    // so last() has an element; with a single key the loop runs zero times.
    QList<HardwareKey> release;
    for (int i = press.size() - 2; i >= 0; --i)
        release.append(press.at(i));
    release.append(press.last());
    cell->runner().scheduleHotkeyRelease(release);
    return done();
}

// ---- Other kinds -------------------------------------------------------------------------------

Result website(const QJsonObject &settings, const Context &context)
{
    QString address = textOf(settings, "path").trimmed();
    if (address.isEmpty())
        return failed(QStringLiteral("the website has no address"));
    if (boolOf(settings, "openInBrowser", true)) {
        // The desktop answers later; a key still there shows that it could not open the address.
        const QPointer<KXActionCanvasLabel> cell = context.cell;
        // The callback tests its guarded copy of the pointer, because the answer may arrive after
        // the cell has been deleted.
        Utilities::openWebUrl(address, textOf(settings, "browser"), cell.data(), [cell](bool opened) {
            if (!opened && cell)
                cell->runner().showActionFailure(QStringLiteral("the desktop could not open the address"));
        });
    } else {
        Utilities::sendHttpReqult(address, 2);
    }
    return done();
}

Result openTarget(const QJsonObject &ownSettings, const QJsonObject &settings)
{
    const QString path = textOf(settings, "path");
    if (path.trimmed().isEmpty())
        return failed(QStringLiteral("nothing to open is chosen"));
    if (!QFileInfo::exists(path))
        return failed(QStringLiteral("the file or application to open does not exist"));
    const QStringList arguments = Utilities::splitCommandLineArguments(textOf(ownSettings, "appArguments"));
    Utilities::openFile(path, boolOf(ownSettings, "isCmd", false), arguments,
                        boolOf(ownSettings, "openShowState", false));
    return done();
}

Result openApplication(const QJsonObject &settings)
{
    // A negative index does nothing and counts as done, while an index past the end gives an empty
    // path and fails below.
    const int index = intOf(settings, "appId", 0);
    if (index < 0)
        return done();
    const QJsonArray applications = settings.value(QLatin1String("applications")).toArray();
    const QString path = index < applications.size()
                             ? applications.at(index).toObject().value(QLatin1String("path")).toString()
                             : QString();
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path.trimmed()))
        return failed(QStringLiteral("the application to open does not exist"));
    Utilities::OpenApp(path);
    return done();
}

Result closeTarget(const QJsonObject &settings)
{
    const QString path = textOf(settings, "path");
    if (path.trimmed().isEmpty() || !QFileInfo::exists(path))
        return failed(QStringLiteral("the application to close does not exist"));
    Utilities::closeApplication(path, boolOf(settings, "forceOut", false));
    return done();
}

Result text(const QString &uuid, const QJsonObject &settings, const Context &context)
{
    const QString value = textOf(settings, "pastedText");
    if (value.isEmpty())
        return failed(QStringLiteral("there is no text to type"));
    const bool enter = boolOf(settings, "isSendingEnter", false);
    // Steps type by default; a key pastes by default.
    const bool paste = boolOf(settings, "useCopyAndPaste", context.origin != Origin::Step);
    KXActionCanvasLabel *cell = context.cell.data();
    // Matches both the plain and the hardware password kind, whose UUIDs end the same way; the
    // flag goes along with the paste.
    const bool secret = uuid.endsWith(QLatin1String(".password"));
    if (paste) {
        // The paste belongs on the application's thread. A step on a worker therefore queues it on
        // the cell, with copies of the text and the flags, and returns before it has run.
        if (QThread::currentThread() == qApp->thread())
            KXCellRunner::onCopyPasteTextData(value, enter, secret);
        else if (cell)
            QMetaObject::invokeMethod(
                cell, [value, enter, secret] { KXCellRunner::onCopyPasteTextData(value, enter, secret); },
                Qt::QueuedConnection);
        else
            return failed(QStringLiteral("the key is gone"));
    } else {
        KXCellRunner::onSendString(value, enter);
    }
    return done();
}

struct MediaKey
{
    int consumerUsage; // -1: simulated on the computer even on family 8
    int computerKey;
};

// The row is chosen by "actionIdx", 0 to 6, so the order must not change. Row 3 has no consumer
// usage and goes out as computer key 178 on family 8 as well.
const MediaKey kMediaKeys[] = {
    {0xB6, 177}, {0xCD, 179}, {0xB5, 176}, {-1, 178}, {0xE2, 173}, {0xE9, 175}, {0xEA, 174},
};

void mediaSignals(KXActionCanvasLabel *cell, int index, KXDevice *device)
{
    if (!cell)
        return;
    // Index 5 and 6 emit both signals, index 4 the second alone, and 0 to 3 neither.
    if (index == 5 || index == 6)
        emit cell->runner().sigUpdateActionProgressDisplay(device);
    if (index >= 4 && index <= 6)
        emit cell->runner().sigUpdateKnobPressedDisplay(device);
}

// On family 8 the key goes out as a consumer usage through the device, which then has to be told
// when it comes up; on other models, or without a cell, it is simulated on the computer. Row 1 is
// 0xCD on family 8 and key 179 elsewhere.
Result media(const QJsonObject &settings, Phase phase, const Context &context)
{
    const int index = intOf(settings, "actionIdx", 0);
    const bool family8 = DeviceDatasheet::getOriginType(modelKeyOf(context)) == DeviceOriginType::Zatrek77ProFamily;
    KXActionCanvasLabel *cell = context.cell.data();
    KXDevice *device = context.device.data();

    if (phase == Phase::Up) {
        if (cell) {
            cell->runner().setKeyHeld(false);
            if (family8) {
                cell->runner().sendVolumeControlActionCommand(0);
                Executor::forgetConsumerHold(cell);
            }
        }
        return done();
    }
    if (index < 0 || index > 6) {
        if (family8 && cell && context.origin == Origin::Perform)
            cell->runner().scheduleConsumerKeyRelease();
        return failed(QStringLiteral("no media key is chosen"));
    }
    const MediaKey key = kMediaKeys[index];
    if (family8 && key.consumerUsage >= 0 && cell) {
        cell->runner().sendVolumeControlActionCommand(quint8(key.consumerUsage));
        // Only a device key records the hold, because its key-up can be lost when the device goes.
        // The other origins get their release from the scheduled one below.
        if (context.origin == Origin::Key)
            Executor::holdConsumerKey(cell, device);
    } else {
        SimulatedKeyboardEvent keyboard;
        keyboard.sendKey(ushort(key.computerKey), false);
    }
    mediaSignals(cell, index, device);
    if (family8 && cell && context.origin != Origin::Key)
        cell->runner().scheduleConsumerKeyRelease();
    // The loop stands in for a held volume key where the press was simulated; the key-up marks the
    // key as no longer held.
    if (!family8 && cell && context.origin == Origin::Key && (index == 5 || index == 6))
        cell->runner().startVolumeHoldLoop(index);
    return done();
}

Result brightness(const QJsonObject &settings, Phase phase, const Context &context)
{
    KXActionCanvasLabel *cell = context.cell.data();
    if (phase == Phase::Up) {
        if (cell)
            cell->runner().setKeyHeld(false);
        return done();
    }
    if (!context.device)
        return failed(QStringLiteral("the device is not connected"));
    const int direction = intOf(settings, "actionIdx", 0);
    // A single step is taken when no device key is held for it; a device key with its cell starts
    // the loop instead, and its key-up clears the held mark. When stepKeyBrightness returns false,
    // at a limit for example, the display signal is not sent.
    if (context.origin != Origin::Key || !cell) {
        if (Executor::stepKeyBrightness(context.device, direction) && cell)
            emit cell->runner().sigUpdateActionProgressDisplay(context.device);
        return done();
    }
    cell->runner().startBrightnessHoldLoop(direction);
    return done();
}

Result mouse(const QJsonObject &settings)
{
    const int event = intOf(settings, "mouseEventIndex", -1);
    const int button = intOf(settings, "mouseButtonIndex", -1);
    const int clickKind = intOf(settings, "mouseRadioButtonIndex", -1);
    int x = intOf(settings, "xCoordinate", -1);
    int y = intOf(settings, "yCoordinate", -1);
    int destX = intOf(settings, "xCoordinateDest", -1);
    int destY = intOf(settings, "yCoordinateDest", -1);
    const int amount = intOf(settings, "amountOfWheelMovement", 0);
    // Checked before any modifier goes down: past this point there is no early return, so the loop
    // at the end lifts each modifier that was pressed.
    if (event < 0 || event > 4)
        return failed(QStringLiteral("no mouse event is chosen"));
    const QPoint cursor = QCursor::pos();
    // -1 in both coordinates stands for the cursor's place. A single -1 is taken as it is, so (-1,
    // 40) is not replaced, and the move event below ignores it.
    if (x == -1 && y == -1) {
        x = cursor.x();
        y = cursor.y();
    }
    if (destX == -1 && destY == -1) {
        destX = cursor.x();
        destY = cursor.y();
    }

    QList<unsigned short> modifiers;
    if (intOf(settings, "openModifier", 0) != 0) {
        if (boolOf(settings, "Shift", false))
            modifiers.append(56);
        if (boolOf(settings, "Control", false))
            modifiers.append(59);
        if (boolOf(settings, "Option", false))
            modifiers.append(58);
        if (boolOf(settings, "Command", false))
            modifiers.append(55);
    }
    SimulatedKeyboardEvent keyboard;
    for (unsigned short key : std::as_const(modifiers))
        keyboard.sendKeyDown(key);

    SimulatedMouseEvent pointer;
    const auto asButton = [](int value) { return SimulatedMouseEvent::MouseButton(value); };
    const bool validButton = button >= 0 && button <= 5;
    switch (event) {
    case 0:
        // A click kind of 1 passes true and false, 2 passes false and true, and any other value,
        // the default -1 included, passes true twice.
        if (validButton)
            pointer.simulateMouseClick(asButton(button), x, y, clickKind != 2, clickKind != 1, false);
        break;
    case 1:
        if (validButton)
            pointer.simulateMouseDoubleClick(asButton(button), x, y, false);
        break;
    case 2:
        if (x >= 0 && y >= 0)
            pointer.simulateMouseMove(x, y, true);
        break;
    case 3:
        // The button setting picks the wheel button here: 0 becomes button 2 and 1 becomes button
        // 3. Other values move nothing and still count as done.
        if (button == 0 || button == 1)
            pointer.simulateMouseWheelMovement(asButton(button == 0 ? 2 : 3), amount);
        break;
    case 4: {
        // Short pauses between the three events: many targets miss a drag posted at once.
        const QPoint from(x, y), to(destX, destY);
        QuartzMouse::press(from);
        // With the second pause the drag takes at least 100 ms, during which the calling thread
        // does nothing else.
        QThread::msleep(50);
        QuartzMouse::move(to);
        QThread::msleep(50);
        QuartzMouse::release(to);
        break;
    }
    default: break;
    }
    for (unsigned short key : std::as_const(modifiers))
        keyboard.sendKeyUp(key);
    return done();
}

Result sound(const QJsonObject &settings, const Context &context)
{
    const QString path = textOf(settings, "path");
    const QFileInfo file(path);
    if (path.isEmpty() || !file.exists()) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("音频文件不存在"), QStringLiteral("The audio file does not exist"));
        return failed(QStringLiteral("the sound file does not exist"));
    }
    if (!file.isFile()) {
        qCritical().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
            QStringLiteral("无法识别当前音频文件路径！"), QStringLiteral("The audio file's path is not recognised!"));
        return failed(QStringLiteral("the sound path is not a file"));
    }
    if (!context.cell)
        return failed(QStringLiteral("the key is gone"));
    emit context.cell->runner().sigStartAudioPlay(context.cell, context.origin == Origin::Key ? -1 : context.count);
    return done();
}

using TouchBarOperation = bool (TouchBarControl::*)();

// Gives a pointer to a member function, which systemFunction calls on a TouchBarControl made for
// that call. A value without a case ends in nullptr and is reported as not offered. As there is no
// default label, a compiler that checks switches can warn about an enumerator without a case.
TouchBarOperation operationOf(TouchBarControl::Function function)
{
    using F = TouchBarControl::Function;
    switch (function) {
    case F::DispatchCenter: return &TouchBarControl::dispatchCenter;
    case F::FocusOnSearch: return &TouchBarControl::focusOnSearch;
    case F::Siri: return &TouchBarControl::siri;
    case F::NotificationCenter: return &TouchBarControl::notificationCenter;
    case F::DoNotDisturbMode: return &TouchBarControl::doNotDisturbMode;
    case F::Screenshot: return &TouchBarControl::screenshot;
    case F::Dictation: return &TouchBarControl::dictation;
    case F::InputMethod: return &TouchBarControl::inputMethod;
    case F::Launchpad: return &TouchBarControl::launchpad;
    case F::ShowDesktop: return &TouchBarControl::showDesktop;
    case F::DesktopSaver: return &TouchBarControl::desktopSaver;
    case F::ScreenLock: return &TouchBarControl::screenLock;
    case F::Sleep: return &TouchBarControl::sleep;
    case F::IncreaseScreenBrightness: return &TouchBarControl::increaseScreenBrightness;
    case F::DecreaseScreenBrightness: return &TouchBarControl::decreaseScreenBrightness;
    case F::PreviousTrack: return &TouchBarControl::previousTrack;
    case F::FastRewind: return &TouchBarControl::fastRewind;
    case F::PlayPause: return &TouchBarControl::playpause;
    case F::FastForward: return &TouchBarControl::fastForward;
    case F::NextTrack: return &TouchBarControl::nextTrack;
    case F::VolumeUp: return &TouchBarControl::volumeUp;
    case F::VolumeDown: return &TouchBarControl::volumeDown;
    case F::Mute: return &TouchBarControl::mute;
    }
    return nullptr;
}

Result systemFunction(const ActionKinds::Kind &entry, Phase phase, const Context &context)
{
    // The screen saver starts on release on a key, so that the release does not wake it.
    const bool saver = entry.systemFunction == TouchBarControl::Function::DesktopSaver;
    // For a device key the two booleans must agree: the saver acts on Up (true == true) and the
    // others on Down (false == false). Other origins get here with Down alone, as run() returns
    // early for their Up, so they act at once.
    const bool act = context.origin != Origin::Key || (phase == Phase::Up) == saver;
    if (!act)
        return done();
    const TouchBarOperation operation = entry.systemFunction ? operationOf(*entry.systemFunction) : nullptr;
    TouchBarControl control;
    if (!operation || !(control.*operation)())
        return failed(QStringLiteral("this desktop does not offer this function"));
    return done();
}

// ---- The desktop's own tools -------------------------------------------------------------------

// Keys that open one of the desktop's tools; the task manager key is a hotkey elsewhere, but no
// key combination opens the system monitor on every desktop here.
const QHash<QString, DesktopTools::Tool> &desktopToolKinds()
{
    using DesktopTools::Tool;
    // Used twice: behaviours() attaches toolOpened to the keys of this table, and openDesktopTool
    // looks the tool up in it. A tool added here needs no line of its own in behaviours(), but
    // ActionKinds has to know the kind too.
    static const QHash<QString, Tool> table = {
        {kind("quicktool.calculator"), Tool::Calculator},
        {kind("quicktool.controlpanel"), Tool::Settings},
        {kind("hotkey.quicktool.taskmanager"), Tool::SystemMonitor},
        {kind("quicktool.mail"), Tool::Mail},
        {kind("quicktool.music"), Tool::MusicPlayer},
    };
    return table;
}

Result openDesktopTool(const QString &uuid)
{
    QString reason;
    if (!DesktopTools::start(desktopToolKinds().value(uuid), &reason))
        return failed(reason);
    return done();
}

// The quick controls the desktop has a function for.
Result quickControl(const QString &uuid, const Context &context)
{
    if (uuid == kind("hotkey.quickcontrol.displaydesktop")) {
        if (!TouchBarControl().showDesktop())
            return failed(QStringLiteral("the window manager cannot show the desktop"));
        return done();
    }
    if (uuid == kind("quickcontrol.sleep")) {
        if (!TouchBarControl().sleep())
            return failed(QStringLiteral("the computer cannot be put to sleep from here"));
        return done();
    }
    // The microphone key mutes or unmutes the microphone.
    VolumeController().toggleMicrophoneMute();
    if (KXActionCanvasLabel *cell = context.cell.data())
        emit cell->runner().sigUpdateActionMicrophoneDisplay(context.device);
    return done();
}

Result multiActionDown(const QJsonObject &settings, const Context &context)
{
    KXActionCanvasLabel *cell = context.cell.data();
    if (!cell)
        return failed(QStringLiteral("the key is gone"));
    if (context.origin == Origin::Key && !KXServices::get<RoutineSafety>().mayRun(cell)) {
        Result result = failed(QStringLiteral("the routine is incomplete"));
        result.forwardPress = false;
        return result;
    }
    // The answer says whether there was a run to stop. If so, this press was the stop; otherwise
    // the routine is started, with -1 where the carousel passes the index of one item.
    if (intOf(settings, "enablingCycle", 0) == 1 && cell->runner().stopMultiThreadControlList())
        return done(); // the press ends the cycling run
    cell->runner().startPerformMultiAction(-1);
    return done();
}

// The carousel runs the item it shows; before its first step that is the first item.
Result carousel(const QJsonObject &action, const Context &context)
{
    KXActionCanvasLabel *cell = context.cell.data();
    const int count = action.value(QLatin1String("Actions")).toArray().size();
    if (count == 0)
        return failed(QStringLiteral("the carousel has no actions"));
    if (!cell)
        return failed(QStringLiteral("the key is gone"));
    const int counter = cell->runner().getCarouselStep();
    // Counter 0 and 1 both give item 0; with three actions counter 3 gives item 2 and counter 4
    // item 0 again.
    const int index = counter <= 0 ? 0 : (counter - 1) % count;
    cell->runner().startPerformMultiAction(index);
    return done();
}

Result profileRotate(const QJsonObject &settings, const Context &context)
{
    KXActionCanvasLabel *cell = context.cell.data();
    if (!cell)
        return failed(QStringLiteral("the key is gone"));
    QString model = textOf(settings, "deviceUUID");
    QString serial = textOf(settings, "serialNumber");
    // Settings without a model mean the device the key is on. Model and serial number are then
    // replaced together, so a serial number left in the settings cannot be paired with another
    // model.
    if (model.isEmpty()) {
        if (!context.device)
            return failed(QStringLiteral("the device is not connected"));
        model = context.device->getCurrentDeviceUUID();
        serial = context.device->getSerialNumber();
    }
    const QString profile = textOf(settings, "ProfileUUID");
    const int page = pageIndexOf(settings);
    // A special target goes out without a page number: an empty profile or "PreviousScene".
    const bool special = profile.isEmpty() || profile == QLatin1String("PreviousScene");
    QString shown = cell->record().getCurrentMainProfileName();
    shown.remove(QStringLiteral(".kxProfile"));

    if (context.origin != Origin::Key) {
        // The cell can refuse the turn; the switch is then dropped quietly and the press counts as
        // done.
        if (!cell->runner().takePageSwitchTurn())
            return done();
        if (special)
            emit cell->runner().sigSwitchProfile(model, profile, serial);
        else if (profile == shown)
            emit cell->runner().sigGotoPage(page);
        else
            emit cell->runner().sigSwitchProfile(model, profile, page, serial);
        return done();
    }
    // A device key goes through the cell's schedule functions instead of emitting here; if its
    // page is showing already, only the picture is sent again.
    if (special) {
        cell->runner().scheduleProfileSwitch(model, profile, serial);
    } else if (profile == shown) {
        if (cell->runner().isShownPage(page))
            cell->sendThisPixmap();
        else
            cell->runner().scheduleGotoPage();
    } else {
        cell->runner().scheduleProfileSwitchAtPage(model, serial);
    }
    return done();
}

Result deviceSleep(const Context &context)
{
    KXActionCanvasLabel *cell = context.cell.data();
    if (!context.device)
        return failed(QStringLiteral("the device is not connected"));
    // A step calls the device directly and needs no cell; the other origins go through the cell's
    // schedule functions.
    if (context.origin == Origin::Step) {
        context.device->enterSleep();
        return done();
    }
    if (!cell)
        return failed(QStringLiteral("the key is gone"));
    const QString current = Utilities::getCurrentDevice();
    const bool keyboard = current == QLatin1String("Yiflan8Pro") || current == QLatin1String("Yiflan8ProUS")
                          || current == QLatin1String("Yiflan8ProEU") || current == QLatin1String("ZETOLYiflan8Pro");
    // On these models a device key queues the keyboard's sleep command as a record; a Perform
    // press on the same model takes the general way.
    if (context.origin == Origin::Key && keyboard) {
        cell->runner().scheduleQueueSleepRecord(
            {ImageStruct::command(KXServices::get<DeviceCommandPackets>().keyboardSleep())});
    } else {
        cell->runner().scheduleDeviceSleep();
    }
    return done();
}

Result lightCommand(const QString &uuid, const Context &context)
{
    KXActionCanvasLabel *cell = context.cell.data();
    if (!cell || !context.device)
        return failed(QStringLiteral("the keyboard is not connected"));
    // The last branch takes the one kind left, "device.yiflan8proWinqMac". A new kind attached to
    // lit without a branch of its own would end there too.
    if (uuid == kind("device.yiflan8proLED+"))
        cell->runner().LEDLightADD();
    else if (uuid == kind("device.yiflan8proLED-"))
        cell->runner().LEDLightSUB();
    else if (uuid == kind("device.yiflan8proLEDSPEED+"))
        cell->runner().SendLEDSpeedADD();
    else if (uuid == kind("device.yiflan8proLEDSPEED-"))
        cell->runner().SendLEDSpeedSUB();
    else if (uuid == kind("device.yiflan8proLEDMODECHANGE"))
        cell->runner().LEDModeChange();
    else
        cell->runner().ChangeWincMac();
    return done();
}

// Commands for the streaming program go out through its connection.
Result streamingCommand(const QString &uuid, const QJsonObject &settings, const Context &context)
{
    KXActionCanvasLabel *cell = context.cell.data();
    if (!cell)
        return failed(QStringLiteral("the key is gone"));
    // Without a connection the request would go nowhere: the key says so.
    if (!KXServices::get<CellPluginSystem>().isObsConnected())
        return failed(QStringLiteral("OBS Studio is not connected"));
    emit cell->runner().sigKeyDownForPrivatePluginAction(uuid, settings, context.origin == Origin::Step);
    return done();
}

// Kinds that only emit a signal of the cell.
Result signalKind(const QString &uuid, const QJsonObject &settings, const Context &context)
{
    KXActionCanvasLabel *cell = context.cell.data();
    if (!cell)
        return failed(QStringLiteral("the key is gone"));
    const ActionData record = cell->record().getActionData();
    if (uuid == kind("profile.backtoparent")) {
        emit cell->runner().doubleClickedReturnAction(record, false);
        emit cell->sigShowSelectActionTipsWidget();
    } else if (uuid == kind("profile.openchild")) {
        emit cell->runner().doubleClickedFolderAction(record, false);
        emit cell->sigShowSelectActionTipsWidget();
    } else if (uuid == kind("page.previous") || uuid == kind("page.next")) {
        // A device key switches at once; other origins need a turn from the cell, and without one
        // the press ends as done with no page change.
        if (context.origin == Origin::Key || cell->runner().takePageSwitchTurn()) {
            if (uuid == kind("page.previous"))
                emit cell->runner().sigPreviousPage();
            else
                emit cell->runner().sigNextPage();
        }
    } else if (uuid == kind("page.goto")) {
        emit cell->runner().sigGotoPage(pageIndexOf(settings));
    } else if (uuid == kind("soundboard.stopaudioplay")) {
        emit cell->runner().sigStopAudioPlay(QString());
    } else if (uuid == kind("youtube.chatmessage")) {
        emit cell->runner().sigSendYouTubeChatMessage(textOf(settings, "chatmessage"));
    } else if (uuid == kind("youtube.viewers")) {
        emit cell->runner().sigGetYouTubeViewersCounts();
    }
    return done();
}

// ---- Behaviour of each kind ----------------------------------------------------------------------

// One call of a kind: what the executor was given.
struct Call
{
    // References only: a Call lives for one synchronous step. Work that runs later, such as a
    // queued lambda, must copy what it needs.
    const QString &uuid;
    const ActionKinds::Kind &entry;
    const QJsonObject &action;
    const QJsonObject &settings;
    const Context &context;
};

// What a kind does when its key goes down, when it comes up, and for a whole press (a press the
// application asks for, or a step). A missing down or up does nothing in that phase; a missing
// whole press is the key-down behaviour.
struct Behaviour
{
    using Step = Result (*)(const Call &call);
    Step down = nullptr;
    Step up = nullptr;
    Step press = nullptr;
};

// Used in the table where a press has no work to do; the kind still counts as built in, so it is
// not handed to a plugin.
Result nothing(const Call &)
{
    return done();
}
// The functions from here to routineUp are adapters: they give functions with different parameters
// the one signature that Behaviour::Step can point to, and fix the phase where one function serves
// both.
Result signalled(const Call &c)
{
    return signalKind(c.uuid, c.settings, c.context);
}
Result streamed(const Call &c)
{
    return streamingCommand(c.uuid, c.settings, c.context);
}
Result rotated(const Call &c)
{
    return profileRotate(c.settings, c.context);
}
Result slept(const Call &c)
{
    return deviceSleep(c.context);
}
Result lit(const Call &c)
{
    return lightCommand(c.uuid, c.context);
}
Result carouselled(const Call &c)
{
    return carousel(c.action, c.context);
}
Result brighterDown(const Call &c)
{
    return brightness(c.settings, Phase::Down, c.context);
}
Result brighterUp(const Call &c)
{
    return brightness(c.settings, Phase::Up, c.context);
}
Result visited(const Call &c)
{
    return website(c.settings, c.context);
}
Result toolOpened(const Call &c)
{
    return openDesktopTool(c.uuid);
}
Result controlled(const Call &c)
{
    return quickControl(c.uuid, c.context);
}
Result typedDown(const Call &c)
{
    return hotkeyDown(c.uuid, c.settings, c.context);
}
Result typedUp(const Call &c)
{
    return hotkeyUp(c.settings, c.context);
}
Result switched(const Call &c)
{
    return hotkeySwitch(c.uuid, c.settings, c.context);
}
Result deviceTypedDown(const Call &c)
{
    return hardwareHotkey(c.uuid, c.settings, Phase::Down, c.context);
}
Result deviceTypedUp(const Call &c)
{
    return hardwareHotkey(c.uuid, c.settings, Phase::Up, c.context);
}
Result opened(const Call &c)
{
    // Read again from the action object; for a call that comes from run() it holds the same values
    // as c.settings.
    return openTarget(c.action.value(QLatin1String("Settings")).toObject(), c.settings);
}
Result applicationOpened(const Call &c)
{
    return openApplication(c.settings);
}
Result closed(const Call &c)
{
    return closeTarget(c.settings);
}
Result typedText(const Call &c)
{
    return text(c.uuid, c.settings, c.context);
}
Result mediaDown(const Call &c)
{
    return media(c.settings, Phase::Down, c.context);
}
Result mediaUp(const Call &c)
{
    return media(c.settings, Phase::Up, c.context);
}
Result moved(const Call &c)
{
    return mouse(c.settings);
}
Result played(const Call &c)
{
    return sound(c.settings, c.context);
}
Result functionDown(const Call &c)
{
    return systemFunction(c.entry, Phase::Down, c.context);
}
Result functionUp(const Call &c)
{
    return systemFunction(c.entry, Phase::Up, c.context);
}
Result started(const Call &c)
{
    return multiActionDown(c.settings, c.context);
}
// A cycling routine in "while held" mode ends when its key comes up.
Result routineUp(const Call &c)
{
    // "enablingCycle" 1 with "cycleMode" 1 ends the run on release. With another cycle mode it
    // goes on after the release, and the next press can stop it in multiActionDown.
    if (c.context.cell && intOf(c.settings, "enablingCycle", 0) == 1 && intOf(c.settings, "cycleMode", 0) == 1)
        c.context.cell->runner().stopMultiThreadControlList();
    return done();
}

// The behaviours, attached to the kinds' entries by UUID.
const QHash<QString, Behaviour> &behaviours()
{
    // Built once, at the first call, and const from then on; behaviourOf hands out pointers into
    // it, which stay valid for that reason.
    static const QHash<QString, Behaviour> table = [] {
        QHash<QString, Behaviour> t;
        // insert replaces an entry with the same UUID, so the last attachment wins: the loop over
        // the system functions at the end overrides what was attached above for the same kind.
        const auto attach = [&t](std::initializer_list<const char *> names, Behaviour behaviour) {
            for (const char *name : names)
                t.insert(ActionKinds::fullName(name), behaviour);
        };
        attach({"profile.backtoparent", "profile.openchild", "page.previous", "page.next", "page.goto",
                "soundboard.stopaudioplay", "youtube.chatmessage", "youtube.viewers"},
               {signalled, nullptr, nullptr});
        attach({"obsstudio.record", "obsstudio.stream", "obsstudio.virtualcamera", "obsstudio.scene",
                "obsstudio.source", "obsstudio.mixeraudio", "obsstudio.studiomode", "obsstudio.screenshot",
                "obsstudio.transition"},
               {streamed, nullptr, nullptr});
        // These act when the key comes up; no plugin owns them, so nothing goes out on press.
        attach({"profile.rotate"}, {nothing, rotated, rotated});
        // The third column repeats the second, because a whole press without a step of its own
        // would use down, which does nothing here.
        attach({"device.devsleep"}, {nothing, slept, slept});
        attach({ActionKinds::kCarousel.latin1()}, {nothing, carouselled, carouselled});
        attach({"device.yiflan8proLED+", "device.yiflan8proLED-", "device.yiflan8proLEDSPEED+",
                "device.yiflan8proLEDSPEED-", "device.yiflan8proLEDMODECHANGE", "device.yiflan8proWinqMac"},
               {lit, nullptr, nullptr});
        attach({"device.brightness"}, {brighterDown, brighterUp, brighterDown});
        attach({"system.website"}, {visited, nullptr, nullptr});
        // Every key that opens one of the desktop's tools.
        for (const QString &uuid : desktopToolKinds().keys())
            t.insert(uuid, {toolOpened, nullptr, nullptr});
        attach({"hotkey.quickcontrol.displaydesktop", "quickcontrol.sleep", "quickcontrol.microphone"},
               {controlled, nullptr, nullptr});
        // hotkeyDown tells a step and a Perform press from a device key by the origin, so one
        // function serves both columns.
        attach({"system.hotkey", "hardware.system.hotkey", "hotkey", "com.velmora.kexora.knob.hotkey",
                "hotkey.browser.back", "hotkey.browser.forward", "hotkey.browser.refresh", "hotkey.browser.collect",
                "hotkey.quickcontrol.mute", "hotkey.quickcontrol.volumedown", "hotkey.quickcontrol.volumeup",
                "hotkey.quickcontrol.switchscreen", "hotkey.quickcontrol.speechrecognition",
                "hotkey.quicktool.emoticons", "hotkey.quicktool.notification", "obsstudio.shortcutup",
                "obsstudio.shortcutdn"},
               {typedDown, typedUp, typedDown});
        attach({"system.hotkeySwitch"}, {switched, nullptr, nullptr});
        attach({"system.super.hotkey", "super.hotkey"}, {deviceTypedDown, deviceTypedUp, deviceTypedDown});
        attach({"system.open"}, {opened, nullptr, nullptr});
        attach({"system.openApps"}, {applicationOpened, nullptr, nullptr});
        attach({"system.close"}, {closed, nullptr, nullptr});
        attach({"system.text", "hardware.system.text", "system.password", "hardware.system.password"},
               {typedText, nullptr, nullptr});
        attach({"system.multimedia"}, {mediaDown, mediaUp, mediaDown});
        attach({"mouse.event"}, {moved, nullptr, nullptr});
        attach({"soundboard.playaudio"}, {played, nullptr, nullptr});
        attach({ActionKinds::kRoutine.latin1()}, {started, routineUp, started});
        // There is no up step, so letting go of the key does not end the run as routineUp can for
        // a routine.
        attach({ActionKinds::kToggle.latin1()}, {started, nullptr, nullptr});
        // The random multi-action's steps are run by the caller; the page indicator only shows
        // the page's number, and a plain-text key only its text.
        attach({ActionKinds::kRandom.latin1(), "page.indicator", "plain.text"}, {nothing, nullptr, nullptr});
        // Every system function: the entry names what it runs.
        for (const ActionKinds::Kind &entry : ActionKinds::all()) {
            // Attached for both phases, as systemFunction itself decides which of the two acts.
            if (entry.systemFunction)
                t.insert(entry.uuid, {functionDown, functionUp, functionDown});
        }
        return t;
    }();
    return table;
}

// The entry and behaviour of a UUID the executor carries out; null when it does not.
const Behaviour *behaviourOf(const QString &uuid, const ActionKinds::Kind **entry)
{
    // Two conditions make a kind ours: its entry names the executor as runner, and the table has a
    // behaviour for it. The lookup in the table uses the UUID of the entry found. The returned
    // pointer stays valid, as the table is static and const.
    const ActionKinds::Kind *found = ActionKinds::find(uuid);
    if (!found || found->runner != ActionKinds::Runner::Executor)
        return nullptr;
    const auto behaviour = behaviours().constFind(found->uuid);
    if (behaviour == behaviours().constEnd())
        return nullptr;
    if (entry)
        *entry = found;
    return &behaviour.value();
}

Result runDown(const QString &uuid, const QJsonObject &action, const QJsonObject &settings, const Context &context)
{
    const ActionKinds::Kind *entry = nullptr;
    const Behaviour *behaviour = behaviourOf(uuid, &entry);
    if (!behaviour)
        return plugin();
    // A kind of ours that this desktop has no counterpart for is not run (and not offered).
    if (!entry->availableHere())
        return failed(QStringLiteral("this desktop has no counterpart for this function"));
    // A device key takes down; any other origin takes press, or down where press is missing. For
    // "system.website" a Perform press therefore runs visited; for "profile.rotate" it runs
    // rotated, while the key's own press runs nothing.
    const Behaviour::Step step = context.origin == Origin::Key || !behaviour->press ? behaviour->down
                                                                                    : behaviour->press;
    return step ? step({uuid, *entry, action, settings, context}) : done();
}

Result runUp(const QString &uuid, const QJsonObject &action, const QJsonObject &settings, const Context &context)
{
    const ActionKinds::Kind *entry = nullptr;
    const Behaviour *behaviour = behaviourOf(uuid, &entry);
    if (!behaviour)
        return plugin();
    // A kind that is not available here was already reported on the press, so its key-up ends
    // quietly.
    if (!entry->availableHere() || !behaviour->up)
        return done();
    return behaviour->up({uuid, *entry, action, settings, context});
}

// The kinds a multi-action worker may run on its own thread: input and commands that never
// touch a widget or the cell's state.
bool runsOnAnyThread(const QString &uuid)
{
    const ActionKinds::Kind *entry = ActionKinds::find(uuid);
    return entry && entry->thread == ActionKinds::Thread::Any;
}

void watchDevice(KXDevice *device);

} // namespace

// ---- Entry ------------------------------------------------------------------------------------

BuiltinActionExecutor::Result BuiltinActionExecutor::run(const QJsonObject &action, Phase phase, const Context &context)
{
    const QString uuid = action.value(QLatin1String("UUID")).toString();
    if (uuid.isEmpty())
        return failed(QStringLiteral("the key has no action"));
    const QJsonObject settings = action.value(QLatin1String("Settings")).toObject();

    // A whole press was carried out on Down, so its Up has no work; the answer still tells a
    // built-in kind from one for a plugin.
    if (context.origin != Origin::Key && phase == Phase::Up)
        return isBuiltin(uuid) ? done() : plugin();

    // A step on its worker thread hands whatever touches the cell to the cell's thread.
    KXActionCanvasLabel *cell = context.cell.data();
    // Watching starts with a press on the device, before its action can record a held key. On
    // another thread it is left out, since watchDevice reads and sets a property of the device and
    // connects to it.
    if (context.origin == Origin::Key && QThread::currentThread() == qApp->thread())
        watchDevice(context.device);
    if (cell && QThread::currentThread() != cell->thread() && !runsOnAnyThread(uuid) && isBuiltin(uuid)) {
        const QPointer<KXActionCanvasLabel> guarded = context.cell;
        // The action and the context are copied into the lambda, because the caller's objects may
        // be gone when it runs. run() is then entered again on the cell's thread, where the thread
        // test no longer holds, so it goes straight on to the step.
        QMetaObject::invokeMethod(
            cell,
            [guarded, action, phase, context] {
                if (!guarded)
                    return;
                // The caller already has its done(), so a failure can be shown only through the
                // cell.
                const Result result = run(action, phase, context);
                if (result.outcome == Outcome::Failed)
                    guarded->runner().showActionFailure(result.reason);
            },
            Qt::QueuedConnection);
        return done();
    }
    return phase == Phase::Down ? runDown(uuid, action, settings, context) : runUp(uuid, action, settings, context);
}

QList<unsigned short> BuiltinActionExecutor::presetHotkey(const QString &uuid)
{
    // Key codes as profiles store them: 58 Option (Alt here), 59 Control, 123 and 124 the
    // arrows, 96 F5, 2 the letter D, 173 to 175 the volume keys.
    static const QHash<QString, QList<unsigned short>> presets = {
        {kind("hotkey.browser.back"), {58, 123}},      {kind("hotkey.browser.forward"), {58, 124}},
        {kind("hotkey.browser.refresh"), {96}},        {kind("hotkey.browser.collect"), {59, 2}},
        {kind("hotkey.quickcontrol.mute"), {173}},     {kind("hotkey.quickcontrol.volumedown"), {174}},
        {kind("hotkey.quickcontrol.volumeup"), {175}},
    };
    return presets.value(uuid);
}

bool BuiltinActionExecutor::stepKeyBrightness(KXDevice *device, int direction)
{
    if (!device)
        return false;
    const QString model = device->getCurrentDeviceUUID();
    // These three keep between 15 and 70 by their own rule; every other model stops at its
    // highest key brightness.
    const bool ownRange = ModelGroups::isFezud317Family(model);
    // For the models with their own range, 100 is just a ceiling for qMin; the rule below stops
    // them first.
    const int highest = ownRange ? 100 : Utilities::maximumKeyBrightness(model);
    const int now = device->getBrightness();
    if (direction == 0) {
        // In steps of five, 65 goes up to 70, and at 70 the own-range rule refuses. On another
        // model with a highest value of 100, 98 goes to 100 through qMin, and at 100 nothing is
        // sent.
        if ((ownRange && now > 69) || now >= highest)
            return false;
        return device->setBrightness(qMin(now + 5, highest), true);
    }
    if (direction == 1) {
        // Downwards the models with their own range go from 20 to 15 and are refused at 15; the
        // others are refused at 0.
        if ((ownRange && now < 16) || now <= 0)
            return false;
        return device->lowerBrightness(5);
    }
    return false;
}

bool BuiltinActionExecutor::isBuiltin(const QString &uuid)
{
    return behaviourOf(uuid, nullptr) != nullptr;
}

QStringList BuiltinActionExecutor::behaviourUuids()
{
    return behaviours().keys();
}

// ---- Held keys --------------------------------------------------------------------------------

void BuiltinActionExecutor::holdKeys(const QObject *owner, const QList<unsigned short> &keys)
{
    // Each key is sent first and recorded after, with the lock taken just for the entry, so that
    // no simulated input is sent while the mutex is held.
    SimulatedKeyboardEvent keyboard;
    for (unsigned short key : keys) {
        keyboard.sendKeyDown(key);
        QMutexLocker locker(&held().mutex);
        held().keys.append({owner, key});
    }
}

void BuiltinActionExecutor::releaseKeys(const QObject *owner, const QList<unsigned short> &keys)
{
    SimulatedKeyboardEvent keyboard;
    // The last key goes up first, so a chord of Control and D lets D go before Control. The key-up
    // is sent even for a key that is not in the held list; removeOne then finds nothing to remove.
    for (int i = keys.size() - 1; i >= 0; --i) {
        keyboard.sendKeyUp(keys.at(i));
        QMutexLocker locker(&held().mutex);
        held().keys.removeOne(qMakePair(owner, keys.at(i)));
    }
}

void BuiltinActionExecutor::holdHardwareKeys(const QObject *owner, KXDevice *device, const QList<HardwareKey> &keys)
{
    QMutexLocker locker(&held().mutex);
    // Records only; the down command is the caller's part. The last two values say that this is no
    // consumer key and no loop, which is what forgetHardwareHold looks for.
    held().deviceHolds.insert(owner, {device, keys, false, {}});
}

void BuiltinActionExecutor::holdConsumerKey(const QObject *owner, KXDevice *device)
{
    QMutexLocker locker(&held().mutex);
    held().deviceHolds.insert(owner, {device, {}, true, {}});
}

void BuiltinActionExecutor::holdRepeat(const QObject *owner, KXDevice *device, const std::function<void()> &stop)
{
    QMutexLocker locker(&held().mutex);
    // The callback is kept and may be called much later, when the owner's keys are released or the
    // device goes, so what it captures has to stay valid until the entry is removed.
    held().deviceHolds.insert(owner, {device, {}, false, stop});
}

// The three forget functions send nothing: they drop the record of a hold and leave its release to
// others. Each takes one sort of hold and spares the rest of the same owner; a loop is known by
// its callback, a consumer key by its flag.
void BuiltinActionExecutor::forgetRepeat(const QObject *owner)
{
    QMutexLocker locker(&held().mutex);
    // Entries with equal keys lie next to each other in a QMultiHash, so the loop can start at
    // find and end at the first other key. erase returns the following entry, so that branch must
    // not advance the iterator again.
    for (auto it = held().deviceHolds.find(owner); it != held().deviceHolds.end() && it.key() == owner;) {
        if (it->stop)
            it = held().deviceHolds.erase(it);
        else
            ++it;
    }
}

void BuiltinActionExecutor::forgetHardwareHold(const QObject *owner)
{
    QMutexLocker locker(&held().mutex);
    for (auto it = held().deviceHolds.find(owner); it != held().deviceHolds.end() && it.key() == owner;) {
        if (!it->consumer && !it->stop)
            it = held().deviceHolds.erase(it);
        else
            ++it;
    }
}

void BuiltinActionExecutor::forgetConsumerHold(const QObject *owner)
{
    QMutexLocker locker(&held().mutex);
    for (auto it = held().deviceHolds.find(owner); it != held().deviceHolds.end() && it.key() == owner;) {
        if (it->consumer && !it->stop)
            it = held().deviceHolds.erase(it);
        else
            ++it;
    }
}

namespace {

// Takes the matching holds out under the lock and releases them outside it.
template <typename KeyMatch, typename DeviceMatch>
void releaseWhere(KeyMatch keyMatch, DeviceMatch deviceMatch)
{
    QList<unsigned short> keys;
    QList<HeldStore::DeviceHold> holds;
    {
        QMutexLocker locker(&held().mutex);
        // Backwards for two reasons: removeAt does not shift the entries still to be visited, and
        // the keys are collected newest press first.
        for (int i = held().keys.size() - 1; i >= 0; --i) {
            if (keyMatch(held().keys.at(i).first)) {
                keys.append(held().keys.at(i).second);
                held().keys.removeAt(i);
            }
        }
        for (auto it = held().deviceHolds.begin(); it != held().deviceHolds.end();) {
            if (deviceMatch(it.key(), *it)) {
                holds.append(*it);
                it = held().deviceHolds.erase(it);
            } else {
                ++it;
            }
        }
    }
    // The mutex is free again here. The releases can sleep between reports and run a stop
    // callback; a callback that calls forgetRepeat would wait for the mutex forever if this thread
    // still had it.
    if (!keys.isEmpty()) {
        SimulatedKeyboardEvent keyboard;
        for (unsigned short key : std::as_const(keys))
            keyboard.sendKeyUp(key); // newest first
    }
    for (const HeldStore::DeviceHold &hold : std::as_const(holds))
        releaseDeviceHold(hold);
}

} // namespace

void BuiltinActionExecutor::releaseHeldKeys(const QObject *owner)
{
    // A null owner is ruled out, because hotkeyTimerOFF is null too when nothing repeats. The
    // repeat stops before the keys go up, so that no tick can press one again after its release.
    if (KXCellRunner::hotkeyTimerOFF.data() == owner && owner)
        stopAutoRepeat();
    releaseWhere([owner](const QObject *o) { return o == owner; },
                 [owner](const QObject *o, const HeldStore::DeviceHold &) { return o == owner; });
}

namespace {

void releaseOfDevice(const KXDevice *device, bool deviceAlive);

// Keys held for a device's keys go up when the device goes: their key-up can no longer come.
void watchDevice(KXDevice *device)
{
    static const char *const kWatched = "kxHeldKeysWatched";
    // The mark is a property of the device itself and goes with it. Without it each press would
    // add further connections, and each of them would run the release again.
    if (!device || device->property(kWatched).toBool())
        return;
    device->setProperty(kWatched, true);
    QObject::connect(device, &KXDevice::sigClosedHidDeviceConnection, device,
                     [device](const QString &) { releaseOfDevice(device, true); });
    QObject::connect(device, &KXDevice::sigClosedHidDeviceConnectionOnError, device,
                     [device](const QString &, const QString &) { releaseOfDevice(device, true); });
    // A device being destroyed takes no more reports; only the computer's keys are released.
    QObject::connect(device, &QObject::destroyed, [device] { releaseOfDevice(device, false); });
}

// Releases what the keys of one device hold, in three moves: find the owners with a hold on the
// device, take their keys and holds out under the lock, and send the releases without it.
// deviceAlive is false during destruction, when the pointer serves for comparison only and no
// reports go out.
void releaseOfDevice(const KXDevice *device, bool deviceAlive)
{
    QList<const QObject *> owners;
    {
        QMutexLocker locker(&held().mutex);
        for (auto it = held().deviceHolds.cbegin(); it != held().deviceHolds.cend(); ++it) {
            if (it->device.data() == device)
                owners.append(it.key());
        }
    }
    // While the device is being destroyed the cells' guarded pointers to it already read null.
    const auto isOwnedBy = [device, deviceAlive](const QObject *owner) {
        const auto *cell = qobject_cast<const KXActionCanvasLabel *>(owner);
        return cell
               && (cell->record().getCurrentDevice() == device || (!deviceAlive && !cell->record().getCurrentDevice()));
    };
    QList<HeldStore::DeviceHold> holds;
    QList<unsigned short> keys;
    {
        QMutexLocker locker(&held().mutex);
        for (int i = held().keys.size() - 1; i >= 0; --i) {
            const QObject *owner = held().keys.at(i).first;
            if (owners.contains(owner) || isOwnedBy(owner)) {
                keys.append(held().keys.at(i).second);
                held().keys.removeAt(i);
            }
        }
        for (auto it = held().deviceHolds.begin(); it != held().deviceHolds.end();) {
            // The third test is for destruction, when the guarded pointer in the hold has already
            // become null and cannot match the address.
            if (it->device.data() == device || owners.contains(it.key()) || (!deviceAlive && it->device.isNull())) {
                holds.append(*it);
                it = held().deviceHolds.erase(it);
            } else {
                ++it;
            }
        }
    }
    SimulatedKeyboardEvent keyboard;
    for (unsigned short key : std::as_const(keys))
        keyboard.sendKeyUp(key);
    for (const HeldStore::DeviceHold &hold : std::as_const(holds)) {
        // The loop callback runs even during destruction, so that the loop is told to end with its
        // device; key reports are left out then.
        if (hold.stop)
            hold.stop();
        else if (deviceAlive)
            releaseDeviceHold(hold);
    }
    // The repeat timer is not part of the held store, so a repeat that belongs to one of the
    // device's cells has to be stopped separately.
    QPointer<KXActionCanvasLabel> repeating = KXCellRunner::hotkeyTimerOFF;
    if (repeating && repeating->record().getCurrentDevice() == device)
        stopAutoRepeat();
}

} // namespace

void BuiltinActionExecutor::releaseHeldKeysOfDevice(const KXDevice *device)
{
    // The caller has to pass a device that still exists, as release reports may be sent to it.
    releaseOfDevice(device, true);
}

void BuiltinActionExecutor::releaseAllHeldKeys()
{
    // A QTimer can be stopped only from its own thread, so a call from another thread releases the
    // keys and skips this.
    if (QThread::currentThread() == KXCellRunner::hotkeyTimer()->thread())
        stopAutoRepeat();
    releaseWhere([](const QObject *) { return true; },
                 [](const QObject *, const HeldStore::DeviceHold &) { return true; });
}

QList<unsigned short> BuiltinActionExecutor::heldKeys(const QObject *owner)
{
    QMutexLocker locker(&held().mutex);
    QList<unsigned short> keys;
    for (const auto &entry : std::as_const(held().keys)) {
        // A null owner asks for the keys of all owners, in the order of their presses.
        if (!owner || entry.first == owner)
            keys.append(entry.second);
    }
    return keys;
}

bool BuiltinActionExecutor::holdsDeviceKeys(const QObject *owner)
{
    QMutexLocker locker(&held().mutex);
    // True for device keys, consumer keys and repeat loops alike; computer keys from holdKeys do
    // not count.
    return held().deviceHolds.contains(owner);
}

// ---- Timing ----------------------------------------------------------------------

BuiltinActionExecutor::Timing BuiltinActionExecutor::timing()
{
    QMutexLocker locker(&store().mutex);
    // A copy made under the lock, so a reader keeps one consistent set even when the values are
    // replaced meanwhile.
    return store().timing;
}

void BuiltinActionExecutor::setTimingForTesting(const Timing &timing)
{
    QMutexLocker locker(&store().mutex);
    store().timing = timing;
}
