#include "app/kexora.h"

#include "app/kxdebugger.h"
#include "canvas/kxactioncanvaswidget.h"
#include "catalogue/kxactiontreewidget.h"
#include "common/languageutilities.h"
#include "kxlibrary/kxdevice.h"
#include "settings/kxsetting.h"
#include "common/windowplacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QShortcut>
#include <QToolButton>

// The settings dialog: made once with the window, opened from the tool bar, the tray and
// Ctrl+,; it follows the device in front and talks to the canvas and the action list.

void Kexora::wireSettings()
{
    m_kxSetting = new KXSetting;
    m_kxSetting->mainWindow = this;
    m_kxSetting->hide();
    // The window owns the dialog although it is a top-level window of its own.
    connect(this, &QObject::destroyed, m_kxSetting,
            [dialog = QPointer<KXSetting>(m_kxSetting)] { delete dialog.data(); });

    KXSetting *dialog = m_kxSetting;
    connect(dialog, &KXSetting::sigRestartApplication, this, &Kexora::onRestartApplication);
    connect(dialog, &KXSetting::sigResetApplicationData, this, &Kexora::onResetApplicationData);
    // Over the settings window that asked for it, in front and active.
    connect(dialog, &KXSetting::sigShowDebuggerWindow, this, [this, dialog] { showDebuggerWindow(dialog); });
    connect(dialog, &KXSetting::sigPrintLog, this, &Kexora::printToDebugger);
    if (KXActionCanvasWidget *canvas = actionCanvasWidget) {
        dialog->setActionCanvas(canvas);
        connect(dialog, &KXSetting::sigDisplayAngleChanged, canvas, [canvas](KXDevice *device) {
            if (device)
                canvas->refreshDisplay(device);
            else
                canvas->refreshAllDisplay();
        });
        connect(dialog, &KXSetting::sigOSComboxIndexChanged, canvas, &KXActionCanvasWidget::sigOSComboxIndexChanged);
        connect(dialog, &KXSetting::sigUpdateDeviceBrightnessDisplay, canvas,
                &KXActionCanvasWidget::onUpdateDeviceBrightnessDisplay);
        connect(canvas, &KXActionCanvasWidget::sigUpdateSettingBrightDisply, dialog,
                &KXSetting::updateDeviceBrightDisplay);
        canvas->setKeyboardIndexes(dialog->keyboardLayout(), dialog->osComboBox()->currentIndex());
        canvas->setKeyboardOsComboBox(dialog->osComboBox());
        // The strip's swipe and tap switches act on the next touch, not after a restart (the
        // dialog stores them).
        connect(dialog->touchSlideCheckBox(), &QCheckBox::toggled, canvas, &KXActionCanvasWidget::setTouchSlideEnabled);
        connect(dialog->touchClickCheckBox(), &QCheckBox::toggled, canvas, &KXActionCanvasWidget::setTouchClickEnabled);
    }
    wireSettingsToCatalogue();

    auto *shortcut = new QShortcut(QKeySequence(QKeySequence::Preferences), this);
    if (shortcut->key().isEmpty())
        shortcut->setKey(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    connect(shortcut, &QShortcut::activated, this, &Kexora::showSettingWindow);
    wireSettingPages();
    settingsFollowDevice(QString(), QString());
}

void Kexora::settingsFollowDevice(const QString &modelKey, const QString &serialNumber)
{
    if (!m_kxSetting)
        return;
    KXDevice *found = nullptr;
    for (const QPointer<KXDevice> &device : getDeviceconnectlist()) {
        if (device && device->getCurrentDeviceUUID() == modelKey && device->getSerialNumber() == serialNumber)
            found = device.data();
    }
    m_kxSetting->setCurrentDevice(found);
    m_kxSetting->updateDisplay(modelKey, serialNumber);
}

void Kexora::wireSettingsToCatalogue()
{
    // The dialog and the action list are made at different moments of the window's build; the
    // second of them to exist joins them. The Plugins page installs through the list's installer
    // (PluginPackageInstaller).
    KXSetting *dialog = m_kxSetting;
    KXActionTreeWidget *tree = kxActionTreeWidget;
    if (!dialog || !tree)
        return;
    connect(dialog, &KXSetting::sigUpdateActionList, tree, &KXActionTreeWidget::onUpdateActionList);
}

void Kexora::showSettingWindow()
{
    if (!m_kxSetting)
        return;
    if (!m_kxSetting->isVisible())
        WindowPlacement::centreOn(m_kxSetting, this);
    m_kxSetting->show();
    m_kxSetting->raise();
    m_kxSetting->activateWindow();
}
