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
//
//
