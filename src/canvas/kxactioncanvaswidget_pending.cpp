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
