#pragma once

#include <QString>

class KXDeviceDisplayWidget;

// What the canvas asks of the main window and of the panels the window holds (profile panel,
// backgrounds). Provided once (KXServices) by the window's side; once the window is gone it
// leaves those steps out and takes the screen as unlocked.
class CanvasWindowServices
{
public:
    virtual ~CanvasWindowServices() = default;

    // Whether the user's screen is locked: device input runs nothing then.
    virtual bool isScreenLock() const = 0;
    // Installs the edition's default profiles for a device without profiles.
    virtual void importDefaultProfiles(const QString &modelKey, const QString &serialNumber) = 0;
    // The profile panel's current entry: its position in the panel's list (-1: none), and
    // re-selecting it as a click would.
    virtual int currentProfileEntryPosition() = 0;
    virtual void clickCurrentProfileEntry() = 0;
    // Shows and sends a view's stored static background, and starts its stored video.
    virtual void upDateBackGroundUI(KXDeviceDisplayWidget *view) = 0;
    virtual void upDateBackGroundVedio(KXDeviceDisplayWidget *view) = 0;
    // The view restarts its stored background video after a plugin's background stopped.
    virtual void restartBackgroundVideo(KXDeviceDisplayWidget *view) = 0;
};
