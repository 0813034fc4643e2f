#include "app/kexora.h"

// Device enumeration, connection and disconnection. The four operations are called by the
// first show, the screen-lock, sleep and hot-plug handlers; what they do with the devices comes
// with the device connection work (enumeration filter, supported models, hand-over to the
// canvas, screen-off at lock, closing at sleep), under the connection and enumeration mutexes.

void Kexora::connectToDevices()
{
    // Nothing is connected while the screen is locked: the unlock enumerates again.
    if (isScreenLock())
        return;
    // Enumeration with KXDevice::getAllConnectedDevices and connectToDevice for each supported
    // device goes here.
}

void Kexora::connectToDevice(int vid, int pid, const QString &serialNumber)
{
    Q_UNUSED(vid);
    Q_UNUSED(pid);
    Q_UNUSED(serialNumber);
    if (isScreenLock())
        return;
    // Connecting one device (the sales-region rule, the lamp controller, the hand-over to the
    // canvas) goes here.
}

void Kexora::disconnectFromDevices(bool lockScreen)
{
    Q_UNUSED(lockScreen);
    // With lockScreen the devices' screens are turned off and the connections stay open; without
    // it (and while the computer sleeps) every connection is closed. Goes here with the canvas.
}

void Kexora::disconnectFromDevice(int vid, int pid, const QString &serialNumber)
{
    Q_UNUSED(vid);
    Q_UNUSED(pid);
    Q_UNUSED(serialNumber);
    // Disconnecting one unplugged device goes here with the canvas.
}
