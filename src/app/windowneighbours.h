#pragma once

#include <QString>

class KXDevice;

// Work the window starts but that belongs to its neighbours. Each is provided once (KXServices)
// by its owner: the start provides the firmware check and the default profiles, the window its
// settings dialog's calibration and the key cells' clipboard. Tests provide stand-ins.

// The silent firmware check of a newly connected keypad; it offers an update when there is one.
class BackgroundFirmwareCheck
{
public:
    virtual ~BackgroundFirmwareCheck() = default;
    virtual void check(const QString &modelKey, const QString &firmwareVersion) = 0;
};

// The magnetic calibration command to a keypad.
class DeviceCalibration
{
public:
    virtual ~DeviceCalibration() = default;
    virtual void calibrate(KXDevice *device) = 0;
};

// The edition's and the models' default profiles.
class DefaultProfileProvisioning
{
public:
    virtual ~DefaultProfileProvisioning() = default;
    // The first-start install of the edition's default profiles, once per start after the stored
    // profiles are read.
    virtual void installFirstStartProfiles() = 0;
    // A model's default profiles for a keypad; `force` installs them even when they were
    // installed before. Without a model it acts only while a reset of the current keypad's data
    // is pending.
    virtual void installModelProfiles(const QString &modelKey, const QString &serialNumber, bool force) = 0;
};

// The clipboard of copied key cells.
class CellClipboard
{
public:
    virtual ~CellClipboard() = default;
    virtual void clear() = 0;
};
