#pragma once

#include "kxlibrary/profileinformation.h"

#include <QList>
#include <QPair>
#include <QString>

// What the profile switch form needs of the window: the devices connected now (model key and
// serial number, in the window's order) and the profile panel's list of the current device.
// Provided once (KXServices) by the window's side.
class ProfileSwitchWindow
{
public:
    virtual ~ProfileSwitchWindow() = default;
    virtual QList<QPair<QString, QString>> connectedDevices() const = 0;
    virtual QList<ProfileInformation> profilePanelList() const = 0;
};
