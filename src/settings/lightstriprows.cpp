/*
 * Implements the settings rows for a keypad's light strip: brightness, colour, on/off and
 * following the computer's sleep. Each row's Update() looks at the current device, hides the row
 * when model or firmware does not fit, and otherwise loads the stored choice and sends it to the
 * strip. A user's change is sent and stored, under a name built from model and serial number.
 * Programmatic changes to a control are made with its signals blocked, so they are not mistaken
 * for the user's. Packets leave through one helper, after a check that the device is open and its
 * model supports the feature.
 */
#include "settings/lightstriprows.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "device/devicepacket.h"
#include "devicemodel/utilities_capabilities.h"
#include "kxlibrary/kxdevice.h"
#include "settings/settingrules.h"
#include "settings/toggleswitch.h"
#include "common/kxsettings.h"

#include <QCheckBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVariant>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace {

QString text(const QString &key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText);
}

// Model and serial number together name the device in the settings. The pointer is used unchecked,
// so callers test for a device first.
QString deviceKey(KXDevice *device)
{
    return Utilities::perDeviceName(device->getCurrentDeviceUUID(), device->getSerialNumber());
}

QVariant readSetting(const QString &key, const QVariant &fallback)
{
    return KXSettings::instance().value(key, fallback);
}

void writeSetting(const QString &key, const QVariant &value)
{
    KXSettings::instance().setValue(key, value);
}

// The LED count of a listed colour model; 0 when it is not listed.
int stripLeds(const QString &model)
{
    // The first matching row wins. A result of 0 doubles as the answer "not supported" in
    // lightSpripColorSupported().
    for (const auto &row : LightSpripColor::supportedDeviceNames()) {
        if (row.first == model)
            return row.second;
    }
    return 0;
}

// The same lookup by USB ids, for callers that have no model name; both ids must match.
int stripLeds(unsigned vendorId, unsigned productId)
{
    for (const LightStripModels::StripIds &row : LightSpripColor::supportedDeviceVpids()) {
        if (row.vendorId == vendorId && row.productId == productId)
            return row.leds;
    }
    return 0;
}

// The gate in front of the packets. The null test comes first because the later tests use the
// pointer. The type of the function parameter also picks the overload that takes a model name when
// a caller passes an overloaded support check.
bool openAndSupported(KXDevice *device, bool (*supported)(const QString &))
{
    return device && device->isHidDeviceOpen() && supported(device->getCurrentDeviceUUID());
}

// An empty packet is dropped here, so callers can pass on a builder's result without testing it.
void send(KXDevice *device, const QByteArray &packet)
{
    if (!packet.isEmpty())
        device->sendCommandRecord(DevicePacket::record(packet), false);
}

// "LED Sleep Follow" of one device.
QString screenOffFollowKey(const QString &model, const QString &serial)
{
    // Takes plain strings instead of a device, so currentChecked() can read the choice when only
    // model and serial number are known.
    return QStringLiteral("DisconnectOnScreenOff/") + Utilities::perDeviceName(model, serial);
}

// A device that never chose follows the computer's sleep.
bool storedScreenOffFollow(const QString &model, const QString &serial)
{
    return readSetting(screenOffFollowKey(model, serial), true).toBool();
}

// The last accepted restore click, process-wide.
qint64 lastRestore = -1000000;

} // namespace

bool ShowStrategy::shouldShowByFirmwareVersion_ZETOLKvegev534(KXDevice *device)
{
    if (!device)
        return false;
    if (device->getCurrentDeviceUUID() != QLatin1String("ZETOLKvegev534"))
        return true;
    const QString version = device->getDeviceVersion();
    if (version.isEmpty())
        return false;
    const QStringList parts = version.split(QLatin1Char('.'));
    // Starts false, so a version with the wrong number of parts is refused just like one whose
    // third part is not a number.
    bool ok = false;
    const int third = parts.size() == 4 ? parts.at(2).toInt(&ok, 10) : 0;
    return ok && third >= 2;
}

// ---- Brightness ---------------------------------------------------------------------------------

LightSpripBrightness::LightSpripBrightness(const QString &sliderStyle, QPointer<KXDevice> &device, QWidget *parent)
    : QWidget(parent)
    , m_device(device)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text(QStringLiteral("Led："), QStringLiteral("Led：")), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedHeight(30);
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setFixedHeight(30);
    m_slider->setSingleStep(1);
    m_slider->setStyleSheet(sliderStyle);
    // The range is set before the value, because a slider clamps its value to the range it has at
    // that moment.
    m_slider->setRange(0, Utilities::maximumLedBrightness(m_device ? m_device->getCurrentDeviceUUID()
                                                                   : QStringLiteral("Unknown device")));
    {
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(loadSavedBrightness());
    }
    layout->addWidget(label, 0);
    layout->addWidget(m_slider, 1);
    // Every step reaches the strip at once; keys, the wheel and the groove are kept at once, a
    // dragged handle once it is let go.
    connect(m_slider, &QSlider::valueChanged, this, [this](int value) {
        sendDeviceLightChange(unsigned(value));
        noteSent(value);
    });
    // Stores the last value of a drag; while the handle is down noteSent() only remembers it.
    connect(m_slider, &QSlider::sliderReleased, this, &LightSpripBrightness::keepSent);
    // Runs last, since it needs the finished slider: it settles visibility and sends the stored
    // brightness to a supported device.
    Update();
}

// Last chance to store a value that was sent but not yet saved. It works without the device,
// because the model and serial number were recorded with the value.
LightSpripBrightness::~LightSpripBrightness()
{
    keepSent();
}

void LightSpripBrightness::hideEvent(QHideEvent *event)
{
    // A drag cut short (the dialog closed, the program quitting) never sees its release.
    keepSent();
    QWidget::hideEvent(event);
}

// Remembers what was sent together with the device it was sent to. A drag through 10, 11 and 12
// replaces the note each time and stores only 12 on release; a key or wheel step is stored at once
// because the handle is not down.
void LightSpripBrightness::noteSent(int value)
{
    if (!m_device)
        return;
    m_unkept = Unkept{m_device->getCurrentDeviceUUID(), m_device->getSerialNumber(), value};
    if (!m_slider->isSliderDown())
        keepSent();
}

// Writes the remembered value, if there is one. Calling it repeatedly is harmless, which lets
// release, hiding, Update() and destruction all use it.
void LightSpripBrightness::keepSent()
{
    if (!m_unkept)
        return;
    // Copied and cleared before saving, so a further call during the save finds nothing left to
    // write.
    const Unkept unkept = *m_unkept;
    m_unkept.reset();
    Utilities::saveDeviceLightBrightness(unkept.model, unkept.value, unkept.serial);
}

const QStringList &LightSpripBrightness::supportedDeviceNames()
{
    // Built on the first call and kept for the life of the process, so the returned reference
    // stays valid.
    static const QStringList models = LightStripModels::brightnessModels();
    return models;
}

const QList<LightStripModels::UsbIds> &LightSpripBrightness::supportedDeviceVpids()
{
    static const QList<LightStripModels::UsbIds> ids = LightStripModels::brightnessIds();
    return ids;
}

bool LightSpripBrightness::lightSpripBrightnessSupported(const QString &model)
{
    return supportedDeviceNames().contains(model);
}

bool LightSpripBrightness::lightSpripBrightnessSupported(unsigned vendorId, unsigned productId)
{
    // The pair is matched in the order vendor, product, which must be the order used in the list.
    return supportedDeviceVpids().contains(qMakePair(vendorId, productId));
}

// Without a device it falls back to the current model and that model's serial number, and to 50
// when no model is known. The result is not limited here; the slider clamps it to its own range.
int LightSpripBrightness::loadSavedBrightness() const
{
    const QString model = m_device ? m_device->getCurrentDeviceUUID() : Utilities::getCurrentDevice();
    if (model == QLatin1String("UnknownDevice"))
        return 50;
    const QString serial = m_device ? m_device->getSerialNumber() : Utilities::getDeviceSerialNumber(model);
    return Utilities::getDeviceLightBrightness(QString(), model, serial);
}

void LightSpripBrightness::Update()
{
    // What a drag sent belongs to the keypad it went to, which may no longer be the one shown.
    keepSent();
    KXDevice *device = m_device.data();
    const bool visible = device && lightSpripBrightnessSupported(device->getCurrentDeviceUUID())
                         && ShowStrategy::shouldShowByFirmwareVersion_ZETOLKvegev534(device);
    setVisible(visible);
    if (device) {
        // A lower maximum moves the handle; that is no change of the user's to send or keep.
        const QSignalBlocker blocker(m_slider);
        m_slider->setMaximum(Utilities::maximumLedBrightness(device->getCurrentDeviceUUID()));
    }
    if (visible) {
        // The stored value is put in place silently, so it is not noted as a user's change. As
        // valueChanged is blocked, the value has to be sent by hand on the next lines.
        const QSignalBlocker blocker(m_slider);
        m_slider->setValue(loadSavedBrightness());
        // Read back from the slider rather than from the settings, so the strip gets the value
        // after clamping to this model's maximum.
        sendDeviceLightChange(unsigned(m_slider->value()));
    }
}

// Sends without storing; noteSent() and keepSent() take care of that. A device that is closed or
// unsupported gets neither a packet nor a log line.
void LightSpripBrightness::sendDeviceLightChange(unsigned brightness)
{
    if (!openAndSupported(m_device.data(), &lightSpripBrightnessSupported))
        return;
    emit sigPrintLog(QStringLiteral("led: ") + QString::number(brightness));
    // Only the low byte goes into the packet: 200 stays 200, but 300 would become 44. The slider's
    // maximum has to keep values within a byte.
    send(m_device.data(), DevicePacket::lightStripBrightness(int(brightness & 0xFF)));
}

// Sends brightness 0 but leaves the stored value alone, which is what lets switchonLight() bring
// the earlier brightness back.
void LightSpripBrightness::switchOffLight(KXDevice *device)
{
    if (openAndSupported(device, &lightSpripBrightnessSupported))
        send(device, DevicePacket::lightStripBrightness(0));
}

// Takes the brightness from the settings, not from a slider, so it works for a device no row is
// showing.
void LightSpripBrightness::switchonLight(KXDevice *device)
{
    if (openAndSupported(device, &lightSpripBrightnessSupported))
        send(device, DevicePacket::lightStripBrightness(
                         Utilities::getDeviceLightBrightness(QString(), device->getCurrentDeviceUUID(),
                                                             device->getSerialNumber())
                         & 0xFF));
}

// ---- Colour -------------------------------------------------------------------------------------

LightSpripColor::LightSpripColor(QPointer<KXDevice> &device, QWidget *parent)
    : QWidget(parent)
    , m_device(device)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *first = new QHBoxLayout;
    first->setContentsMargins(0, 0, 0, 0);
    auto *rgb = new QLabel(text(QStringLiteral("RGB："), QStringLiteral("RGB：")), this);
    rgb->setFixedHeight(30);
    m_colorBox = new QPushButton(this);
    m_colorBox->setFixedSize(36, 26);
    setColorBoxValue();
    first->addWidget(rgb);
    first->addWidget(m_colorBox);
    first->addStretch();
    auto *second = new QHBoxLayout;
    auto *reset = new QLabel(text(QStringLiteral("Reset RGB："), QStringLiteral("Reset RGB：")), this);
    reset->setFixedHeight(30);
    m_restore = new QPushButton(text(QStringLiteral("Restore Default"), QStringLiteral("Restore Default")), this);
    m_restore->setFixedHeight(m_colorBox->height());
    m_restore->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(55, 55, 55); border: 1px solid #2980b9; color: white; border-radius: 5px; }"
        "QPushButton:hover { background-color: rgb(80, 80, 80); border: 2px solid #1c6691; }"
        "QPushButton:pressed { background-color: #1f77b4; border: 2px solid #1c6691; }"));
    second->addWidget(reset);
    second->addWidget(m_restore);
    layout->addLayout(first);
    layout->addLayout(second);
    connect(m_colorBox, &QPushButton::clicked, this, &LightSpripColor::chooseColor);
    // Sending and storing hang on the row's own signal, so whatever emits it gets both effects.
    // The colour is stored as chosen; the limit is applied only on the way to the strip.
    connect(this, &LightSpripColor::changeLightSpripColor, this, [this](const QColor &colour) {
        sendDeviceColorChange(colour);
        saveCurrentDeviceColor(colour);
    });
    connect(m_restore, &QPushButton::clicked, this, &LightSpripColor::restoreDefault);
    Update();
}

// Pairs of model name and LED count, built once; stripLeds() searches them.
const QList<QPair<QString, int>> &LightSpripColor::supportedDeviceNames()
{
    static const QList<QPair<QString, int>> models = LightStripModels::colourModels();
    return models;
}

const QList<LightStripModels::StripIds> &LightSpripColor::supportedDeviceVpids()
{
    static const QList<LightStripModels::StripIds> ids = LightStripModels::colourIds();
    return ids;
}

// Support is derived from the LED count, so a model listed with a count of 0 would be treated as
// unsupported.
bool LightSpripColor::lightSpripColorSupported(const QString &model)
{
    return stripLeds(model) != 0;
}

bool LightSpripColor::lightSpripColorSupported(unsigned vendorId, unsigned productId)
{
    return stripLeds(vendorId, productId) != 0;
}

// Falls back to 24 for an unlisted model. sendDeviceColorChange() checks support first, so it uses
// the listed count and not the fallback.
int LightSpripColor::lightSpripLedCounts(const QString &model)
{
    const int leds = stripLeds(model);
    return leds != 0 ? leds : 24;
}

int LightSpripColor::lightSpripLedCounts(unsigned vendorId, unsigned productId)
{
    const int leds = stripLeds(vendorId, productId);
    return leds != 0 ? leds : 24;
}

void LightSpripColor::setLightSpripFollowSystem(KXDevice *device)
{
    sendDeviceColorMode(device, LightSpripFollowSystem);
}

void LightSpripColor::setLigthSpripOnAlltime(KXDevice *device)
{
    sendDeviceColorMode(device, LightSpripOnAlltime);
}

void LightSpripColor::setLightSpripOffAlltime(KXDevice *device)
{
    sendDeviceColorMode(device, LightSpripOffAlltime);
}

// Shared by the three mode setters above. Mode 0 is never sent, and neither is a mode for a model
// missing from the colour list, even if it is listed for sleep follow.
void LightSpripColor::sendDeviceColorMode(KXDevice *device, int mode)
{
    if (mode != 0 && openAndSupported(device, &lightSpripColorSupported))
        send(device, DevicePacket::lightStripMode(mode));
}

// Limits how bright a colour gets while keeping its hue and saturation: it converts to HSV, caps
// the value at 120 of 255 and converts back. For (255, 128, 0) the hue is about 30 degrees and the
// value drops from 1 to 120/255, giving (120, 60, 0). A colour whose strongest channel is 120 or
// less comes out unchanged. Alpha is not carried over.
QColor LightSpripColor::cappedColor(const QColor &colour)
{
    const float r = float(colour.red()) / 255.0f, g = float(colour.green()) / 255.0f, b = float(colour.blue()) / 255.0f;
    const float max = std::max({r, g, b}), min = std::min({r, g, b}), delta = max - min;
    float h = 0.0f;
    // A grey has no spread between its channels; its hue stays 0, which also avoids dividing by
    // zero.
    if (delta != 0.0f) {
        if (max == r)
            h = 60.0f * std::fmod((g - b) / delta, 6.0f);
        else if (max == g)
            h = 60.0f * ((b - r) / delta + 2.0f);
        else
            h = 60.0f * ((r - g) / delta + 4.0f);
    }
    // fmod keeps the sign of its first argument, so a red with more blue than green gets a
    // negative hue: (255, 0, 128) gives about -30, which becomes about 330.
    if (h < 0.0f)
        h += 360.0f;
    // Black has a maximum of 0 and would otherwise divide by zero.
    const float s = max == 0.0f ? 0.0f : delta / max;
    float v = max;
    if (255.0f * v > 120.0f)
        v = 120.0f / 255.0f;
    const float c = s * v;
    // Keeps the hue below 360, so that after division by 60 the sector number is 0 to 5.
    float hh = std::fmod(h, 360.0f);
    if (hh < 0.0f)
        hh += 360.0f;
    hh /= 60.0f;
    // The middle channel: it rises and falls between 0 and c across neighbouring sectors. At 30
    // degrees hh is 0.5 and x is half of c.
    const float x = c * (1.0f - std::fabs(std::fmod(hh, 2.0f) - 1.0f));
    // The part common to all three channels, added back at the end; it is 0 for a fully saturated
    // colour.
    const float m = v - c;
    float rp = 0, gp = 0, bp = 0;
    // Each sector of 60 degrees decides which channel is strongest, which is in the middle and
    // which stays at 0.
    switch (int(hh)) {
    case 0:
        rp = c;
        gp = x;
        break;
    case 1:
        rp = x;
        gp = c;
        break;
    case 2:
        gp = c;
        bp = x;
        break;
    case 3:
        gp = x;
        bp = c;
        break;
    case 4:
        rp = x;
        bp = c;
        break;
    case 5:
        rp = c;
        bp = x;
        break;
    default: break;
    }
    // Rounded, not truncated: a float result just under 120 would otherwise end up as 119.
    const auto byte = [m](float component) { return int(std::round((component + m) * 255.0f)); };
    return QColor(byte(rp), byte(gp), byte(bp));
}

// Sends the capped colour with the LED count of the model. The box and the settings keep the
// uncapped one, so the strip can be darker than the colour shown.
void LightSpripColor::sendDeviceColorChange(const QColor &colour)
{
    KXDevice *device = m_device.data();
    if (!openAndSupported(device, &lightSpripColorSupported))
        return;
    send(device,
         DevicePacket::lightStripColour(cappedColor(colour), lightSpripLedCounts(device->getCurrentDeviceUUID())));
}

void LightSpripColor::sendResetDeviceColor()
{
    if (openAndSupported(m_device.data(), &lightSpripColorSupported))
        send(m_device.data(), DevicePacket::lightStripReset());
}

// An invalid colour is a meaningful result here: "RGBMODE", stored or used as the fallback, is not
// a colour, so parsing it fails and setColorBoxValue() reads that as the default mode. Without a
// device a fixed colour is returned instead.
QColor LightSpripColor::loadCurrnetDeviceColor() const
{
    if (!m_device)
        return QColor(0xff, 0xaa, 0xff);
    return QColor::fromString(
        readSetting(QStringLiteral("DeviceColor/") + deviceKey(m_device.data()), QStringLiteral("RGBMODE")).toString());
}

void LightSpripColor::saveCurrentDeviceColor(const QColor &colour)
{
    // Stored as "#rrggbb", so alpha is lost.
    if (m_device)
        writeSetting(QStringLiteral("DeviceColor/") + deviceKey(m_device.data()), colour.name());
}

// Stores the marker in place of a colour. Loading then gives the same result as for a device that
// has no stored entry.
void LightSpripColor::saveResetDeviceColor()
{
    if (m_device)
        writeSetting(QStringLiteral("DeviceColor/") + deviceKey(m_device.data()), QStringLiteral("RGBMODE"));
}

// Reloads the colour and derives m_rgbMode from it. The default mode has no single colour to show,
// so the box is painted black.
void LightSpripColor::setColorBoxValue()
{
    const QSignalBlocker blocker(m_colorBox);
    m_colour = loadCurrnetDeviceColor();
    m_rgbMode = !m_colour.isValid();
    const QColor shown = m_colour.isValid() ? m_colour : QColor(0, 0, 0);
    m_colorBox->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(%1, %2, %3); border: none; }")
                                  .arg(shown.red())
                                  .arg(shown.green())
                                  .arg(shown.blue()));
}

void LightSpripColor::chooseColor()
{
    const QColor chosen = UiPrompts::getColor(m_colour, nullptr,
                                              text(QStringLiteral("SelectColor"), QStringLiteral("选择颜色")));
    m_colour = chosen;
    // An invalid colour ends the method before the box is repainted, and nothing is sent or
    // stored.
    if (!chosen.isValid())
        return;
    m_colorBox->setStyleSheet(
        QStringLiteral("background-color: rgb(%1, %2, %3);").arg(chosen.red()).arg(chosen.green()).arg(chosen.blue()));
    // The handler connected in the constructor sends and stores the colour.
    emit changeLightSpripColor(QColor(chosen.red(), chosen.green(), chosen.blue(), chosen.alpha()));
}

void LightSpripColor::restoreDefault()
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Accepts at most one restore per second across all rows of the process. After a click at 5000
    // ms, one at 5900 is ignored and one at 6000 is taken; ignored clicks do not extend the wait,
    // because the time is noted only for accepted ones.
    if (now - lastRestore < 1000)
        return;
    lastRestore = now;
    m_colour = QColor(Qt::black);
    m_colorBox->setStyleSheet(QStringLiteral("QPushButton { background-color: rgb(0, 0, 0); border: none; }"));
    // With the marker stored, the next Update() resets the strip again instead of sending black as
    // a colour.
    saveResetDeviceColor();
    sendResetDeviceColor();
}

void LightSpripColor::Update()
{
    KXDevice *device = m_device.data();
    const bool visible = device && lightSpripColorSupported(device->getCurrentDeviceUUID())
                         && ShowStrategy::shouldShowByFirmwareVersion_ZETOLKvegev534(device);
    setVisible(visible);
    if (!visible)
        return;
    // Has to come before the branch below, because it refreshes both m_rgbMode and m_colour for
    // the current device.
    setColorBoxValue();
    if (m_rgbMode)
        sendResetDeviceColor();
    else
        sendDeviceColorChange(m_colour);
}

// ---- Light on/off -------------------------------------------------------------------------------

namespace {

// Models and USB ids whose strip takes the on/off row; none so far.
const QStringList &ledSwitchModels()
{
    static const QStringList models{};
    return models;
}

const QList<QPair<unsigned, unsigned>> &ledSwitchIds()
{
    static const QList<QPair<unsigned, unsigned>> ids{};
    return ids;
}

} // namespace

LightStripToggleSwitch::LightStripToggleSwitch(QPointer<KXDevice> &device, QWidget *parent)
    : QWidget(parent)
    , m_device(device)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text(QStringLiteral("Led Switch："), QStringLiteral("Led Switch：")), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFixedHeight(30);
    m_switch = new ToggleSwitch(20, this);
    {
        // The starting state is set silently, so building the row counts as no choice by the user.
        const QSignalBlocker blocker(m_switch);
        m_switch->setChecked(loadCurrentDeviceLedSwitchOn());
    }
    layout->addWidget(label);
    layout->addWidget(m_switch);
    layout->addStretch();
    // A user's toggle is stored first and then carried out on the strip.
    connect(m_switch, &ToggleSwitch::toggled, this, [this](bool on) {
        saveCurrentDeviceLedSwicthOn();
        switchLight(on);
    });
    Update();
}

bool LightStripToggleSwitch::LightStripToggleSwitchSupported(const QString &model)
{
    return ledSwitchModels().contains(model);
}

bool LightStripToggleSwitch::LightStripToggleSwitchSupported(unsigned vendorId, unsigned productId)
{
    return ledSwitchIds().contains(qMakePair(vendorId, productId));
}

// A device with no stored choice counts as off, unlike sleep follow, which starts as on.
bool LightStripToggleSwitch::loadCurrentDeviceLedSwitchOn() const
{
    if (!m_device)
        return false;
    return readSetting(QStringLiteral("DeviceLedOn/") + deviceKey(m_device.data()), false).toBool();
}

void LightStripToggleSwitch::saveCurrentDeviceLedSwicthOn()
{
    if (m_device)
        writeSetting(QStringLiteral("DeviceLedOn/") + deviceKey(m_device.data()), m_switch->isChecked());
}

// On and off are expressed as brightness: on sends the stored level, off sends 0. The model must
// therefore support brightness, or nothing is sent.
void LightStripToggleSwitch::switchLight(bool on)
{
    if (on)
        LightSpripBrightness::switchonLight(m_device.data());
    else
        LightSpripBrightness::switchOffLight(m_device.data());
}

// Shows the stored state of the current device and applies it to the strip.
void LightStripToggleSwitch::Update()
{
    KXDevice *device = m_device.data();
    const bool visible = device && LightStripToggleSwitchSupported(device->getCurrentDeviceUUID())
                         && ShowStrategy::shouldShowByFirmwareVersion_ZETOLKvegev534(device);
    setVisible(visible);
    if (!visible)
        return;
    {
        // Without the blocker a changed switch would run the toggle handler, storing the value
        // just loaded and sending it a second time.
        const QSignalBlocker blocker(m_switch);
        m_loaded = loadCurrentDeviceLedSwitchOn();
        m_switch->setChecked(m_loaded);
    }
    switchLight(m_loaded);
}

// ---- Screen-off follow --------------------------------------------------------------------------

ScreenOffDisconnectOption::ScreenOffDisconnectOption(QPointer<KXDevice> &device, QWidget *parent)
    : QWidget(parent)
    , m_device(device)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *label = new QLabel(text(QStringLiteral("LED Sleep Follow："), QStringLiteral("LED Sleep Follow：")), this);
    label->setFixedHeight(30);
    m_checkBox = new QCheckBox(this);
    layout->addWidget(label);
    layout->addWidget(m_checkBox);
    layout->addStretch();
    // This constructor does not call Update(), so the row stays hidden until someone calls it with
    // a fitting device.
    registerToggle();
    hide();
}

void ScreenOffDisconnectOption::registerToggle()
{
    // The unique connection makes repeated calls harmless; a second connection would store, send
    // and announce each toggle twice.
    connect(m_checkBox, &QCheckBox::toggled, this, &ScreenOffDisconnectOption::onToggled, Qt::UniqueConnection);
}

// Stored before the signal goes out, so a listener that asks currentChecked() already gets the new
// choice.
void ScreenOffDisconnectOption::onToggled(bool checked)
{
    saveState(checked);
    apply(checked);
    emit optionChanged(checked);
}

const QStringList &ScreenOffDisconnectOption::supportedDeviceNames()
{
    static const QStringList models = LightStripModels::sleepFollowModels();
    return models;
}

const QList<LightStripModels::UsbIds> &ScreenOffDisconnectOption::supportedDeviceVpids()
{
    static const QList<LightStripModels::UsbIds> ids = LightStripModels::sleepFollowIds();
    return ids;
}

bool ScreenOffDisconnectOption::screenOffCheckBoxSupported(const QString &model)
{
    return supportedDeviceNames().contains(model);
}

bool ScreenOffDisconnectOption::screenOffCheckBoxSupported(unsigned vendorId, unsigned productId)
{
    return supportedDeviceVpids().contains(qMakePair(vendorId, productId));
}

// Answers from the settings alone, without a widget or an open device. The support test is needed
// because the stored choice defaults to true, even for models that lack the option.
bool ScreenOffDisconnectOption::currentChecked(const QString &model, const QString &serial)
{
    return screenOffCheckBoxSupported(model) && storedScreenOffFollow(model, serial);
}

bool ScreenOffDisconnectOption::loadState()
{
    if (!m_device)
        return false;
    const bool on = storedScreenOffFollow(m_device->getCurrentDeviceUUID(), m_device->getSerialNumber());
    // Signals are not blocked here; Update() does that around the call. Otherwise a box that
    // changes would run onToggled() and store, send and announce a value that was only loaded.
    m_checkBox->setChecked(on);
    return on;
}

void ScreenOffDisconnectOption::saveState(bool checked)
{
    if (m_device)
        writeSetting(screenOffFollowKey(m_device->getCurrentDeviceUUID(), m_device->getSerialNumber()), checked);
}

// Changes the box only: nothing is stored, sent or announced.
void ScreenOffDisconnectOption::setChecked(bool checked)
{
    const QSignalBlocker blocker(m_checkBox);
    m_checkBox->setChecked(checked);
}

bool ScreenOffDisconnectOption::isChecked() const
{
    return m_checkBox->isChecked();
}

// Ticked lets the strip follow the system; unticked keeps it on all the time, not off. Both go
// through sendDeviceColorMode(), so the model must also be in the colour list.
void ScreenOffDisconnectOption::apply(bool checked)
{
    if (checked)
        LightSpripColor::setLightSpripFollowSystem(m_device.data());
    else
        LightSpripColor::setLigthSpripOnAlltime(m_device.data());
}

void ScreenOffDisconnectOption::Update()
{
    KXDevice *device = m_device.data();
    if (device && ShowStrategy::shouldShowByFirmwareVersion_ZETOLKvegev534(device)
        && screenOffCheckBoxSupported(device->getCurrentDeviceUUID())) {
        show();
        // Covers the setChecked() inside loadState(). The loaded choice is then sent once through
        // apply(), and optionChanged is not emitted.
        const QSignalBlocker blocker(m_checkBox);
        apply(loadState());
    } else {
        hide();
    }
}
