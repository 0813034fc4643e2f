#pragma once

// The settings dialog as a user reaches it: the gear button of the top bar, then a tab button.

#include "assembledwindow.h"

#include "kxlibrary/kxdevice.h"
#include "settings/kxsetting.h"

#include <QPushButton>
#include <QToolButton>

namespace SettingsDialog {

// Clicks the top bar's settings button and returns the dialog once it is on screen.
inline KXSetting *open(const Assembled::Window &window)
{
    auto *button = window->findChild<QPushButton *>(QStringLiteral("settingsButton"));
    if (!button || !button->isVisible()) {
        qWarning() << "the top bar has no visible settings button";
        return nullptr;
    }
    QTest::mouseClick(button, Qt::LeftButton);
    KXSetting *dialog = KXSetting::GetInstance();
    if (!dialog || !KXTest::waitFor([dialog] { return dialog->isVisible(); }, 5000))
        return nullptr;
    return dialog;
}

// Clicks the tab button of a page ("Device", "General", ...); false when it is not shown.
inline bool showTab(KXSetting *dialog, const QString &tab)
{
    auto *button = dialog ? dialog->findChild<QToolButton *>(tab) : nullptr;
    if (!button || !button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return button->isChecked();
}

// Once the window has taken the keypad in, the dialog acts on it.
inline bool waitForDialogDevice(const QString &serial)
{
    return KXTest::waitFor(
        [&] {
            KXSetting *dialog = KXSetting::GetInstance();
            return dialog && dialog->currentDevice() && dialog->currentDevice()->getSerialNumber() == serial;
        },
        10000);
}

// Open, on the Device tab.
inline KXSetting *openDeviceTab(const Assembled::Window &window)
{
    KXSetting *dialog = open(window);
    return dialog && showTab(dialog, QStringLiteral("Device")) ? dialog : nullptr;
}

} // namespace SettingsDialog
