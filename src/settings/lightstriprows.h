#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "devicemodel/lightstripmodels.h"

class KXDevice;
class ToggleSwitch;
class QCheckBox;
class QPushButton;
class QSlider;

// The light-strip rows of the Device tab. Each holds a reference to the dialog's current-device
// pointer, so it always acts on the device the dialog shows, decides from its own model list
// whether that device has the feature, and sends its 1024-byte commands only to an open device
// of such a model.

enum LightSpripMode { LightSpripFollowSystem = 31, LightSpripOnAlltime = 17, LightSpripOffAlltime = 255 };

// Whether the model's light-strip rows are shown: only one model hides them on older firmware
// (exactly four dotted parts, the third at least 2).
namespace ShowStrategy {
bool shouldShowByFirmwareVersion_ZETOLKvegev534(KXDevice *device);
}

class LightSpripBrightness : public QWidget
{
    Q_OBJECT
public:
    LightSpripBrightness(const QString &sliderStyle, QPointer<KXDevice> &device, QWidget *parent);
    ~LightSpripBrightness() override;

    void Update();
    static const QStringList &supportedDeviceNames();
    static const QList<LightStripModels::UsbIds> &supportedDeviceVpids();
    static bool lightSpripBrightnessSupported(const QString &model);
    static bool lightSpripBrightnessSupported(unsigned vendorId, unsigned productId);
    void sendDeviceLightChange(unsigned brightness);
    static void switchOffLight(KXDevice *device);
    static void switchonLight(KXDevice *device);
    QSlider *slider() const { return m_slider; }

signals:
    void sigPrintLog(const QString &text);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    int loadSavedBrightness() const;
    // Every value the strip was sent is kept for its keypad: at once, or, while the handle is
    // dragged, when the drag ends (a drag would otherwise write the whole settings file at every
    // step).
    void noteSent(int value);
    void keepSent();
    QPointer<KXDevice> &m_device;
    QSlider *m_slider = nullptr;
    // The last value sent and not yet kept, with the keypad it went to.
    struct Unkept
    {
        QString model;
        QString serial;
        int value = 0;
    };
    std::optional<Unkept> m_unkept;
};

class LightSpripColor : public QWidget
{
    Q_OBJECT
public:
    LightSpripColor(QPointer<KXDevice> &device, QWidget *parent);

    void Update();
    // Model keys and USB ids with the LED count of each model's strip.
    static const QList<QPair<QString, int>> &supportedDeviceNames();
    static const QList<LightStripModels::StripIds> &supportedDeviceVpids();
    static bool lightSpripColorSupported(const QString &model);
    static bool lightSpripColorSupported(unsigned vendorId, unsigned productId);
    // 24 for a model that is not listed.
    static int lightSpripLedCounts(const QString &model);
    static int lightSpripLedCounts(unsigned vendorId, unsigned productId);
    static void setLightSpripFollowSystem(KXDevice *device);
    static void setLigthSpripOnAlltime(KXDevice *device);
    static void setLightSpripOffAlltime(KXDevice *device);
    static void sendDeviceColorMode(KXDevice *device, int mode);
    // The colour a strip is sent: its HSV value capped at 120/255, so no LED is driven harder.
    static QColor cappedColor(const QColor &colour);
    void sendResetDeviceColor();
    void sendDeviceColorChange(const QColor &colour);
    QColor loadCurrnetDeviceColor() const;
    void saveCurrentDeviceColor(const QColor &colour);
    void saveResetDeviceColor();
    void chooseColor();
    void restoreDefault();
    QPushButton *colorBox() const { return m_colorBox; }
    QPushButton *restoreButton() const { return m_restore; }

signals:
    void changeLightSpripColor(const QColor &colour);

private:
    void setColorBoxValue();
    QPointer<KXDevice> &m_device;
    QPushButton *m_colorBox = nullptr;
    QPushButton *m_restore = nullptr;
    QColor m_colour = QColor(Qt::black);
    bool m_rgbMode = true;
};

// "Led Switch": switches a strip off, or on at its stored brightness. No model carries a strip
// that takes it yet, so the row stays hidden until one is listed.
class LightStripToggleSwitch : public QWidget
{
    Q_OBJECT
public:
    LightStripToggleSwitch(QPointer<KXDevice> &device, QWidget *parent);

    void Update();
    static bool LightStripToggleSwitchSupported(const QString &model);
    static bool LightStripToggleSwitchSupported(unsigned vendorId, unsigned productId);
    bool loadCurrentDeviceLedSwitchOn() const;
    void saveCurrentDeviceLedSwicthOn();
    ToggleSwitch *toggleSwitch() const { return m_switch; }

private:
    void switchLight(bool on);
    QPointer<KXDevice> &m_device;
    ToggleSwitch *m_switch = nullptr;
    bool m_loaded = false;
};

// "LED Sleep Follow": per device, whether the strip follows the computer's sleep (QUCMD 31) or
// stays on (17).
class ScreenOffDisconnectOption : public QWidget
{
    Q_OBJECT
public:
    ScreenOffDisconnectOption(QPointer<KXDevice> &device, QWidget *parent);

    void Update();
    bool loadState();
    void saveState(bool checked);
    void setChecked(bool checked);
    bool isChecked() const;
    // Connects the check box to the row's handler; the constructor does it, and a second call
    // leaves the one connection there is.
    void registerToggle();
    static const QStringList &supportedDeviceNames();
    static const QList<LightStripModels::UsbIds> &supportedDeviceVpids();
    static bool screenOffCheckBoxSupported(const QString &model);
    // The same models by their USB ids.
    static bool screenOffCheckBoxSupported(unsigned vendorId, unsigned productId);
    // A device's stored choice, as its row would show it; false for a model without the row.
    static bool currentChecked(const QString &model, const QString &serial);
    QCheckBox *checkBox() const { return m_checkBox; }

signals:
    void optionChanged(bool checked);

private:
    void onToggled(bool checked);
    void apply(bool checked);
    QPointer<KXDevice> &m_device;
    QCheckBox *m_checkBox = nullptr;
};
