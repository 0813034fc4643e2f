#pragma once

#include <QList>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QVariant>
#include <QtGlobal>

// Application and device settings, typed, over the program's one copy of the settings file
// (KXSettings): a value written anywhere (by this process or another) is seen by the next read
// everywhere.
namespace Utilities {

// A value of the settings file by its "Group/key"; it sees a change another process made just
// before it.
QVariant readSetting(const QString &key, const QVariant &defaultValue = QVariant());
// The same value held for reads made for every key picture: no look at the file while its watch
// says nothing changed, so another process's change shows a moment later (KXSettings::heldValue).
QVariant readHeldSetting(const QString &key, const QVariant &defaultValue = QVariant());

// ---- Per-device key names ------------------------------------------------------------------
// The name that stands for one physical device inside settings keys: the model key immediately
// followed by the serial number, as existing settings files have it. "/" and "\" would split the
// key into groups, so they are escaped in the serial ("%" too, to keep the escaping reversible);
// ordinary serials come out unchanged.
QString perDeviceName(const QString &model, const QString &serial);
// The escaping applied to a serial number (or any other outside text) used as part of a key.
QString escapeSettingsKeyPart(const QString &text);

// ---- Application values --------------------------------------------------------------------
bool isResetData();
void updateResetDataState(bool reset);
bool isResetCurrentData();
void updateResetCurrentDataState(bool reset);
QList<QString> getResetCurrentDataPluginName();
void setResetCurrentDataPluginName(QList<QString> paths);

bool isAutomaticallyDetect();
void setAutomaticallyDetect(bool detect);
bool isTouchSlide();
void setTouchSlide(bool enable);
bool isTouchClick();
void setTouchClick(bool enable);
int getLightControlMode();
void setLightControlMode(int mode);
bool getEnableVibration();
void setEnableVibration(bool enable);
bool getKrohovAskNoMoreStatement();
void setKrohovAskNoMoreStatement(bool askNoMore);
bool isCopyDefaultProfile();
void alreadyCopyDefaultProfile();
bool getBajem90ToggleSwitch();
void setBajem90ToggleSwitch(bool swapped);

bool getShowQueryExitApplicationDialogFlag();
void setShowQueryExitApplicationDialogFlag(bool show);
bool getShowQueryReplaceActionDialogFlag();
void setShowQueryReplaceActionDialogFlag(bool show);
bool getShowQueryMotionGraphTipsDialogFlag();
void setShowQueryMotionGraphTipsDialogFlag(bool show);
bool getShowQueryDeleteActionDialogFlag();
void setShowQueryDeleteActionDialogFlag(bool show);
bool getOverwriteFilePromptDialogFlag();
void setOverwriteFilePromptDialogFlag(bool overwrite);

// Model key of the device shown in the main window; "UnknownDevice" when none is stored.
QString getCurrentDevice();
void saveCurrentDevice(const QString &model);
// Serial number of the last device of a model. Store the current model first, its serial second.
QString getDeviceSerialNumber(QString model);
QString getCurrentSerialNumber();
void saveCurrentSerialNumber(const QString &serial);

int getSkinCap();
void saveSkinCap(int index);
void saveRotationAngle(int angle);
void saveUseLargeIconFlags(bool large);

// Installation id returned by the usage-report service; -1 when none was stored.
qint64 getIpid();
void saveIpid(qint64 id);

// ---- Per-device values ---------------------------------------------------------------------
bool isTouchBarMode(const QString &model, const QString &serial);
void setTouchBarMode(const QString &model, const QString &serial, bool enable);
bool getTimeGradient(const QString &model, const QString &serial);
void setTimeGradient(const QString &model, const QString &serial, bool enable);
bool isFirstConnection(const QString &model, const QString &serial);
void setFirstConnection(const QString &model, const QString &serial, bool first);
int getSensitivityValue(const QString &model, const QString &serial);
void setSensitivityValue(const QString &model, const QString &serial, int value);

// Keyed by serial number alone.
int getSlideSwitchMode(QString serial);
void setSlideSwitchMode(int mode, QString serial);

// The device's own time, else the shared "ScreenOffTime/time", else 0.
qint64 getScreenOffTime(const QString &model, const QString &serial);
void saveScreenOffTime(const QString &model, qint64 time, const QString &serial);

void saveRotationAngleDevice(const QString &model, const QString &serial, qint64 angle);

// `edition` is the edition id; it and the model choose the default when nothing is stored.
int getDeviceBrightness(const QString &edition, const QString &model, const QString &serial);
void saveDeviceBrightness(const QString &model, int value, const QString &serial);
// `edition` is not used; kept so both brightness getters are called alike.
int getDeviceLightBrightness(const QString &edition, const QString &model, const QString &serial);
void saveDeviceLightBrightness(const QString &model, int value, const QString &serial);

int getDeviceRotaSensitivity(const QString &model, const QString &serial, int index);
void saveDeviceRotaSensitivity(const QString &model, int value, const QString &serial, int index);

QPoint getDevicePoint(const QString &model, const QString &serial);
void saveDevicePoint(const QString &model, const QString &serial, QPoint point);

// Screen on/off choice, kept per device. A device with no choice of its own reads the value
// that older versions kept for all devices.
void saveScreenDeviceState(QString device, bool on);
bool loadScreenDeviceState(QString device);

// Visibility states of the action catalogue's entries (category -> action name -> state),
// kept per model key and per current language.
void saveCurrentActionState(QString device, const QMap<QString, QMap<QString, int>> &states);
QMap<QString, QMap<QString, int>> loadCurrentActionState(QString device);

// ---- Host addresses ------------------------------------------------------------------------
// First non-loopback IPv4 address, "127.0.0.1" when there is none.
QString getHostIpAddress();
// Hardware address of the first interface that is up, running and not loopback; empty if none.
QString getHostMacAddress();

} // namespace Utilities
