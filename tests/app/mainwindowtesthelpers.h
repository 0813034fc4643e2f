#pragma once

// Virtual keypads of real models for the main window's device tests, and answering the
// window's message boxes while they run their own event loop.

#include "devicemodel/utilities_packet.h"
#include "edition/devicedatasheet.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxvirtualdevice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace MainWindowTest {

struct OpenPad
{
    std::shared_ptr<KXVirtualDevice> pad;
    std::unique_ptr<KXDevice> device;
};

// A device of the model opened on its virtual keypad, as the device view would open it.
inline OpenPad openPad(const QString &modelKey, const QString &serial, bool open = true)
{
    OpenPad result;
    result.pad = KXVirtualDevices::add(modelKey, serial, nullptr, false);
    if (!result.pad)
        return result;
    result.pad->setOpenFails(!open);
    result.device = std::make_unique<KXDevice>();
    result.device->setCurrentDeviceUUID(modelKey);
    const QPair<quint32, quint32> ids = DeviceDatasheet::getDeviceVpidByUUID(modelKey);
    const Utilities::HidUsage hid = Utilities::hidUsageOf(modelKey);
    result.device->openHidDevice(qint32(ids.first), qint32(ids.second), serial, hid.usagePage, hid.usage,
                                 quint8(hid.reportId));
    return result;
}

// The visible top-level widget of that class and object name, or null.
template <typename T>
T *findTopLevel(const QString &objectName)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *found = qobject_cast<T *>(widget);
        if (found && found->isVisible() && found->objectName() == objectName)
            return found;
    }
    return nullptr;
}

// Polls for the named box or dialog and hands it to `act` once (the box may be running its own
// event loop by then). Returns the timer; it stops itself after acting.
template <typename T>
QTimer *answerWhenShown(const QString &objectName, std::function<void(T *)> act, int *seen = nullptr)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, objectName, act, seen] {
        if (T *widget = findTopLevel<T>(objectName)) {
            timer->stop();
            if (seen)
                ++*seen;
            act(widget);
            timer->deleteLater();
        }
    });
    timer->start();
    return timer;
}

// The button of a message box with that text, or null.
inline QAbstractButton *buttonWithText(QMessageBox *box, const QString &text)
{
    for (QAbstractButton *button : box->buttons()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

} // namespace MainWindowTest
