/*
 * Turns one knob movement into the work its action kind asks for: performActionKnob reads the kind
 * from the cell's record and hands the movement to one handler. Handlers take their settings from
 * record(), draw and send through picture(), and report page, profile and display changes by
 * signals. Groups, wheels and triggers point the record at one of their items with a SubjectScope
 * while that item is handled. Wheel turns are queued and animated one at a time, while page and
 * profile turns pass a common time gate.
 */
#include "cell/cellrunner.h"

#include "cell/celloutputrules.h"
#include "cell/cellrunservices.h"
#include "common/actionkindnames.h"
#include "common/kxservices.h"
#include "common/utilities_settings.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_imageencoding.h"
#include "devicemodel/utilities_imagesize.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"
#include "kxlibrary/simulatedkeyboardevent.h"
#include "kxlibrary/simulatedmouseevent.h"
#include "kxlibrary/touchbarcontrol.h"
#include "kxlibrary/volumecontroller.h"

#include <QCursor>
#include <QMutexLocker>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QThread>
#include <QTimer>
#include <QVariantAnimation>

// A knob's press and turns: built-in knob kinds run here, the knob's multi-action kinds step
// their items, and every other kind goes to its plugin as dial events. Everything runs on the
// cell's thread.

namespace {

using ActionKinds::kHotkey;
// Matched with startsWith in two places: performActionKnob routes such kinds to knobHotkey, and
// knobHotkey repeats the keys in bursts for them alone.
const QString kQuickHotkeyPrefix = QStringLiteral("com.velmora.kexora.knob.quick.hotkey");
using ActionKinds::kKnobGroup;
using ActionKinds::kSuperHotkey;
using ActionKinds::kTrigger;
using ActionKinds::kWheel;
// Settings key of the selected item, counted from 0; knob groups and wheels both read it.
const QLatin1String kIndex("Index");
const QLatin1String kSecondaryScreen("SecondaryScreen");

// Screen models and the knob-light family send media keys as consumer reports to the device.
bool usesConsumerReports(const QString &modelKey)
{
    return ModelGroups::isFeflev961Family(modelKey) || DeviceFamilies::isZatrek77Pro(modelKey);
}

// The cell whose rotation mark is shown last: a mark taken over by another cell is put right at
// once instead of staying on the first knob.
QPointer<KXActionCanvasLabel> &markedKnob()
{
    // One pointer serves all cells of the process. Being a QPointer, it turns null when the marked
    // cell is deleted, so sendRotationImage can test it before use.
    static QPointer<KXActionCanvasLabel> cell;
    return cell;
}

} // namespace


bool KXCellRunner::isMacModifier(long long keyCode)
{
    // These are macOS virtual key codes, among them the four that knobMouse presses: 0x37 Command,
    // 0x38 Shift, 0x3A Option and 0x3B Control. The run has a gap: 0x39 falls to the default and
    // returns false.
    switch (keyCode) {
    case 0x36:
    case 0x37:
    case 0x38:
    case 0x3A:
    case 0x3B:
    case 0x3C:
    case 0x3D:
    case 0x3E: return true;
    default: return false;
    }
}

// ---- Entry -----------------------------------------------------------------------------------------

void KXCellRunner::performActionKnob(KnobActionType type, bool releaseReported, const QString &actionKind)
{
    KXDevice *device = record().getCurrentDevice();
    const QString modelKey = record().getCurrentDeviceUUID();
    // Comes before the checks below, so it also happens for a movement that ends up running no
    // action.
    if (device && !ModelGroups::isYiflan8ProFamily(modelKey))
        device->setScreenOffTimeout(-1);
    // A knob group passes the kind of its current item here; an empty argument means the cell's
    // own action decides.
    const QString kind = actionKind.isEmpty() ? record().getThisActionUUID() : actionKind;
    if (record().getController() != QLatin1String("Knob") || kind.isEmpty())
        return;

    // The first match wins, and some tests are prefix matches, so a new kind that shares a prefix
    // with a hotkey family must be tested before it. Whatever matches nothing is taken for a
    // plugin action.
    if (kind == ActionKinds::kBrightness)
        knobBrightness(type);
    else if (kind == kHotkey || kind.startsWith(ActionKinds::kKnobHotkeyFamily) || kind.startsWith(kQuickHotkeyPrefix))
        knobHotkey(type, kind);
    else if (kind == kSuperHotkey || kind.startsWith(ActionKinds::kSuperHotkeyFamily))
        knobSuperHotkey(type);
    else if (kind == ActionKinds::kMultimedia)
        knobMultimedia(type);
    else if (kind == ActionKinds::kVolume)
        knobVolume(type);
    else if (kind == ActionKinds::kMicrophone)
        knobMicrophone(type);
    else if (kind == ActionKinds::kPageChange)
        knobPageChange(type);
    else if (kind == ActionKinds::kProfileRotate)
        knobProfileRotate(type);
    else if (kind == kKnobGroup)
        knobOperatingGroup(type, releaseReported, kind);
    else if (kind == kWheel)
        knobActionWheel(type);
    else if (kind == kTrigger)
        knobActionTrigger(type);
    else if (kind == ActionKinds::kTouchBarVolume) {
        TouchBarControl control;
        type == KXActionCanvasLabel::KnobPress          ? control.mute()
        : type == KXActionCanvasLabel::KnobTurnIncrease ? control.volumeUp()
                                                        : control.volumeDown();
    } else if (kind == ActionKinds::kTouchBarScreenBrightness) {
        TouchBarControl control;
        if (type == KXActionCanvasLabel::KnobTurnIncrease)
            control.increaseScreenBrightness();
        else if (type == KXActionCanvasLabel::KnobTurnDecrease)
            control.decreaseScreenBrightness();
    } else if (kind == ActionKinds::kMouseEvent)
        knobMouse(type);
    else
        knobPlugin(type, releaseReported);
}

// ---- Built-in knob kinds -----------------------------------------------------------------------------

void KXCellRunner::knobBrightness(KnobActionType type)
{
    // The knob keeps the brightness between its limits on every model but the ones that step
    // freely.
    KXDevice *device = record().getCurrentDevice();
    // The limits are tested on the value before the step: an increase still goes through at 69 but
    // not at 70, a decrease at 16 but not at 15. The two signals below are emitted even when no
    // step was made.
    const bool free = ModelGroups::isFezud317Family(record().getCurrentDeviceUUID());
    if (device && type == KXActionCanvasLabel::KnobTurnIncrease && (free || device->getBrightness() <= 69))
        device->raiseBrightness(5);
    else if (device && type == KXActionCanvasLabel::KnobTurnDecrease && (free || device->getBrightness() >= 16))
        device->lowerBrightness(5);
    emit sigUpdateDeviceBrightnessDisplay(device);
    emit sigUpdateActionProgressDisplay(device);
}

void KXCellRunner::knobHotkey(KnobActionType type, const QString &kind)
{
    // The key sets are numbered differently from the movement types: 0 is the decrease turn, 1 the
    // increase turn and 2 the press, so the type cannot be passed on directly.
    const int set = type == KXActionCanvasLabel::KnobPress ? 2 : type == KXActionCanvasLabel::KnobTurnIncrease ? 1 : 0;
    const QList<unsigned short> keys = KXServices::get<KnobHotkeyKeys>().knobHotkeyKeys(&cell(), set);
    if (ModelGroups::isZatrek77Family(record().getCurrentDeviceUUID()))
        sendRotationImage(type);

    int times = 1;
    if (kind.startsWith(kQuickHotkeyPrefix)) {
        // Turns closer than the accelerator's period form a burst that repeats the keys more
        // and more often; the very first turn starts a burst too.
        KnobAccelerator &accelerator = knobAccelerator(KnobAcceleratorKind::QuickHotkey);
        // Read before the accelerator is touched, so that it reflects what the previous movement
        // left behind and not this one.
        const bool burstStart = accelerator.idle || !accelerator.timer;
        touchKnobAccelerator(KnobAcceleratorKind::QuickHotkey);
        if (burstStart) {
            accelerator.repeatCount = 1;
            accelerator.burstLength = 1;
        } else {
            // The old length is compared, then raised. Six quick movements in a row therefore send
            // the keys 1, 10, 10, 20, 20 and 30 times, and it stays at 30 until the burst ends. A
            // press counts like a turn.
            const int turns = accelerator.burstLength++;
            accelerator.repeatCount = turns <= 2 ? 10 : turns <= 4 ? 20 : 30;
        }
        accelerator.idle = false;
        times = accelerator.repeatCount;
    }
    if (keys.isEmpty()) {
        showActionFailure(QStringLiteral("the hotkey has no keys"));
        return;
    }
    SimulatedKeyboardEvent keyboard;
    for (int i = 0; i < times; ++i) {
        // Each round is a full press and release, so the receiver sees separate strokes and not
        // one long hold.
        keyboard.sendKeysDown(keys, true);
        keyboard.sendKeysUp(keys, true);
    }
}

void KXCellRunner::knobSuperHotkey(KnobActionType type)
{
    const int set = type == KXActionCanvasLabel::KnobPress ? 2 : type == KXActionCanvasLabel::KnobTurnIncrease ? 1 : 0;
    const QList<unsigned short> keys = KXServices::get<KnobHotkeyKeys>().knobHotkeyKeys(&cell(), set);
    HotkeyKeyValueHandler *handler = HotkeyKeyValueHandler::instance();
    for (unsigned short key : keys) {
        // One function key is enough to send the whole combination as simulated input on the
        // computer; in that case nothing goes through the device and the busy flag is not touched.
        if (handler->isFunctionsKey(key)) {
            SimulatedKeyboardEvent().implementSimulateKeyboardInput(keys, false);
            return;
        }
    }
    KXDevice *device = record().getCurrentDevice();
    if (!device || !device->isHidDeviceOpen() || isKnobInputBusy())
        return;
    // Must stay ahead of the busy flag and of pairs.last() below: an empty set would otherwise
    // leave the flag raised with no release scheduled, and last() needs at least one element.
    if (keys.isEmpty())
        return;
    setKnobInputBusy(true);
    QList<HardwareKey> pairs;
    quint8 modifiers = 0;
    for (unsigned short key : keys) {
        if (handler->isModifiers(key)) {
            // Modifier bits are combined: a repeated modifier keeps its one bit.
            modifiers |= handler->mapToHardwareModifiersKey(key);
            // Each modifier entry carries all modifiers so far. If two modifiers map to bits 1 and
            // 2, their entries hold 1 and then 3; the second element tells modifier entries from
            // plain keys.
            pairs.append({modifiers, true});
        } else {
            pairs.append({handler->mapToHardwareKey(key), false});
        }
    }
    // All entries but the last go in reverse, then the last one is added at the end: a, b, c
    // becomes b, a, c. With a single entry the loop does not run and the list is just that entry.
    QList<HardwareKey> release;
    for (int i = int(pairs.size()) - 2; i >= 0; --i)
        release.append(pairs.at(i));
    release.append(pairs.last());
    // The item of a knob group is held as long as a key's hotkey; the knob's own hotkey only
    // briefly, so that it keeps up with the turns.
    const bool groupItem = record().getThisActionUUID() == kKnobGroup;
    // The lambda runs later from the event loop, when the cell may be gone and a group's
    // SubjectScope has ended. Hence the guarded pointer, and lists and flag captured by value.
    QPointer<KXActionCanvasLabel> self(&cell());
    QTimer::singleShot(0, this, [self, pairs, release, groupItem] {
        if (!self)
            return;
        KXServices::get<HardwareKeyReports>().hardwareKeyDown(self, pairs);
        if (groupItem)
            self->runner().scheduleGroupHotkeyRelease(release);
        else
            self->runner().scheduleKnobHotkeyRelease(release);
    });
}

void KXCellRunner::knobConsumerUsage(quint8 usage)
{
    emit sigSendVolumeControlActionCommand(usage);
    // The usage is held for 10 ms, then 0 ends it. The sleep blocks the calling thread, so every
    // consumer key costs that time.
    QThread::msleep(10);
    emit sigSendVolumeControlActionCommand(0);
}

void KXCellRunner::knobMultimedia(KnobActionType type)
{
    const QString modelKey = record().getCurrentDeviceUUID();
    const int index = picture().getMultimediaActionIndex();
    const bool volume = index == 0 || index == 18;
    const bool tracks = index == 22;

    if (usesConsumerReports(modelKey)) {
        // Both tables are indexed by the movement type itself, so their order has to follow the
        // enum's values.
        static const quint8 volumeUsages[] = {0xE2, 0xE9, 0xEA};
        static const quint8 trackUsages[] = {0xCD, 0xB5, 0xB6};
        if (volume || tracks) {
            knobConsumerUsage(volume ? volumeUsages[type] : trackUsages[type]);
        } else {
            // Any other media index sends no usage at all, only the closing 0.
            QThread::msleep(10);
            emit sigSendVolumeControlActionCommand(0);
        }
        return;
    }

    SimulatedKeyboardEvent keyboard;
    if (ModelGroups::isKnobVolumeCycleModel(modelKey)) {
        // Fast turning in one direction alternates a volume key with direct steps of 4, 8 and
        // 0 points, so that the volume keeps up with the knob.
        KnobAccelerator &cycle = knobAccelerator(KnobAcceleratorKind::KnobMultimedia);
        // -1 means that no direction is being followed; the movement that finds it sets the
        // direction, so it always matches in the test below.
        if (cycle.burstDirection == -1)
            cycle.burstDirection = int(type);
        if (int(type) == cycle.burstDirection) {
            touchKnobAccelerator(KnobAcceleratorKind::KnobMultimedia);
        } else {
            // A change of direction starts over with a plain key, since the count of 1 is odd. The
            // next movement then sets the new direction and makes the first direct step.
            cycle.repeatCount = 1;
            cycle.burstDirection = -1;
        }
        VolumeController controller;
        const int level = controller.getLoudspeakerVolume();
        if (volume) {
            const bool keyTurn = cycle.repeatCount % 2 == 1;
            if (type == KXActionCanvasLabel::KnobPress) {
                keyboard.sendKey(173, false);
            } else {
                const unsigned short key = type == KXActionCanvasLabel::KnobTurnIncrease ? 175 : 174;
                const int sign = type == KXActionCanvasLabel::KnobTurnIncrease ? 1 : -1;
                if (keyTurn) {
                    keyboard.sendKeyDown(key);
                    keyboard.sendKeyUp(key);
                } else if (level >= 0) {
                    // The step is twice the count, which is even here. With a count of 4 and a
                    // level of 50 an increase sets 58; from 97 the sum 105 is cut to 100. A
                    // negative level is no usable reading, so nothing is set then.
                    controller.setLoudspeakerVolume(qBound(0, level + sign * 2 * cycle.repeatCount, 100));
                }
            }
        } else if (tracks) {
            keyboard.sendKey(type == KXActionCanvasLabel::KnobPress          ? 179
                             : type == KXActionCanvasLabel::KnobTurnIncrease ? 176
                                                                             : 177,
                             false);
            if (ModelGroups::isZatrek77Family(modelKey) && modelKey != QLatin1String("Zatrek77V25"))
                sendRotationImage(type);
        }
        // Counts run 1, 2, 3, 4, 5, 0 and round again, which gives key, 4 points, key, 8 points,
        // key, 0 points. Presses advance the count as well.
        cycle.repeatCount = (cycle.repeatCount + 1) % 6;
        return;
    }

    if (volume) {
        if (type == KXActionCanvasLabel::KnobPress) {
            keyboard.sendKey(173, false);
        } else {
            const unsigned short key = type == KXActionCanvasLabel::KnobTurnIncrease ? 175 : 174;
            keyboard.sendKeyDown(key);
            keyboard.sendKeyUp(key);
        }
        KXDevice *device = record().getCurrentDevice();
        emit sigUpdateActionProgressDisplay(device);
        emit sigUpdateKnobPressedDisplay(device);
    } else if (tracks) {
        keyboard.sendKey(type == KXActionCanvasLabel::KnobPress          ? 179
                         : type == KXActionCanvasLabel::KnobTurnIncrease ? 176
                                                                         : 177,
                         false);
        if (ModelGroups::isZatrek77Family(modelKey))
            sendRotationImage(type);
    }
}

void KXCellRunner::knobVolume(KnobActionType type)
{
    if (usesConsumerReports(record().getCurrentDeviceUUID())) {
        // Same order as the volume table in knobMultimedia, and indexed by type in the same way.
        static const quint8 usages[] = {0xE2, 0xE9, 0xEA};
        knobConsumerUsage(usages[type]);
        return;
    }
    TouchBarControl control;
    type == KXActionCanvasLabel::KnobPress          ? control.mute()
    : type == KXActionCanvasLabel::KnobTurnIncrease ? control.volumeUp()
                                                    : control.volumeDown();
}

void KXCellRunner::knobMicrophone(KnobActionType type)
{
    VolumeController controller;
    if (type == KXActionCanvasLabel::KnobPress)
        controller.toggleMicrophoneMute();
    else if (type == KXActionCanvasLabel::KnobTurnIncrease)
        controller.increaseMicrophoneVolume(2);
    else
        controller.decreaseMicrophoneVolume(2);
    KXDevice *device = record().getCurrentDevice();
    emit sigUpdateActionProgressDisplay(device);
    emit sigUpdateKnobPressedDisplay(device);
    emit sigUpdateActionMicrophoneDisplay(device);
}

bool KXCellRunner::takePageSwitchTurn()
{
    // The timer is invalid until the first accepted turn, so that one passes at once. A turn
    // refused here does not restart the interval; steady turning therefore still gets through once
    // per interval.
    if (pageSwitchTimer.isValid() && pageSwitchTimer.elapsed() < pageSwitchMinIntervalMs)
        return false;
    // Restarted before the switch lock is asked, so a turn that the lock refuses still begins a
    // new interval. Models without the guard never take the lock.
    pageSwitchTimer.start();
    // The knob's own keypad decides, whichever keypad the window shows.
    return !isKnobSwitchGuardModel(record().getCurrentDeviceUUID()) || takeKnobSwitchTurn();
}

void KXCellRunner::knobPageChange(KnobActionType type)
{
    if (!takePageSwitchTurn())
        return;
    if (type == KXActionCanvasLabel::KnobPress)
        emit sigGotoPage(1);
    else if (type == KXActionCanvasLabel::KnobTurnIncrease)
        emit sigNextPage();
    else
        emit sigPreviousPage();
}

void KXCellRunner::knobProfileRotate(KnobActionType type)
{
    // Shares its gate with knobPageChange on the same runner: a page turn just made also holds
    // back a profile switch, and the other way round.
    if (!takePageSwitchTurn())
        return;
    const QString modelKey = record().getCurrentDeviceUUID();
    const QString serial = record().getSerialNumber();
    if (type == KXActionCanvasLabel::KnobPress)
        emit sigSwitchToDefaultProfile(modelKey, serial);
    else if (type == KXActionCanvasLabel::KnobTurnIncrease)
        emit sigSwitchToNextProfile(modelKey, serial);
    else
        emit sigSwitchToPreviousProfile(modelKey, serial);
}

void KXCellRunner::knobMouse(KnobActionType type)
{
    const QJsonObject settings = record().subjectSettings();
    QPoint position(record().getMouseEventActionXCoordinate(), record().getMouseEventActionYCoordinate());
    // (-1, -1) stands for no fixed position, and the event then happens where the cursor is. Only
    // the press uses this position; turns work relative to the cursor or scroll.
    if (position == QPoint(-1, -1))
        position = QCursor::pos();
    SimulatedKeyboardEvent keyboard;
    QList<unsigned short> modifiers;
    if (record().getMouseEventActionOpenModifier() != 0) {
        const QPair<const char *, unsigned short> keys[] = {{"Shift", 0x38},
                                                            {"Control", 0x3B},
                                                            {"Option", 0x3A},
                                                            {"Command", 0x37}};
        for (const auto &key : keys) {
            if (settings.value(QLatin1String(key.first)).toBool(false))
                modifiers.append(key.second);
        }
    }
    // From here to the loop at the end there must be no early return, or the modifiers would stay
    // pressed.
    for (unsigned short key : modifiers)
        keyboard.sendKeyDown(key);

    SimulatedMouseEvent mouse;
    if (type == KXActionCanvasLabel::KnobPress) {
        const int event = record().getMouseEventActionEventIndex();
        const int button = record().getMouseEventActionButtonIndex();
        // The range is checked before the cast, so a stored index outside 0 to 5 never becomes a
        // button. Event 0 is a single click, 1 a double click.
        if ((event == 0 || event == 1) && button >= 0 && button <= 5) {
            const auto which = SimulatedMouseEvent::MouseButton(button);
            if (event == 0)
                mouse.simulateMouseClick(which, position.x(), position.y(), true, true, false);
            else
                mouse.simulateMouseDoubleClick(which, position.x(), position.y(), false);
        }
    } else {
        // Turning back mirrors turning forward. With offsets of 10 and -5 an increase moves the
        // cursor by (10, -5) and a decrease by (-10, 5).
        const int sign = type == KXActionCanvasLabel::KnobTurnIncrease ? 1 : -1;
        const int event = record().getMouseEventActionEventIndexKnob();
        if (event == 1) {
            const QPoint cursor = QCursor::pos();
            mouse.simulateMouseMove(cursor.x() + sign * record().getMouseEventActionXCoordinateKnob(),
                                    cursor.y() + sign * record().getMouseEventActionYCoordinateKnob(), true);
        } else if (event == 0) {
            const int wheel = record().getMouseEventActionButtonIndexKnob();
            if (wheel == 0 || wheel == 1)
                mouse.simulateMouseWheelMovement(wheel == 0 ? SimulatedMouseEvent::VerticalWheel
                                                            : SimulatedMouseEvent::HorizontalWheel,
                                                 sign * record().getMouseEventActionAmountOfWheelMovementknob());
        }
    }
    for (unsigned short key : modifiers)
        keyboard.sendKeyUp(key);
}

void KXCellRunner::knobPlugin(KnobActionType type, bool releaseReported)
{
    reportPluginNotRunning(record().getActionUUID());
    if (type == KXActionCanvasLabel::KnobPress) {
        dialDown();
        // If the release will be reported, turns count as pressed from now on. If not, the dial up
        // is scheduled here and the flag stays false, so later turns are sent as not pressed.
        pluginDialHeld = releaseReported;
        if (!releaseReported)
            scheduleSyntheticDialUp();
        return;
    }
    // "pressed" tells whether the knob is held down while it turns.
    dialRotate(type == KXActionCanvasLabel::KnobTurnIncrease ? 1 : -1, pluginDialHeld);
}

// ---- Knob multi-actions ---------------------------------------------------------------------------------

void KXCellRunner::knobOperatingGroup(KnobActionType type, bool releaseReported, const QString &kind)
{
    const int count = int(record().getMultiActionData().size());
    const int index = record().getThisSettings().value(kIndex).toInt(0);
    // An index equal to the count passes on purpose of the code below: a turn then does nothing,
    // and a press wraps to 0. This also lets an empty group through.
    if (index > count)
        return;
    if (type != KXActionCanvasLabel::KnobPress) {
        // While this scope lives, the handlers called below read the item's settings through the
        // record instead of the group's.
        const KXCellRecord::SubjectScope item(record(), index);
        if (index >= 0 && index < count) {
            const QString itemKind =
                record().getMultiActionData().at(index).toObject().value(QLatin1String("UUID")).toString();
            // An item of the group's own kind is skipped, since it would lead straight back into
            // this method.
            if (!itemKind.isEmpty() && itemKind != kind)
                performActionKnob(type, releaseReported, itemKind);
        }
        return;
    }
    QJsonObject settings = record().getThisSettings();
    // With three items presses go 0, 1, 2, 0. An empty group stays at 0.
    settings.insert(kIndex, count == 0 || index + 1 >= count ? 0 : index + 1);
    record().setThisSettings(settings);
    // Made on every press, but the unique connection keeps repeated presses from adding up to
    // several slot calls per signal. The new index is already stored when the signal goes out.
    connect(this, &KXCellRunner::sigUpdateMultiActionThisSendImage, this, &KXCellRunner::updateMultiActionThisSendImage,
            Qt::UniqueConnection);
    emit sigUpdateMultiActionThisSendImage();
    picture().sendThisPixmap();
}

void KXCellRunner::runItemAction(int item)
{
    // An item number outside the list gives an empty uuid, so callers may pass indexes unchecked,
    // as knobActionTrigger does.
    const QString uuid = item >= 0 && item < record().getMultiActionData().size()
                             ? record().getMultiActionData().at(item).toObject().value(QLatin1String("UUID")).toString()
                             : QString();
    // An empty wheel or an empty slot has nothing to run (it is not an action that failed).
    if (uuid.isEmpty())
        return;
    // Has to outlive the call below, which runs with the record pointed at this item.
    const KXCellRecord::SubjectScope subject(record(), item);
    KXServices::get<ItemActionRunner>().runItemAction(&cell(), uuid, item);
}

void KXCellRunner::knobActionWheel(KnobActionType type)
{
    const int count = int(record().getMultiActionData().size());
    const int index = record().getThisSettings().value(kIndex).toInt(0);
    if (index > count)
        return;
    if (type == KXActionCanvasLabel::KnobPress)
        runItemAction(index);
    else
        playImages(int(type), false);
}

void KXCellRunner::knobActionTrigger(KnobActionType type)
{
    // Fixed slots: item 0 for the press, 1 for the decrease turn and 2 for the increase turn.
    runItemAction(type == KXActionCanvasLabel::KnobPress ? 0 : type == KXActionCanvasLabel::KnobTurnIncrease ? 2 : 1);
}

// ---- The wheel's step animation ----------------------------------------------------------------------

int KXCellRunner::wheelStepDuration(int pendingTurns)
{
    // The count includes the step about to start. A single turn takes 200 ms; if two more come in
    // meanwhile, the second step sees 2 waiting and takes 50 ms, and the last one takes 200 ms
    // again.
    return pendingTurns > 1 ? 50 : 200;
}

void KXCellRunner::playImages(int direction, bool finished)
{
    if (finished) {
        // A running step has already left wheelDirections but is still counted here until it
        // finishes. The direction argument is ignored on this path.
        wheelPending = qMax(0, wheelPending - 1);
    } else {
        ++wheelPending;
        wheelDirections.append(direction);
    }
    // Only an idle wheel starts a step; during an animation turns just queue up and are picked up
    // when it finishes.
    if (cell().picture().wheelIdle && wheelPending > 0 && !wheelDirections.isEmpty())
        startWheelStep();
}

void KXCellRunner::startWheelStep()
{
    cell().picture().wheelIdle = false;
    QList<QImage> images;
    for (int k = 0; k < record().getMultiActionData().size(); ++k)
        images.append(picture().wheelItemImage(k));
    // The pictures are collected once per step, so the repaints during the animation reuse them.
    picture().wheelAnimation.itemImages = images;
    // The queue must not be empty here; playImages checks that before calling.
    const int direction = wheelDirections.takeFirst();
    const int duration = wheelStepDuration(wheelPending);

    auto *group = new QParallelAnimationGroup(this);
    auto *offset = new QVariantAnimation(group);
    offset->setStartValue(0.0);
    // An increase slides from 0 to -1, a decrease from 0 to 1. Both animations have the same
    // duration and each of their changes repaints the wheel.
    offset->setEndValue(direction == KXActionCanvasLabel::KnobTurnIncrease ? -1.0 : 1.0);
    offset->setDuration(duration);
    auto *fade = new QVariantAnimation(group);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(duration);
    connect(offset, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        picture().wheelAnimation.progress = value.toDouble();
        picture().paintImages();
    });
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        picture().wheelAnimation.fade = value.toDouble();
        picture().paintImages();
    });
    connect(group, &QAbstractAnimation::finished, this, [this] {
        // Idle must be set before playImages is called, or the next queued step would not start.
        // The pictures are cleared first because that call may fill them again.
        cell().picture().wheelIdle = true;
        picture().wheelAnimation.itemImages.clear();
        playImages(0, true);
    });
    // The group deletes itself when it stops and takes both child animations with it, so no
    // pointer to them may be kept.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void KXCellRunner::updateMultiActionThisSendImage()
{
    picture().tryToStartMotionGraphMovie();
}

// ---- Carousel ------------------------------------------------------------------------------------------

void KXCellRunner::stepCarousel()
{
    const int count = int(record().getMultiActionData().size());
    if (count == 0)
        return;
    cell().picture().tryToStopMotionGraphMovie();
    // The step counter runs on independently of the list, and the remainder picks the item: step 7
    // of three items shows item 1. The check for an empty list above prevents a division by zero.
    const int item = lunBoStep % count;
    QImage image;
    {
        // Locals are destroyed in reverse order, so the record is back on its former subject
        // before the mutex is released. Scaling and sending happen outside the lock.
        QMutexLocker selection(&picture().itemSelectionMutex);
        const KXCellRecord::SubjectScope subject(record(), item);
        image = picture().getMultiActionItemImage_DontSet(item);
    }
    const QSize target = Utilities::getDeviceSize(record().getCurrentDeviceUUID(), record().getController(),
                                                  cell().size(), 0);
    if (!image.isNull() && target.isValid())
        image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Advances even when the item gave no picture, so an empty item is passed over at the next
    // step instead of stopping the carousel.
    lunBoStep = (lunBoStep + 1) % 1000;
    if (!image.isNull())
        picture().sendThisPixmap(image);
}

void KXCellRunner::tryToStopDisplayLunbo()
{
    if (lunBoTimer)
        lunBoTimer->stop();
}

// ---- Rotation mark ---------------------------------------------------------------------------------------

void KXCellRunner::sendRotationImage(KnobActionType type)
{
    if (cell().picture().sendImageState != cell().picture().SendImageOn)
        return;
    QPointer<KXActionCanvasLabel> &marked = markedKnob();
    if (marked && marked != &cell())
        marked->sendThisPixmap(); // its pending restore is taken over: restore it now
    marked = &cell();
    scheduleKnobImageRestore();

    static const char *const overlays[] = {":/images/knob_press2.png", ":/images/knob_dextro2.png",
                                           ":/images/knob_levo2.png"};
    if (int(type) < 0 || int(type) > 2)
        return;
    QImage picture = this->picture().getThisImage(true);
    const QImage overlay(QString::fromLatin1(overlays[type]));
    if (overlay.isNull() || picture.isNull())
        return;
    {
        // The inner block ends the painter before the picture is encoded; the image must not be in
        // use by a painter then.
        QPainter painter(&picture);
        painter.drawImage(0, 0, overlay);
    }
    KXDevice *device = record().getCurrentDevice();
    if (!device)
        return;
    const QString model = device->getCurrentDeviceUUID();
    // This local and the picture above hide the methods of the same names, which is why the code
    // from here on writes this->picture().
    ImageStruct record;
    this->picture().fillKeyRecordAddress(record, model);
    bool animating = false;
    {
        QMutexLocker frameLock(&this->picture().motionGraphMutex);
        // Either a current frame index or a kept frame image counts as animating. Both are read
        // under the frame mutex, and the result only chooses the byte limit for encoding.
        animating = this->picture().motionGraphFrameIndex != -1 || !this->picture().tmpMotionGraphImage.isNull();
    }
    this->picture().encodeKeyPicture(record, model, device->getSerialNumber(), picture,
                                     animating ? CellOutput::kFrameByteLimit : CellOutput::kStillByteLimit,
                                     KXCellPicture::Encoding::OnWriter);
    this->picture().queueKeyImageRecord(record, ++this->picture().sendTicket);
}
