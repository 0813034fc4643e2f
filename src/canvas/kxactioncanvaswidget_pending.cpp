#include "canvas/kxactioncanvaswidget.h"

#include "device/kxdevicedisplaywidget.h"

// Operations whose concern has not landed yet do nothing here. Each concern removes its own
// block when it brings its source file; the file goes once every block is gone.

//
//
// ---- input -------------------------------------------------------------------------------
bool KXActionCanvasWidget::handleKeyEventsThread() { return false; }
void KXActionCanvasWidget::AcKeyDown(const QPoint &, bool) {}
void KXActionCanvasWidget::AcKeyUp(const QPoint &, bool) {}
void KXActionCanvasWidget::handleYiflan8ProSignal(int, int) {}
bool KXActionCanvasWidget::IshandleYiflan8ProSignal(int, int) { return false; }
void KXActionCanvasWidget::handleKeyEvents(KXDevice *, int, int) {}
void KXActionCanvasWidget::gotoPreviousPage(KXDevice *) {}
void KXActionCanvasWidget::gotoNextPage(KXDevice *) {}
void KXActionCanvasWidget::gotoPage(KXDevice *, int) {}
// ---- end of input --------------------------------------------------------------------------
//
//
// ---- plugin commands -----------------------------------------------------------------------
void KXActionCanvasWidget::isPluginHaveBeenDeleted(const QString &, const QString &, const QString &) {}
void KXActionCanvasWidget::sendwarnning(KXActionCanvasLabel *) {}
void KXActionCanvasWidget::sendOk(KXActionCanvasLabel *) {}
void KXActionCanvasWidget::ClearActionCanvasLabelClickState_coercive() {}
void KXActionCanvasWidget::onPluginLoaded(QString, QString) {}
void KXActionCanvasWidget::onRegisterPlugin(QString) {}
void KXActionCanvasWidget::onRegisterPropertyInspector(QString) {}
void KXActionCanvasWidget::onPropertyInspectorDidDisappear(QString) {}
void KXActionCanvasWidget::onSetTitle(QString, QString, int, int) {}
void KXActionCanvasWidget::onSetImage(QString, QString, int, int) {}
void KXActionCanvasWidget::onShowAlert(QString) {}
void KXActionCanvasWidget::onShowOk(QString) {}
void KXActionCanvasWidget::onSetState(QString, int) {}
void KXActionCanvasWidget::privatePluginActionWillAppear() {}
void KXActionCanvasWidget::onGetSettings(QString) {}
void KXActionCanvasWidget::onSetSettings(QString, QJsonObject) {}
void KXActionCanvasWidget::onSetPrivatePluginActionSettings(QString, QJsonObject) {}
void KXActionCanvasWidget::onGetGlobalSettings(QString) {}
void KXActionCanvasWidget::onSetGlobalSettings(QString, QJsonObject) {}
void KXActionCanvasWidget::onSendToPropertyInspector(QString, QString, QString) {}
void KXActionCanvasWidget::onSendToPlugin(QString, QString, QString, QJsonObject) {}
void KXActionCanvasWidget::onSwitchToProfile(QString, QString, QString, QString) {}
void KXActionCanvasWidget::onSwitchFolderProfile(QString, QString, QString, QJsonObject) {}
void KXActionCanvasWidget::onSwitchFromFolderProfile(QString, QString, QString) {}
void KXActionCanvasWidget::onTouchbarFolderProfile(QString, QString, QString, QJsonArray) {}
void KXActionCanvasWidget::onTouchbarFromFolderProfile(QString, QString, QString) {}
void KXActionCanvasWidget::onTouchbarEnterGatheringEvent(QString, QString, QString) {}
void KXActionCanvasWidget::onSendToDevice(QString, QString, QJsonObject) {}
void KXActionCanvasWidget::onSetRGB(QString, QString, QJsonObject) {}
void KXActionCanvasWidget::onShowAcTop(QString, QString) {}
void KXActionCanvasWidget::onExitAcTop(QString) {}
void KXActionCanvasWidget::onSetBackGround(QString, QString, bool) {}
void KXActionCanvasWidget::onStopBackGround(QString, bool, bool) {}
void KXActionCanvasWidget::onWebSendToDevice(QString, QString, QJsonObject) {}
void KXActionCanvasWidget::onRegisterWebRequiredCommand(QString) {}
QList<QByteArray> KXActionCanvasWidget::getWebCommand() { return {}; }
// ---- end of plugin commands ----------------------------------------------------------------
//
//
// ---- device memory, lamps, network test devices, soundboard, knob displays ----------------
QPointer<KXDevice> KXActionCanvasWidget::onLampDeviceConnected(int, int, const QString &) { return nullptr; }
bool KXActionCanvasWidget::onLampDeviceDisconnected(int, int, const QString &) { return false; }
void KXActionCanvasWidget::onTcpClientConnected(QTcpSocket *, QString, QString, QString) {}
void KXActionCanvasWidget::onTcpClientDisconnected(QTcpSocket *) {}
void KXActionCanvasWidget::sendSettingsToDevice() {}
void KXActionCanvasWidget::handleTcpClientKeyEvents(QTcpSocket *, int, int) {}
void KXActionCanvasWidget::handleTcpClientDialEvents(QTcpSocket *, int, KnobActionType, bool) {}
void KXActionCanvasWidget::onUpdateTmpDeviceBrightnessDisplay(KXDevice *) {}
void KXActionCanvasWidget::onUpdateActionMicrophoneDisplay(KXDevice *) {}
void KXActionCanvasWidget::onUpdateKnobPressedDisplay(KXDevice *) {}
void KXActionCanvasWidget::onUpdateDeviceBrightnessDisplay() {}
void KXActionCanvasWidget::onUpdateActionProgressDisplay(KXDevice *) {}
void KXActionCanvasWidget::updateVolumeProgressbar(int) {}
void KXActionCanvasWidget::updateVolumeProgressbar2(KXDevice *) {}
void KXActionCanvasWidget::startAudioPlay(KXActionCanvasLabel *, int) {}
void KXActionCanvasWidget::adjustAudioPlayVolume(KXActionCanvasLabel *, QString, double) {}
void KXActionCanvasWidget::stopAudioPlay(QString) {}
void KXActionCanvasWidget::updateSomeActionStatus(KXActionCanvasLabel *) {}
// ---- end of device memory, lamps, network test devices, soundboard, knob displays ---------
