/*
 * Builds the device page of the settings window, keeps it in step with the current device and
 * carries the user's changes to storage and hardware. buildDevicePage creates the controls once
 * and registers rows in m_rows by key; it has to run before updateDisplay, which shows or hides
 * them by model and fills in values. Changed controls land in the on...Changed handlers, which
 * save the setting and, where needed, send a packet. Setting a control from code can trigger the
 * same handlers, so the order of connecting and setting matters. m_device may be null, in which
 * case the code falls back on the current model and serial or does nothing. A firmware update is
 * only requested here by signal, and firmwareCheckFinished ends the wait.
 */
#include "settings/kxsetting.h"

#include "canvas/kxactioncanvaswidget.h"
#include "common/customstyleitemdelegate.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "controls/loadingbox.h"
#include "device/devicepacket.h"
#include "device/kxdevicedisplaywidget.h"
#include "device/kxlightknolabel.h"
#include "devicemodel/cataloguemodels.h"
#include "devicemodel/utilities_capabilities.h"
#include "devicemodel/utilities_imageencoding.h"
#include "devicemodel/utilities_imagesize.h"
#include "devicemodel/utilities_supporteddevices.h"
#include "edition/devicedatasheet.h"
#include "edition/kxcoreconfiguration.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxx11input.h"
#include "settings/lightstriprows.h"
#include "settings/settingrules.h"
#include "settings/zatrek77promenus.h"
#include "common/kxsettings.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFile>
#include <QJsonDocument>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Shared by storedOsIndex, which reads it, and onYiflan8ProOsComboChanged, which writes it.
const char *const osKey = "yiflan8/osCombox";

// The value is the position in the list of m_osCombo: 0 is Windows, 1 is Mac. With nothing stored
// yet the answer is 1.
int storedOsIndex()
{
    return KXSettings::instance().value(QLatin1String(osKey), 1).toInt();
}

} // namespace

QComboBox *KXSetting::makeCombo(QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setFixedHeight(30);
    combo->setMaxVisibleItems(10);
    combo->setItemDelegate(new CustomStyleItemDelegate(combo));
    // The list opens in a frameless pop-up whose corners the style sheet rounds.
    QWidget *popup = combo->view()->window();
    popup->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // Without this the area outside the rounded corners would be painted as part of a solid
    // rectangle.
    popup->setAttribute(Qt::WA_TranslucentBackground);
    return combo;
}

// Puts a caption and a control side by side and registers the pair under the caption's text key,
// which setRowShown uses later. The control must already have a parent, because the row is created
// in that parent before the control moves into the row.
QWidget *KXSetting::addRow(QVBoxLayout *column, const QString &key, const QString &defaultText, QWidget *control,
                           bool labelColon)
{
    auto *row = new QWidget(control->parentWidget());
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(row);
    label->setFixedHeight(30);
    bindText(label, key, defaultText, labelColon);
    line->addWidget(label);
    control->setParent(row);
    line->addWidget(control, 1);
    column->addWidget(row);
    // Inserting a key a second time replaces the first entry, so two rows with the same caption
    // key need separate treatment, as the two screen-off rows in buildDevicePage show.
    m_rows.insert(key, row);
    return row;
}

// A key that was never registered is ignored. Some entries are single buttons, boxes or menus
// instead of caption rows, and are switched in the same way.
void KXSetting::setRowShown(const QString &key, bool shown)
{
    if (QWidget *row = m_rows.value(key))
        row->setVisible(shown);
}

bool KXSetting::isDeviceRowShown(const QString &key) const
{
    QWidget *row = m_rows.value(key);
    // isHidden tells the row's own state. isVisible would also be false whenever the page around
    // the row is not on screen.
    return row && !row->isHidden();
}

// Creates the rows for all models, since the model can change while the window exists;
// updateDisplay does the choosing. Whether a control is filled before or after its signal is
// connected decides whether its handler runs during the build, so these pairs must not be swapped
// without thought.
QWidget *KXSetting::buildDevicePage()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout;
    const QString model = Utilities::getCurrentDevice();

    m_serialValue = new QLabel(page);
    m_serialValue->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    addRow(column, QStringLiteral("SerialNumber_"), QStringLiteral("序列号："), m_serialValue);

    auto *firmware = new QWidget(page);
    auto *firmwareLine = new QHBoxLayout(firmware);
    firmwareLine->setContentsMargins(0, 0, 0, 0);
    m_firmwareValue = new QLabel(firmware);
    m_firmwareValue->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_updateFirmwareButton = new QPushButton(firmware);
    bindText(m_updateFirmwareButton, QStringLiteral("UpdateFirmware"), QStringLiteral("更新固件"));
    connect(m_updateFirmwareButton, &QPushButton::clicked, this, &KXSetting::updateFirmware);
    m_tutorialButton = new QPushButton(firmware);
    bindText(m_tutorialButton, QStringLiteral("CheckOutTutorial"), QStringLiteral("查看教程"));
    // The address is looked up at each click, so a changed setting works without rebuilding the
    // page. With none stored the click does nothing.
    connect(m_tutorialButton, &QPushButton::clicked, this, [] {
        const QString address = KXSettings::instance().value(QStringLiteral("Services/firmwareTutorial")).toString();
        if (!address.isEmpty())
            Utilities::openWebUrl(address);
    });
    firmwareLine->addWidget(m_firmwareValue, 2);
    firmwareLine->addWidget(m_updateFirmwareButton, 1);
    firmwareLine->addWidget(m_tutorialButton, 1);
    addRow(column, QStringLiteral("FirmwareVersion_"), QStringLiteral("固件版本："), firmware);

    const QStringList angles = {tr2(QStringLiteral("Default"), QStringLiteral("默认")), QStringLiteral("90°"),
                                QStringLiteral("180°"), QStringLiteral("270°")};
    m_globalRotation = makeCombo(page);
    m_globalRotation->addItems(angles);
    // Set before the signal is connected, so that building the page neither saves the angle again
    // nor announces a change. The OS list below follows the same order.
    m_globalRotation->setCurrentIndex(getRotateIndex());
    connect(m_globalRotation, qOverload<int>(&QComboBox::currentIndexChanged), this, &KXSetting::onRotateAngleChanged);
    addRow(column, QStringLiteral("Rotate"), QStringLiteral("旋转"), m_globalRotation, true);

    m_osCombo = makeCombo(page);
    m_osCombo->addItems({QStringLiteral("Windows"), QStringLiteral("Mac")});
    m_osCombo->setCurrentIndex(storedOsIndex());
    connect(m_osCombo, qOverload<int>(&QComboBox::currentIndexChanged), this, &KXSetting::onYiflan8ProOsComboChanged);
    addRow(column, QStringLiteral("OSTips"), QStringLiteral("运行系统："), m_osCombo);

    m_toggleSwitch = makeCombo(page);
    m_toggleSwitch->addItems({tr2(QStringLiteral("ToggleSwitch_0"), QStringLiteral("Left scene & right page")),
                              tr2(QStringLiteral("ToggleSwitch_1"), QStringLiteral("Left page & right scene"))});
    connect(m_toggleSwitch, qOverload<int>(&QComboBox::currentIndexChanged), this, &KXSetting::onToggleSwitchChanged);
    // The list already stands at 0 after its items were added, so the handler runs here only for a
    // stored true, and then writes back the value just read.
    m_toggleSwitch->setCurrentIndex(Utilities::getBajem90ToggleSwitch() ? 1 : 0);
    addRow(column, QStringLiteral("ToggleSwitchSettings_"), QStringLiteral("拨码设置切换："), m_toggleSwitch);

    // Screen-off, in eight choices and in the three of the keyboards: the handler runs for the
    // initial index, so the shown value is stored again (an index past the short list selects
    // nothing there).
    const auto screenOffList = [this, page](const QList<QPair<const char *, const char *>> &items) {
        QComboBox *combo = makeCombo(page);
        for (const auto &item : items)
            combo->addItem(tr2(QString::fromUtf8(item.first), QString::fromUtf8(item.second)));
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, &KXSetting::onScreenOffIndexChanged);
        // Adding items has already selected entry 0, and selecting it again would give no signal.
        // Stepping to -1 first makes a stored index of 0 count as a change too; the handler
        // ignores the -1 itself.
        combo->setCurrentIndex(-1);
        combo->setCurrentIndex(getDefaultScreenOffTimeIndex());
        return combo;
    };
    m_screenOff = screenOffList({{"1Minute", "1分钟"},
                                 {"5Minute", "5分钟"},
                                 {"15Minute", "15分钟"},
                                 {"30Minute", "30分钟"},
                                 {"1Hour", "1小时"},
                                 {"2Hour", "2小时"},
                                 {"Never", "从不"},
                                 {"FollowSystem", "跟随系统"}});
    QWidget *screenOffRow = addRow(column, QStringLiteral("AutomaticScreenOff_"), QStringLiteral("自动熄屏："),
                                   m_screenOff);
    m_keyboardScreenOff = screenOffList({{"1Minute", "1分钟"}, {"5Minute", "5分钟"}, {"10Minute", "10分钟"}});
    // Both rows carry the same caption; the short one is known by a name of its own.
    QWidget *keyboardScreenOffRow = addRow(column, QStringLiteral("AutomaticScreenOff_"), QStringLiteral("自动熄屏："),
                                           m_keyboardScreenOff);
    // The second addRow has just replaced the long row under this key. It is put back here, or
    // setRowShown would act on the short row.
    m_rows.insert(QStringLiteral("AutomaticScreenOff_"), screenOffRow);
    m_rows.insert(QStringLiteral("KeyboardScreenOff"), keyboardScreenOffRow);
    keyboardScreenOffRow->hide();

    m_deviceRotation = makeCombo(page);
    m_deviceRotation->addItems(angles);
    // Leaves the list without a choice until updateDisplay selects the stored angle. That first
    // selection then reaches onDeviceRotationChanged even when it is entry 0.
    m_deviceRotation->setCurrentIndex(-1);
    connect(m_deviceRotation, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &KXSetting::onDeviceRotationChanged);
    addRow(column, QStringLiteral("Rotate_"), QStringLiteral("旋转："), m_deviceRotation);

    m_brightnessSlider = new QSlider(Qt::Horizontal, page);
    m_brightnessSlider->setFixedHeight(30);
    m_brightnessSlider->setSingleStep(1);
    if (model == QLatin1String("Fezud317") || model == QLatin1String("Fezud317D")
        || model == QLatin1String("Fezud317-Pro"))
        m_brightnessSlider->setRange(15, 70);
    else
        m_brightnessSlider->setRange(0, Utilities::maximumKeyBrightness(model));
    // Connected after the range is set: a minimum of 15 lifts the slider from 0 to 15, which would
    // otherwise be sent to the device and saved as its brightness.
    connect(m_brightnessSlider, &QSlider::valueChanged, this, &KXSetting::onBrightnessChanged);
    QWidget *brightnessRow = addRow(column, QStringLiteral("Brightness_"), QStringLiteral("亮度："),
                                    m_brightnessSlider);
    // The row holds one label, the caption made by addRow, so the search cannot return another.
    // refreshDeviceTexts changes its wording by model.
    m_brightnessLabel = brightnessRow->findChild<QLabel *>();

    m_lightBrightnessSlider = new QSlider(Qt::Horizontal, page);
    m_lightBrightnessSlider->setFixedHeight(30);
    m_lightBrightnessSlider->setRange(0, 60);
    connect(m_lightBrightnessSlider, &QSlider::valueChanged, this, &KXSetting::onLightBrightnessChanged);
    addRow(column, QStringLiteral("LightBrightness_"), QStringLiteral("灯光亮度："), m_lightBrightnessSlider);

    m_lightControl = makeCombo(page);
    m_lightControl->addItems({tr2(QStringLiteral("LightOn"), QStringLiteral("常亮")),
                              tr2(QStringLiteral("FollowSoftware"), QStringLiteral("由软件控制"))});
    connect(m_lightControl, qOverload<int>(&QComboBox::currentIndexChanged), this, &KXSetting::onLightControlChanged);
    // Any stored mode other than 0 is shown as control by software.
    m_lightControl->setCurrentIndex(Utilities::getLightControlMode() == 0 ? 0 : 1);
    addRow(column, QStringLiteral("lightControl"), QStringLiteral("灯光控制："), m_lightControl)->hide();

    // The three strip controls, like m_screenOffOption further down, are not in m_rows.
    // updateDisplay calls their Update while a device is open and hides them otherwise.
    m_stripBrightness = new LightSpripBrightness(QString(), m_device, page);
    connect(m_stripBrightness, &LightSpripBrightness::sigPrintLog, this, &KXSetting::sigPrintLog);
    column->addWidget(m_stripBrightness);
    m_stripSwitch = new LightStripToggleSwitch(m_device, page);
    column->addWidget(m_stripSwitch);
    m_stripColor = new LightSpripColor(m_device, page);
    column->addWidget(m_stripColor);

    m_sensitivity = makeCombo(page);
    // The position in this list is the value sent to the device and stored, from 0 for the highest
    // sensitivity to 4 for the lowest. Reordering the entries would change the meaning of settings
    // already saved.
    for (const auto &item : {qMakePair("ExtremelyHigh", "极高"), qMakePair("High", "高"), qMakePair("Medium", "中"),
                             qMakePair("Low", "低"), qMakePair("ExtremelyLow", "极低")})
        m_sensitivity->addItem(tr2(QString::fromUtf8(item.first), QString::fromUtf8(item.second)));
    m_sensitivity->setCurrentIndex(0);
    connect(m_sensitivity, qOverload<int>(&QComboBox::currentIndexChanged), this, &KXSetting::onSensitivityChanged);
    addRow(column, QStringLiteral("KeySensitivity"), QStringLiteral("按键灵敏度"), m_sensitivity, true);

    m_calibrateButton = new QPushButton(page);
    m_calibrateButton->setFixedHeight(30);
    bindText(m_calibrateButton, QStringLiteral("CalibrateButton"), QStringLiteral("按键磁场校准"));
    // The device needs a moment to calibrate; the button rests meanwhile (the window stays usable).
    connect(m_calibrateButton, &QPushButton::clicked, m_calibrateButton, [this] {
        calibrateFunction(m_device.data());
        m_calibrateButton->setEnabled(false);
        // The button is the context object of the timer, so the call is dropped if the page is
        // destroyed within that second.
        QTimer::singleShot(1000, m_calibrateButton, [this] { m_calibrateButton->setEnabled(true); });
    });
    column->addWidget(m_calibrateButton);
    // The button has no caption row, so it is registered by hand to let setRowShown find it.
    m_rows.insert(QStringLiteral("CalibrateButton"), m_calibrateButton);

    m_screenOffOption = new ScreenOffDisconnectOption(m_device, page);
    column->addWidget(m_screenOffOption);

    m_largeIcon = new QCheckBox(page);
    m_largeIcon->setFixedHeight(30);
    bindText(m_largeIcon, QStringLiteral("LargeIcons"), QStringLiteral("大图标"));
    m_largeIcon->setToolTip(tr2(QStringLiteral("LargeIconsToolTips"), QStringLiteral("此设置是用于兼容旧版设备")));
    m_largeIcon->setChecked(Utilities::useLargeIcon());
    // clicked reports the user's action only; a setChecked from code does not save the option or
    // refresh the display.
    connect(m_largeIcon, &QCheckBox::clicked, this, &KXSetting::clickLargeIconCheckBox);
    column->addWidget(m_largeIcon);
    m_rows.insert(QStringLiteral("LargeIcons"), m_largeIcon);

    // Created without text: the caption contains the logo size, which refreshDeviceTexts fills in
    // for the model.
    m_bootLogoButton = new QPushButton(page);
    m_bootLogoButton->setFixedHeight(30);
    connect(m_bootLogoButton, &QPushButton::clicked, this, &KXSetting::changedLogo);
    column->addWidget(m_bootLogoButton);
    m_rows.insert(QStringLiteral("BootLogo"), m_bootLogoButton);

    m_backgroundMenu = new Zatrek77ProBackgroundMenu(page);
    m_backgroundMenu->setFixedHeight(30);
    column->addWidget(m_backgroundMenu);
    m_rows.insert(QStringLiteral("BackgroundSelect"), m_backgroundMenu);
    m_lightStripMenu = new Zatrek77ProLightStripMenu(m_device, page);
    connect(m_lightStripMenu, &Zatrek77ProLightStripMenu::colorChanged, this, &KXSetting::onLightColorChanged);
    column->addWidget(m_lightStripMenu);
    m_rows.insert(QStringLiteral("LightStripMenu"), m_lightStripMenu);

    // Takes the member pointer by reference and assigns it, so the boxes can be connected right
    // after these calls. The stored state is set before any connection exists and therefore is not
    // written back. Each box starts hidden until updateDisplay finds a model that uses it.
    const auto touchBox = [this, page, column](QCheckBox *&box, const QString &key, const QString &defaultText,
                                               bool on) {
        box = new QCheckBox(page);
        box->setFixedHeight(30);
        bindText(box, key, defaultText);
        box->setChecked(on);
        box->hide();
        column->addWidget(box);
        m_rows.insert(key, box);
    };
    touchBox(m_touchSlide, QStringLiteral("TouchSlide"), QStringLiteral("触摸滑动"), Utilities::isTouchSlide());
    touchBox(m_touchClick, QStringLiteral("TouchClick"), QStringLiteral("触摸点击"), Utilities::isTouchClick());
    touchBox(m_vibration, QStringLiteral("EnableVibration"), QStringLiteral("开启震动"),
             Utilities::getEnableVibration());
    connect(m_vibration, &QCheckBox::toggled, m_vibration, [this](bool on) { onVibrationToggled(on); });
    // The main window applies the touch options itself.
    connect(m_touchSlide, &QCheckBox::toggled, this, [](bool on) { Utilities::setTouchSlide(on); });
    connect(m_touchClick, &QCheckBox::toggled, this, [](bool on) { Utilities::setTouchClick(on); });
    column->addStretch();

    // These depend on the model and stay off screen until updateDisplay turns them on.
    for (const char *hidden :
         {"Rotate", "OSTips", "ToggleSwitchSettings_", "KeySensitivity", "CalibrateButton", "LargeIcons", "BootLogo"})
        setRowShown(QString::fromLatin1(hidden), false);

    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->addStretch();
    layout->addLayout(column, 4);
    layout->addStretch();
    return page;
}

// ---- Device and values ------------------------------------------------------------------------

QString KXSetting::currentModelKey() const
{
    // The device this page is bound to comes first; the model known to Utilities stands in when
    // there is none. Several handlers below make the same choice, for the serial number as well.
    return m_device ? m_device->getCurrentDeviceUUID() : Utilities::getCurrentDevice();
}

// m_device has to be set first, because both the index lookup and the handler it may trigger read
// it. If the stored index differs from the one shown, onScreenOffIndexChanged runs and passes the
// time on to the new device. The keyboard family is left out, as its times do not belong to this
// longer list.
void KXSetting::setCurrentDevice(KXDevice *device)
{
    m_device = device;
    const QString model = device ? device->getCurrentDeviceUUID() : Utilities::getCurrentDevice();
    if (!SettingRules::isKeyboardFamily(model))
        m_screenOff->setCurrentIndex(getDefaultScreenOffTimeIndex());
}

void KXSetting::setActionCanvas(KXActionCanvasWidget *canvas)
{
    m_canvas = canvas;
}

KXActionCanvasWidget *KXSetting::actionCanvas() const
{
    return m_canvas.data();
}

void KXSetting::onLightColorChanged(int light, const QColor &colour)
{
    // Only the device view's light shows the colour; the menu itself stores and sends it.
    QPointer<KXDeviceDisplayWidget> view = m_canvas ? m_canvas->getCurrentDisplayWidget() : nullptr;
    if (!view)
        return;
    const QList<KXLightKnoLabel *> lights = view->getLightKnobLabels();
    // The index comes from the menu but the labels from whichever view is current, so the two need
    // not match: with two labels, light 2 is dropped. Invalid colours and missing labels are
    // dropped as well.
    if (light < 0 || light >= lights.size() || !colour.isValid() || !lights.at(light))
        return;
    lights.at(light)->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3);").arg(colour.red()).arg(colour.green()).arg(colour.blue()));
}

// The common way out for the setting packets, sent at once and not through the queue. Without a
// device, or with an empty packet, nothing happens, so callers test m_device themselves only when
// they also save a value.
void KXSetting::sendPacket(const QByteArray &packet)
{
    if (m_device && !packet.isEmpty())
        m_device->sendRecordNow(DevicePacket::record(packet), false);
}

// The reverse of getRotateAngle: one turns the stored angle into a list position, the other a
// position into an angle.
int KXSetting::getRotateIndex()
{
    return SettingRules::rotateIndexForAngle(Utilities::getRotationAngle());
}

int KXSetting::getRotateAngle(int index)
{
    return SettingRules::rotateAngleForIndex(index);
}

void KXSetting::onRotateAngleChanged(int angleIndex)
{
    // Saved before the signal goes out, so a receiver that reads the stored angle finds the new
    // one.
    Utilities::saveRotationAngle(getRotateAngle(angleIndex));
    emit sigDisplayAngleChanged(m_device.data());
}

void KXSetting::onDeviceRotationChanged(int index)
{
    // An index of -1 means that nothing is selected, which is no angle to store.
    if (index < 0)
        return;
    const QString model = m_device ? m_device->getCurrentDeviceUUID() : Utilities::getCurrentDevice();
    const QString serial = m_device ? m_device->getSerialNumber() : Utilities::getCurrentSerialNumber();
    // Each entry is a quarter turn, so index 3 is stored as 270. updateDisplay divides by 90 to
    // get the index back, and the two must keep the same step.
    Utilities::saveRotationAngleDevice(model, serial, qint64(index) * 90);
    emit sigDisplayAngleChanged(m_device.data());
}

void KXSetting::onYiflan8ProOsComboChanged(int index)
{
    KXSettings::instance().setValue(QLatin1String(osKey), index);
    emit sigOSComboxIndexChanged(index, false);
}

void KXSetting::onToggleSwitchChanged(int index)
{
    // Position 1, page on the left and scene on the right, is stored as true. An empty selection
    // of -1 changes nothing.
    if (index == 0 || index == 1)
        Utilities::setBajem90ToggleSwitch(index == 1);
}

void KXSetting::clickLargeIconCheckBox(bool checked)
{
    // The option is kept even without a device; only the redraw needs one.
    Utilities::saveUseLargeIconFlags(checked);
    if (m_device)
        emit m_device->sigRefreshDisplay();
}

qint64 KXSetting::getScreenOffTime(int index) const
{
    return SettingRules::screenOffTimeForIndex(Utilities::getCurrentDevice(), index);
}

// Turns the stored time back into a list position. The model takes part because the same position
// can stand for different times on different models, so this call and screenOffTimeForIndex must
// be given the same model.
int KXSetting::getDefaultScreenOffTimeIndex() const
{
    const QString model = m_device ? m_device->getCurrentDeviceUUID() : Utilities::getCurrentDevice();
    const QString serial = m_device ? m_device->getSerialNumber() : Utilities::getCurrentSerialNumber();
    return SettingRules::screenOffIndexForTime(model, Utilities::getScreenOffTime(model, serial));
}

// Runs for the user's choice and also when buildDevicePage or setCurrentDevice moves the
// selection. The time is saved even without a device, and then applied if there is one.
void KXSetting::onScreenOffIndexChanged(int index)
{
    if (index < 0)
        return;
    // Kept for the device it is meant for: the shown device when there is one.
    const QString model = m_device ? m_device->getCurrentDeviceUUID() : Utilities::getCurrentDevice();
    const QString serial = m_device ? m_device->getSerialNumber() : Utilities::getCurrentSerialNumber();
    const qint64 time = SettingRules::screenOffTimeForIndex(model, index);
    Utilities::saveScreenOffTime(model, time, serial);
    onScreenOffTimeChanged(time);
}

void KXSetting::onScreenOffTimeChanged(qint64 time)
{
    if (m_device)
        m_device->setScreenOffTime(int(time));
}

int GetACSleepTimeout()
{
    // The display goes dark when the X server starts its screen saver.
    const int seconds = KXX11Input::screenSaverTimeout();
    // Converts seconds to milliseconds, so 600 becomes 600000. A negative answer, meaning that no
    // timeout could be read, becomes -1 instead of being multiplied; 0 stays 0.
    return seconds < 0 ? -1 : seconds * 1000;
}

// Called for any change of the slider, whether by the user or by setValue in the update methods.
// Without a device the value is not saved, but the signal at the end still goes out.
void KXSetting::onBrightnessChanged(int value)
{
    emit sigPrintLog(QStringLiteral("666666666666666667  ") + QString::number(value));
    if (m_device) {
        // Applied at once, like the brightness keys: the keypad follows the slider as it moves.
        m_device->setBrightness(value, true);
        Utilities::saveDeviceBrightness(m_device->getCurrentDeviceUUID(), value, m_device->getSerialNumber());
    }
    emit sigUpdateDeviceBrightnessDisplay();
}

// Unlike the screen brightness, a change without a device ends here: nothing is sent, saved or
// announced.
void KXSetting::onLightBrightnessChanged(int value)
{
    emit sigPrintLog(QStringLiteral("666666666666666667  ") + QString::number(value));
    if (!m_device)
        return;
    sendPacket(DevicePacket::lightBrightness(value));
    Utilities::saveDeviceLightBrightness(m_device->getCurrentDeviceUUID(), value, m_device->getSerialNumber());
}

void KXSetting::onLightControlChanged(int index)
{
    if (index < 0 || !m_device || !SettingRules::isLightingCommandModel(m_device->getCurrentDeviceUUID()))
        return;
    // One packet carries both the light control and the vibration setting. The half that did not
    // change is filled from storage, or changing the light control would also reset the vibration.
    sendPacket(DevicePacket::settings(index == 1, Utilities::getEnableVibration()));
    Utilities::setLightControlMode(index);
}

void KXSetting::onVibrationToggled(bool on)
{
    if (!m_device || !SettingRules::isLightingCommandModel(m_device->getCurrentDeviceUUID()))
        return;
    // The counterpart of onLightControlChanged: here the light control comes from storage, and any
    // mode other than 0 counts as control by software.
    sendPacket(DevicePacket::settings(Utilities::getLightControlMode() != 0, on));
    Utilities::setEnableVibration(on);
}

void KXSetting::onSensitivityChanged(int index)
{
    if (index < 0 || !m_device)
        return;
    // The list position is the value itself, so no conversion is needed. This also runs when
    // updateDisplay selects another stored sensitivity, which brings the device into line with the
    // page.
    sendPacket(DevicePacket::sensitivity(index));
    Utilities::setSensitivityValue(m_device->getCurrentDeviceUUID(), m_device->getSerialNumber(), index);
}

// Works on the device it is given instead of m_device, and ignores null, so the button can be
// pressed with nothing connected.
void KXSetting::calibrateFunction(KXDevice *device)
{
    if (device)
        device->sendRecordNow(DevicePacket::record(DevicePacket::calibration()), false);
}

// ---- Rows per model ---------------------------------------------------------------------------

void KXSetting::updateDisplay(QString model, QString serial)
{
    // Has to be set before the two brightness updates below, which compare their serial number
    // with it.
    m_shownSerial = serial;
    readBackAutoLaunch();
    // Hides what the previous model may have left on screen. The checks below only have to turn on
    // what the new model offers.
    for (const char *hidden : {"Rotate", "OSTips", "LargeIcons", "BootLogo", "BackgroundSelect", "LightStripMenu"})
        setRowShown(QString::fromLatin1(hidden), false);
    // An empty model or serial number stands for the current device. Both must be filled in before
    // the lookups that follow.
    if (model.isEmpty())
        model = Utilities::getCurrentDevice();
    if (serial.isEmpty())
        serial = Utilities::getCurrentSerialNumber();
    updateDeviceBrightDisplay(model, serial);
    updateDeviceLightBrightDisplay(model, serial);

    const bool open = m_device && m_device->isHidDeviceOpen();
    const QSize logo = SettingRules::bootLogoResolution(model);
    // An invalid size means that the model has no logo to replace, and then the whole block,
    // including the caption refresh, is skipped.
    if (logo.isValid()) {
        setRowShown(QStringLiteral("BootLogo"), true);
        if (model == QLatin1String("PrajanZakdol"))
            setRowShown(QStringLiteral("Rotate"), true);
        if (model == QLatin1String("Kexora[Xustor338]") || model == QLatin1String("Kexora[Beprav205]"))
            setRowShown(QStringLiteral("LargeIcons"), true);
        // Comes after the logo row was shown, because these keyboards do have a logo size but are
        // given the OS choice in its place.
        if (SettingRules::isOsKeyboard(model)) {
            setRowShown(QStringLiteral("OSTips"), true);
            setRowShown(QStringLiteral("BootLogo"), false);
        }
        refreshDeviceTexts(model);
    }
    m_toolButtons.value(DevicePage)->setVisible(model != QLatin1String("Kexora-Yapra758"));

    // Plugins tab.
    if (!SettingRules::isPluginTabModel(model)
        && DeviceDatasheet::getOriginType(model) == DeviceOriginType::Kepov373Family)
        emit m_obsPlugin->clicked(true);
    // The page's one control is the OBS switch: it is shown only where the action list offers
    // the OBS actions, since elsewhere turning it on would list nothing.
    const bool pluginTab = SettingRules::isPluginTabModel(model)
                           && CatalogueModels::offersPluginFolder(QLatin1String(SettingRules::ObsPluginFileName), model,
                                                                  KXCoreConfiguration::getSoftwareUUID());
    // The import hint and the dropping of plugins are the opposite of the OBS switch: exactly one
    // of the two is available at a time.
    m_importTips->setHidden(pluginTab);
    m_pluginDropEnabled = !pluginTab;
    m_obsPlugin->setVisible(pluginTab);
    m_toolButtons.value(PluginsPage)->setVisible(pluginTab);
    if (pluginTab) {
        // A cache file that cannot be opened gives an empty document, so isObsPluginEnabled is
        // asked in either case.
        QFile file(storeCacheFilePath());
        const QJsonDocument cache = file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll())
                                                                   : QJsonDocument();
        m_obsPlugin->setChecked(SettingRules::isObsPluginEnabled(cache, model));
    }

    const bool addressTab = model == QLatin1String("Kexora[Beprav205]");
    m_toolButtons.value(DeviceAddressPage)->setVisible(addressTab);
    // A page whose button has just disappeared must not stay open, since the user could not get
    // back to it. The key cap page further down is treated the same way.
    if (!addressTab && currentPage() == DeviceAddressPage)
        showPage(GeneralPage);

    // Must follow the general logo block, as it overrides the row shown there: for these models
    // the firmware decides, and with no open device the row is hidden.
    if (SettingRules::isFirmwareGatedLogoModel(model))
        setRowShown(QStringLiteral("BootLogo"),
                    open && SettingRules::firmwareAllowsLogo(m_device->getFirmwareVersion()));

    m_serialValue->setText(open ? m_device->getSerialNumber()
                                : tr2(QStringLiteral("DeviceNotDetected"), QStringLiteral("未检测到设备！")));
    updateFirmwareVersionDisplay(open ? m_device->getFirmwareVersion() : QString());

    // A stored 270 selects entry 3. An angle outside the list, such as 450 with index 5, falls
    // back to the default entry 0. If the selection moves, onDeviceRotationChanged saves the angle
    // again and announces it.
    const int rotationIndex = int(Utilities::getRotationAngleDevice(model, serial) / 90);
    m_deviceRotation->setCurrentIndex(rotationIndex >= 0 && rotationIndex < m_deviceRotation->count() ? rotationIndex
                                                                                                      : 0);
    updateAutomaticallyDetectState();

    const bool touch = SettingRules::isTouchModel(model);
    setRowShown(QStringLiteral("TouchSlide"), touch);
    setRowShown(QStringLiteral("TouchClick"), touch);
    const bool strip = SettingRules::isLightStripModel(model);
    // The two menus of the family keep themselves off screen whatever is asked.
    for (const char *row : {"EnableVibration", "lightControl", "BackgroundSelect", "LightStripMenu"})
        setRowShown(QString::fromLatin1(row), strip);

    if (open) {
        const QString current = Utilities::getCurrentDevice();
        const QString version = m_device->getFirmwareVersion();
        // This has the last word on the update button, which updateFirmwareVersionDisplay may have
        // shown a few lines earlier. It stays visible only if the model has a known update tool,
        // is open for updates and runs a firmware version that can take one.
        m_updateFirmwareButton->setVisible(KXCoreConfiguration::GetDevNameFromUpdateTool(current)
                                               != QLatin1String("UnKnow")
                                           && Utilities::GetDevUpdateToolCanUpdate_dev(current)
                                           && GetDevUpdateToolCanUpdate_Version(current, version));
        m_stripBrightness->Update();
        m_stripColor->Update();
        m_screenOffOption->Update();
        m_stripSwitch->Update();
    } else {
        m_updateFirmwareButton->hide();
        m_stripBrightness->hide();
        m_stripColor->hide();
        m_screenOffOption->hide();
        m_stripSwitch->hide();
    }

    const bool keyboard = SettingRules::isKeyboardFamily(model);
    // Three things are needed: a keyboard, an open device and a page that has actually been built,
    // which its layout shows.
    m_toolButtons.value(KeyCapSkinPage)->setVisible(keyboard && open && m_pages.value(KeyCapSkinPage)->layout());
    if (m_toolButtons.value(KeyCapSkinPage)->isHidden() && currentPage() == KeyCapSkinPage)
        showPage(GeneralPage);
    setRowShown(QStringLiteral("AutomaticScreenOff_"), !keyboard);
    setRowShown(QStringLiteral("KeyboardScreenOff"), false);
    setRowShown(QStringLiteral("ToggleSwitchSettings_"), SettingRules::isToggleSwitchModel(model));

    const bool sensitivity = SettingRules::isSensitivityModel(model);
    setRowShown(QStringLiteral("KeySensitivity"), sensitivity);
    setRowShown(QStringLiteral("CalibrateButton"), sensitivity);
    // If this moves the selection, onSensitivityChanged sends the stored value to the device.
    if (sensitivity)
        m_sensitivity->setCurrentIndex(Utilities::getSensitivityValue(model, serial));
}

// Sets the captions that depend on the model, for the logo button and the brightness slider. A
// model without a logo leaves the button's text as it was.
void KXSetting::refreshDeviceTexts(const QString &model)
{
    const QSize logo = SettingRules::bootLogoResolution(model);
    if (logo.isValid()) {
        const QString resolution = tr2(QStringLiteral("Resolution"), QStringLiteral("（分辨率%1*%2）"));
        // The key logo keyboards get the size with height first: a logo 100 wide and 60 high reads
        // 60*100 here and 100*60 in the other branch.
        if (SettingRules::isKeyLogoKeyboard(model))
            m_bootLogoButton->setText(tr2(QStringLiteral("ReplaceBtnBootLogo"), QStringLiteral("更换按键logo"))
                                      + resolution.arg(logo.height()).arg(logo.width()));
        else
            m_bootLogoButton->setText(tr2(QStringLiteral("ReplaceBootLogo"), QStringLiteral("更换开机logo"))
                                      + resolution.arg(logo.width()).arg(logo.height()));
    }
    if (SettingRules::isBrightnessWordingModel(model))
        m_brightnessLabel->setText(tr2(QStringLiteral("Brightness_"), QStringLiteral("亮度：")));
    else
        m_brightnessLabel->setText(tr2(QStringLiteral("ScreenBrightness_"), QStringLiteral("屏幕亮度：")));
}

void KXSetting::updateDeviceBrightDisplay(const QString &model, const QString &serial)
{
    const QString current = Utilities::getCurrentDevice();
    refreshDeviceTexts(model);
    // The call is dropped only if both differ, the model from the current one and the serial
    // number from the one last shown. A match on either is enough to go on.
    if (current != model && serial != m_shownSerial)
        return;
    if (Utilities::getSupportAdjustBrightnessDevices().contains(current)) {
        // If this moves the slider, onBrightnessChanged runs, so the stored brightness also
        // reaches the device.
        m_brightnessSlider->setValue(Utilities::getDeviceBrightness(m_editionId, current, serial));
        setRowShown(QStringLiteral("Brightness_"), true);
    } else if (m_editionId == QLatin1String("SKEGROV_DECK")) {
        // This edition runs at a fixed brightness, so the row is hidden. The value is also sent
        // directly below, because a slider already at 100 gives no signal.
        m_brightnessSlider->setValue(100);
        setRowShown(QStringLiteral("Brightness_"), false);
        if (m_device)
            m_device->setBrightness(100, true);
    } else {
        setRowShown(QStringLiteral("Brightness_"), false);
    }
    m_brightnessSlider->setMaximum(Utilities::maximumKeyBrightness(current));
}

void KXSetting::updateDeviceLightBrightDisplay(const QString &model, const QString &serial)
{
    const QString current = Utilities::getCurrentDevice();
    // The same test as for the screen brightness: only a call that matches neither the current
    // model nor the shown serial number is ignored.
    if (current != model && serial != m_shownSerial)
        return;
    if (!SettingRules::isLightStripModel(model)) {
        setRowShown(QStringLiteral("LightBrightness_"), false);
        return;
    }
    const int value = Utilities::getDeviceLightBrightness(m_editionId, current, serial);
    {
        // The value goes out once below, whether or not the slider moves.
        const QSignalBlocker blocker(m_lightBrightnessSlider);
        m_lightBrightnessSlider->setValue(value);
    }
    setRowShown(QStringLiteral("LightBrightness_"), true);
    if (m_device) {
        // The stored value is sent even when the slider already shows it. The blocked signal above
        // keeps it from going out twice.
        sendPacket(DevicePacket::lightBrightness(value));
        Utilities::saveDeviceLightBrightness(m_device->getCurrentDeviceUUID(), value, m_device->getSerialNumber());
    }
}

void KXSetting::updateSerialNumberDisplay(const QString &serial)
{
    m_serialValue->setText(serial);
}

// For brightness changed elsewhere. A new value passes through onBrightnessChanged and is applied
// and saved like a slider move; an equal one gives no signal, which keeps updates from running in
// a circle.
void KXSetting::updateDeviceBrightnessDisplay(int value)
{
    m_brightnessSlider->setValue(value);
}

// ---- Firmware ---------------------------------------------------------------------------------

bool KXSetting::GetDevUpdateToolCanUpdate_Version(const QString &model, const QString &version)
{
    return SettingRules::canUpdateFirmwareVersion(model, version);
}

void KXSetting::updateFirmwareVersionDisplay(const QString &version)
{
    const QString model = Utilities::getCurrentDevice();
    QWidget *row = m_rows.value(QStringLiteral("FirmwareVersion_"));
    if (!SettingRules::showsFirmwareRow(model)) {
        row->hide();
        return;
    }
    row->show();
    m_tutorialButton->hide();
    m_shownFirmware = version;
    const QString notFound = tr2(QStringLiteral("DeviceNotFound"), QStringLiteral("未找到设备"));
    // Returns empty text for both forms of a missing version, empty and "0", so that one isEmpty
    // test covers them. The default itself is filled in further down.
    const auto orDefault = [](const QString &text) {
        return text.isEmpty() || text == QLatin1String("0") ? QString() : text;
    };
    if (!m_device) {
        m_firmwareValue->setText(notFound);
        m_updateFirmwareButton->hide();
        return;
    }
    const bool open = m_device->isHidDeviceOpen();
    // This model takes its fallback from getDeviceVersion instead of getFirmwareVersion and gets
    // no update button. While the device is closed, the text already shown stays.
    if (model == QLatin1String("Kexora[Xustor338]")) {
        m_updateFirmwareButton->hide();
        if (!open)
            return;
        QString shown = orDefault(m_shownFirmware);
        if (shown.isEmpty())
            shown = orDefault(m_device->getDeviceVersion());
        m_shownFirmware = shown.isEmpty() ? QStringLiteral("1.0.0.0") : shown;
        m_firmwareValue->setText(m_shownFirmware);
        return;
    }
    m_updateFirmwareButton->show();
    if (!open) {
        m_firmwareValue->setText(notFound);
        return;
    }
    QString shown = orDefault(m_shownFirmware);
    if (shown.isEmpty())
        shown = orDefault(m_device->getFirmwareVersion());
    m_shownFirmware = shown.isEmpty() ? QStringLiteral("1.0.0.0") : shown;
    // The letter goes into the label only; m_shownFirmware keeps the plain version.
    m_firmwareValue->setText(m_editionId == QLatin1String("VRIHO") ? QLatin1Char('O') + m_shownFirmware
                                                                   : m_shownFirmware);
}

// Goes through the reasons against an update first and tells the user the one that applies. Only
// when none is left does it lock the button, start the busy box and emit the request.
void KXSetting::updateFirmware()
{
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
        QStringLiteral("updateFirmware 点击更新固件按键"),
        QStringLiteral("updateFirmware the firmware update button was clicked"));
    const QString model = Utilities::getCurrentDevice();
    const QString version = m_device ? m_device->getFirmwareVersion() : QString();
    const QString tool = KXCoreConfiguration::GetDevNameFromUpdateTool(model);
    // The refusal is a text key, empty when the update may go ahead. The table below supplies the
    // default text for each key.
    const QString refusal = SettingRules::firmwareUpdateRefusal(m_device != nullptr, tool,
                                                                Utilities::GetDevUpdateToolCanUpdate_dev(model),
                                                                GetDevUpdateToolCanUpdate_Version(model, version));
    if (!refusal.isEmpty()) {
        static const QHash<QString, QString> defaults = {
            {QStringLiteral("UnKnowDevice"), QStringLiteral("未知的设备")},
            {QStringLiteral("NotOnlineDevice"), QStringLiteral("当前设备未开放在线升级")},
            {QStringLiteral("NotSupportDevice"), QStringLiteral("当前设备固件版本不支持在线升级")},
        };
        UiPrompts::information(nullptr, tr2(QStringLiteral("CanNotUpDate_Title"), QStringLiteral("无法更新，因为")),
                               tr2(refusal, defaults.value(refusal)));
        return;
    }
    // With no receiver connected the request would get no answer, and the button locked below
    // would stay locked. This test therefore has to come before the wait begins.
    if (!isSignalConnected(QMetaMethod::fromSignal(&KXSetting::sigFirmwareUpdateRequested))) {
        UiPrompts::information(nullptr, tr2(QStringLiteral("Tips"), QStringLiteral("提示")),
                               tr2(QStringLiteral("FeatureNotAvailable"), QStringLiteral("此功能在当前系统上不可用")));
        return;
    }
    // The check runs in the background; the button rests and the busy box turns until its answer.
    m_updateFirmwareButton->setEnabled(false);
    // Stops a box from an earlier check before the pointer moves on to the new one, which could
    // otherwise no longer be reached from here.
    if (m_firmwareBusy)
        m_firmwareBusy->stop();
    m_firmwareBusy = new LoadingBox;
    m_firmwareBusy->start();
    emit sigFirmwareUpdateRequested(tool, version);
}

// Must be called after every request, failed checks included, since nothing else in this code
// enables the button again. A call with no check under way does no harm, as the null box is
// skipped.
void KXSetting::firmwareCheckFinished()
{
    m_updateFirmwareButton->setEnabled(true);
    if (m_firmwareBusy)
        m_firmwareBusy->stop();
    m_firmwareBusy = nullptr;
}

// Null while no check is waiting for its answer.
LoadingBox *KXSetting::firmwareCheckBusyBox() const
{
    return m_firmwareBusy.data();
}

// The quiet counterpart of updateFirmware: no message and no busy box, just the signal or nothing
// at all.
void KXSetting::checkForUpdaterFirmwaresInBackground(const QString &model, const QString &version)
{
    // Firmware older than the update tool's minimum is not offered an update it cannot take.
    if (GetDevUpdateToolCanUpdate_Version(model, version))
        emit sigCheckFirmwareInBackground(model, version);
}
