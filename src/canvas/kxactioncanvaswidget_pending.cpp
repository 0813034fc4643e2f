#include "canvas/kxactioncanvaswidget.h"

#include "device/kxdevicedisplaywidget.h"

// Operations whose concern has not landed yet do nothing here. Each concern removes its own
// block when it brings its source file; the file goes once every block is gone.

// ---- core --------------------------------------------------------------------------------
void KXActionCanvasWidget::closeAllDeviceConnected() {}
void KXActionCanvasWidget::enableSendImage() {}
void KXActionCanvasWidget::disableSendImage() {}
void KXActionCanvasWidget::resetActionCanvasLabelClickState() {}
QPixmap KXActionCanvasWidget::getCurrShowImage() { return {}; }
void KXActionCanvasWidget::setKeyboardIndexes(int, int) {}
void KXActionCanvasWidget::setProfilePanel(KXDeviceProfileManageWidget *) {}
void KXActionCanvasWidget::setKeyboardOsComboBox(QComboBox *) {}
void KXActionCanvasWidget::setPropertyInspector(KXPropertyInspectorWidget *) {}
void KXActionCanvasWidget::startPlaying(QString) {}
void KXActionCanvasWidget::stopPlaying(QString) {}
bool KXActionCanvasWidget::isDeviceConnected(const QString &, const QString &) const { return false; }
bool KXActionCanvasWidget::isDeviceConnected(int, int, const QString &) const { return false; }
void KXActionCanvasWidget::updateCurrentWidgetDisplay(const QString &, const QString &, bool) {}
void KXActionCanvasWidget::updateDisplayWidgetData(const QString &, const QString &) {}
QPointer<KXDevice> KXActionCanvasWidget::onDeviceConnected(qint32, qint32, const QString &, qint32, qint32, quint8) { return nullptr; }
bool KXActionCanvasWidget::onDeviceDisconnected(qint32, qint32, const QString &) { return false; }
void KXActionCanvasWidget::exitAcTop() {}
bool KXActionCanvasWidget::eventFilter(QObject *watched, QEvent *event) { return QWidget::eventFilter(watched, event); }
void KXActionCanvasWidget::onUsbDeviceConnected(QPointer<KXDevice>) {}
void KXActionCanvasWidget::onUsbDeviceDisconnected(QPointer<KXDevice>) {}
void KXActionCanvasWidget::refreshDisplay(KXDevice *) {}
void KXActionCanvasWidget::refreshAllDisplay() {}
void KXActionCanvasWidget::updatecurrentDisplayWidget() {}
void KXActionCanvasWidget::updateAllAndDeviceDisplayWidget() {}
void KXActionCanvasWidget::displayParentWidget(KXDevice *, ActionData) {}
void KXActionCanvasWidget::displayChildWidget(KXDevice *, ActionData) {}
void KXActionCanvasWidget::paintEvent(QPaintEvent *event) { QWidget::paintEvent(event); }
void KXActionCanvasWidget::onLockScreen() {}
void KXActionCanvasWidget::onLockScreen_SendScreenOffPack() {}
void KXActionCanvasWidget::onLockScreen_noSendScreenOffPack() {}
void KXActionCanvasWidget::onUnlockScreen() {}
void KXActionCanvasWidget::enterScreenSaverMode(const QString &, const QString &) {}
void KXActionCanvasWidget::closeScreenSaverMode(const QString &, const QString &) {}
void KXActionCanvasWidget::senddisCommand(KXDevice *) {}
// ---- end of core ---------------------------------------------------------------------------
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
