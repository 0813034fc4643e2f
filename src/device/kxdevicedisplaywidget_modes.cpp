/*
 * Switches the view between keys, gif and screensaver, and on models with a display-mode settings
 * key also between the key replica and key-cap pictures. A toggled radio button reaches
 * onModeChanged, which tells the device through sendModeCode and then swaps the panels. modeNumber
 * and modeSend record what is shown and whether key data may go out, while modeEcho marks a switch
 * that came from the device. The display mode takes its own path: changeDisplayMode stores the
 * value and rearranges the widgets, and instructModeAfterConnected reads that value back to build
 * a device record.
 */
#include "device/kxdevicedisplaywidget.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/kxradiobutton.h"
#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/devicemoderules.h"
#include "device/devicepacket.h"
#include "device/keycappack.h"
#include "device/keycapskinslots.h"
#include "device/kxactiontouchbarwidget.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/mequal71keypads.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "common/kxsettings.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDebug>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QTimer>

#include <functional>

using namespace DeviceModeRules;

namespace {

// The size test skips the layout work of setFixedSize when both panels already match; a null panel
// leaves everything as it is.
void matchKeyPanelSize(QWidget *panel, QWidget *keyPanel)
{
    if (panel && keyPanel && panel->size() != keyPanel->size())
        panel->setFixedSize(keyPanel->size());
}

void showWidget(QWidget *widget, bool visible)
{
    if (widget)
        widget->setVisible(visible);
}

} // namespace

void KXDeviceDisplayWidget::connectModeButtons()
{
    // The casts give the list one element type. Qt::UniqueConnection lets this run again after
    // buttons are rebuilt without one toggle calling onModeChanged twice.
    for (QRadioButton *button :
         {static_cast<QRadioButton *>(gifModeButton), static_cast<QRadioButton *>(screensaverModeButton),
          static_cast<QRadioButton *>(keystrokeModeButton)}) {
        if (button)
            connect(button, &QRadioButton::toggled, this, &KXDeviceDisplayWidget::onModeChanged, Qt::UniqueConnection);
    }
}

void KXDeviceDisplayWidget::applyStoredDisplayMode()
{
    const QString key = Mequal71Keypads::displayModeSettingsKey(modelKey);
    // An empty key means that the model has no stored display mode, so neither the view nor the
    // device is touched.
    if (key.isEmpty())
        return;
    const int stored = KXSettings::instance().value(key, int(DisplayKeys)).toInt();
    // changeDisplayMode comes first because it writes the setting that instructModeAfterConnected
    // then reads back.
    changeDisplayMode(stored);
    instructModeAfterConnected(-1);
}

bool KXDeviceDisplayWidget::canSendData() const
{
    // Both conditions count: leaveKeys clears modeSend before modeNumber changes, so key data is
    // already held back at the start of a switch away from the keys.
    return modeNumber == ModeKeys && modeSend;
}

bool KXDeviceDisplayWidget::isBopuv401KeyMode() const
{
    // The answer comes from the connected device's id and the button's checked state, not from
    // modelKey and modeNumber, so without a device it is false.
    if (!kxCurrentDevice)
        return false;
    return DeviceFamilies::isKepov373(kxCurrentDevice->getCurrentDeviceUUID()) && keystrokeModeButton
           && keystrokeModeButton->isChecked();
}

void KXDeviceDisplayWidget::setModeAnimations(bool run)
{
    // Starting goes through each cell's signal, while stopping is a direct call on the cell's
    // picture.
    for (KXActionCanvasLabel *cell : std::as_const(gridCells)) {
        if (run)
            emit cell->sigTryToStartMotionGraphMovie();
        else
            cell->picture().tryToStopMotionGraphMovie();
    }
    if (run)
        StartActionCanvasLabelLB();
    else
        StopActionCanvasLabelLB();
}

void KXDeviceDisplayWidget::leaveKeys()
{
    // Ends everything that belongs to the key view before another mode is announced: pressed
    // looks, key sending, sound and the running transfer. onModeChanged calls it ahead of
    // sendModeCode, so the transfer is cancelled before the new mode code is handed over.
    resetActionCanvasLabelClickState();
    modeSend = false;
    emit sigStopAudioPlay();
    if (kxCurrentDevice)
        kxCurrentDevice->cancelTransfer();
}

void KXDeviceDisplayWidget::sendModeCode(int code)
{
    // modeEcho works once: when it is false, this call sends nothing and sets it back to true, so
    // the next switch is sent again.
    if (!modeEcho) {
        // The device made this switch itself; it is not told again.
        modeEcho = true;
        return;
    }
    if (kxCurrentDevice)
        kxCurrentDevice->addModeChangedCommand(static_cast<uchar>(code));
}

void KXDeviceDisplayWidget::onModeChanged(bool clicked)
{
    // The mode is chosen by comparing sender() with the three buttons, so this works only as a
    // slot; a direct call has no sender and returns.
    QObject *from = sender();
    if (!from)
        return;

    // Some models stop their cell animations while they show no keys.
    const QString deviceModel = kxCurrentDevice ? kxCurrentDevice->getCurrentDeviceUUID() : QString();
    const bool newFirmware = Utilities::Dev_firmware_Ver.deviceFlag(deviceModel, serialNumber,
                                                                    Utilities::tonfovFirmwareKey());
    // This runs before the clicked test, so a button that is being switched off also passes here.
    // In a change from screensaver to keys, the screensaver's off signal stops the animations and
    // the keys' on signal starts them.
    if (kxCurrentDevice && isAnimationGated(deviceModel, newFirmware)) {
        if (from == screensaverModeButton || (gifModeButton && from == gifModeButton))
            setModeAnimations(false);
        else if (from == keystrokeModeButton)
            setModeAnimations(true);
    }

    // The lock covers the mode fields and the panel swap, and it is held until the slot returns.
    QMutexLocker lock(&modeMutex);
    if (!clicked)
        return;
    const bool type13 = DeviceFamilies::isKepov373(modelKey);

    // The modeNumber test makes a repeated signal for the current mode do nothing, so the device
    // gets no second code.
    if (gifModeButton && from == gifModeButton && modeNumber != ModeGif) {
        leaveKeys();
        sendModeCode(commandCodeForMode(ModeGif));
        modeNumber = ModeGif;
        // The size is taken from the key panel so that the swap does not change the space used.
        // Models of the type13 family leave gifPanel alone throughout.
        if (!type13)
            matchKeyPanelSize(gifPanel, keyPanel);
        showWidget(keyPanel, false);
        showWidget(screensaverPanel, false);
        if (!type13)
            showWidget(gifPanel, true);
    } else if (from == screensaverModeButton && modeNumber != ModeScreenSaver) {
        leaveKeys();
        sendModeCode(commandCodeForMode(ModeScreenSaver));
        modeNumber = ModeScreenSaver;
        matchKeyPanelSize(screensaverPanel, keyPanel);
        showWidget(keyPanel, false);
        if (!type13)
            showWidget(gifPanel, false);
        showWidget(screensaverPanel, true);
    } else if (from == keystrokeModeButton && modeNumber != ModeKeys) {
        // Read before sendModeCode, which sets modeEcho back to true. With echo true, sendModeCode
        // sends the code and the confirmation below is skipped; with echo false, sendModeCode
        // stays silent and the confirmation goes out. Either way the device gets one command.
        const bool echo = modeEcho;
        sendModeCode(commandCodeForMode(ModeKeys));
        modeNumber = ModeKeys;
        modeSend = true;
        showWidget(screensaverPanel, false);
        if (!type13)
            showWidget(gifPanel, false);
        showWidget(keyPanel, true);
        if (keystrokeModeButton->isChecked()) {
            // A switch the device made itself is still confirmed once, now that the panels show
            // the keys; then every key image goes out again.
            if (kxCurrentDevice && !echo)
                kxCurrentDevice->addModeChangedCommand(static_cast<uchar>(commandCodeForMode(ModeKeys)));
            modeNumber = ModeKeys;
            modeSend = true;
            // The zero timer runs refreshDisplay from the event loop, after this slot has returned
            // and released modeMutex.
            QTimer::singleShot(0, this, &KXDeviceDisplayWidget::refreshDisplay);
        } else {
            modeEcho = true;
            keystrokeModeButton->setChecked(true);
        }
    }
}

void KXDeviceDisplayWidget::changeDisplayMode(int mode, int unused)
{
    Q_UNUSED(unused)
    keypadDisplayMode = mode;
    const QString key = Mequal71Keypads::displayModeSettingsKey(modelKey);
    if (!key.isEmpty()) {
        KXSettings &settings = KXSettings::instance();
        settings.setValue(key, mode);
    }
    KeycapSkinSlots *skinSlots = getKeycapSkinSlots();

    // Order matters at the end of this branch: pagesVisible is set before initPageWidget reloads
    // the main profile and its current page, so the page controls are built as visible.
    if (mode == DisplayKeys) {
        refreshDisplay();
        showWidget(keypadPicture, false);
        showKeysReplica(true);
        showDisplayModeHint(mode);
        if (skinSlots) {
            showWidget(skinSlots->applyButton(), false);
            showWidget(skinSlots->slotComboBox(), false);
            showWidget(skinSlots->panelWidget(), false);
        }
        // The page controls (the replica's page row and the page bar) show again here, and on
        // the keypad family the property inspector shows its select-an-action tip.
        pagesVisible = true;
        initPageWidget();
        if (DeviceFamilies::familyOf(modelKey) == DeviceOriginType::Mequal71Family)
            emit sigKeycapBoardShown(false);
        for (KXActionCanvasLabel *cell : std::as_const(gridCells))
            emit cell->sigTryToStartMotionGraphMovie();
        return;
    }
    // Values other than the two key-cap modes leave the widgets as they are.
    if (mode != DisplayCalculatorCaps && mode != DisplayDigitCaps)
        return;

    // The key-cap picture stands in the replica's place.
    showKeysReplica(false);
    showDisplayModeHint(mode);
    if (skinSlots && skinSlots->slotComboBox()) {
        showKeycapPicture(mode);
        showWidget(skinSlots->applyButton(), true);
        showWidget(skinSlots->slotComboBox(), true);
        showWidget(skinSlots->panelWidget(), true);
    }
    // The page controls hide here, and on the keypad family the property inspector shows the
    // keypad's board in place of the key editor.
    pagesVisible = false;
    if (DeviceFamilies::familyOf(modelKey) == DeviceOriginType::Mequal71Family)
        emit sigKeycapBoardShown(true);
    for (KXActionCanvasLabel *cell : std::as_const(gridCells))
        cell->picture().tryToStopMotionGraphMovie();
}

void KXDeviceDisplayWidget::showKeysReplica(bool shown)
{
    if (shown) {
        // Only parts that showKeysReplica hid itself are shown again, so a part that was hidden
        // for another reason stays hidden. With five parts of which one was already hidden, four
        // are listed and four return. QPointer turns null for a part deleted in the meantime.
        for (const QPointer<QWidget> &part : std::as_const(replicaPartsAside)) {
            if (part)
                part->show();
        }
        replicaPartsAside.clear();
        return;
    }
    QList<QWidget *> parts;
    // std::function lets the lambda call itself for nested layouts. A spacer has neither widget
    // nor layout, so the recursion gets null and the loop condition ends it at once.
    std::function<void(QLayout *)> collect = [&](QLayout *layout) {
        for (int i = 0; layout && i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (QWidget *widget = item->widget())
                parts.append(widget);
            else
                collect(item->layout());
        }
    };
    collect(mainRowLayout);
    if (pageBar)
        parts.append(pageBar);
    for (QWidget *part : std::as_const(parts)) {
        // isHidden() is true for explicitly hidden widgets, even if the window itself is not on
        // screen yet. It also makes a second hiding call harmless, because parts already set aside
        // are not listed twice.
        if (part->isHidden())
            continue;
        part->hide();
        replicaPartsAside.append(part);
    }
}

void KXDeviceDisplayWidget::showDisplayModeHint(int mode)
{
    if (!displayModeHint)
        return;
    // The window has no control for the keypad's display modes: the keypad's mode switch
    // changes them, and the view says so.
    const LanguageUtilities *language = LanguageUtilities::instance();
    displayModeHint->setText(
        mode == DisplayKeys
            ? language->getTranslation(QStringLiteral("KeycapModeHint"),
                                       QStringLiteral("要选择键帽样式，请将设备的模式开关拨到计算器或数字键盘。"))
            : language->getTranslation(QStringLiteral("KeysModeHint"),
                                       QStringLiteral("将设备的模式开关拨回按键，即可编辑按键。")));
    displayModeHint->show();
}

void KXDeviceDisplayWidget::showKeycapPicture(int mode)
{
    KeycapSkinSlots *skinSlots = getKeycapSkinSlots();
    QComboBox *combo = skinSlots ? skinSlots->slotComboBox() : nullptr;
    if (!combo)
        return;
    const int slot = combo->currentIndex();
    // The slot's pack folder comes from the skin settings file: it is used only when it names a
    // pack folder that lies inside the key-cap folder.
    const QString skin = skinSlots->slotFolder(slot);
    const QString userSkin = skin.isEmpty() ? QString() : KeycapPack::skinFolder(KeycapPack::keycapFolder(), skin);
    // userSkin is empty when the slot names no usable folder, and the last argument then tells
    // keycapPicturePath not to use one.
    const QString path = keycapPicturePath(mode, slot, userSkin, !userSkin.isEmpty());
    if (keypadPicture) {
        keypadPicture->setPixmap(QPixmap(path));
        keypadPicture->show();
    }
    combo->setCurrentIndex(slot);
}

void KXDeviceDisplayWidget::instructModeAfterConnected(int mode)
{
    const QString key = Mequal71Keypads::displayModeSettingsKey(modelKey);
    if (key.isEmpty())
        return;
    KXSettings &settings = KXSettings::instance();
    const int stored = settings.value(key, int(DisplayKeys)).toInt();
    // modeByteToSend decides between the requested mode and the stored one; applyStoredDisplayMode
    // passes -1 as the request.
    const int modeByte = modeByteToSend(mode, stored);
    if (kxCurrentDevice)
        kxCurrentDevice->queueRecords({DevicePacket::displayModeRecord(modeByte)});
}

void KXDeviceDisplayWidget::onShowTransferMode(int mode)
{
    transferMode = mode;
    // Any mode but 0 starts image playing, and over USB no record is queued here. Mode 0 stops
    // playing and queues its record on every connection.
    if (mode != 0) {
        startPlayImages(true);
        // Right after a keyboard connected over USB its next refresh shows the transfer mode.
        if (usbConnected)
            return;
    } else {
        startPlayImages(false);
    }
    if (kxCurrentDevice)
        kxCurrentDevice->queueRecords({DevicePacket::transferModeRecord(mode)});
}

void KXDeviceDisplayWidget::changeZatrek77ProTouchbarMode(bool on)
{
    if (!stripModeButtons)
        return;
    Utilities::setTouchBarMode(modelKey, serialNumber, on);
    if (on) {
        if (touchBarWidget)
            touchBarWidget->setSendImage(true);
        // setChecked emits no clicked signal, so click() follows to run the handlers that listen
        // for it, even if the button was already checked.
        if (QAbstractButton *button = stripModeButtons->button(1)) {
            button->setChecked(true);
            button->click();
        }
        return;
    }
    if (touchBarWidget)
        touchBarWidget->setSendImage(false);
    // Image sending is turned off first and the strip is cleared 10 ms later. The members are read
    // again inside the lambda because they may have changed by then, and with this as context the
    // call is dropped if the widget is destroyed.
    QTimer::singleShot(10, this, [this] {
        sendClearTouchData(kxCurrentDevice.data());
        if (stripModeButtons) {
            if (QAbstractButton *button = stripModeButtons->button(0)) {
                button->setChecked(true);
                button->click();
            }
        }
    });
}

void KXDeviceDisplayWidget::sendClearTouchData(KXDevice *device)
{
    if (!device || !device->isHidDeviceOpen())
        return;
    // Holds the send mutex for the whole write, so this record does not mix with other senders
    // that take the same mutex.
    QMutexLocker lock(&deviceSendMutex());
    device->sendNow(DevicePacket::record(DevicePacket::touchStripClear()));
}

void KXDeviceDisplayWidget::addLampControlCommand_SETLB(const QByteArray &bytes)
{
    if (!kxCurrentDevice || !kxCurrentDevice->isHidDeviceOpen())
        return;
    // Works on a copy, since the caller's array is const and may need cutting: 120 bytes in give a
    // warning and 118 bytes out.
    QByteArray parameters = bytes;
    if (parameters.size() > DevicePacket::LampControlMaxBytes) {
        // One packet holds 118 bytes; more would overrun it.
        qWarning() << "addLampControlCommand_SETLB:" << parameters.size() << "bytes, only the first"
                   << DevicePacket::LampControlMaxBytes << "are sent";
        parameters.truncate(DevicePacket::LampControlMaxBytes);
    }
    kxCurrentDevice->sendNow(DevicePacket::record(DevicePacket::lampControl(parameters)));
}

QComboBox *KXDeviceDisplayWidget::getTtcomboBox() const
{
    KeycapSkinSlots *skinSlots = getKeycapSkinSlots();
    // Null when the view has no skin slots, so callers must test the result.
    return skinSlots ? skinSlots->slotComboBox() : nullptr;
}

void KXDeviceDisplayWidget::setSwitchLeftRightWidgetHidden(bool hidden)
{
    if (switchLeftRightWidget)
        switchLeftRightWidget->setHidden(hidden);
}
