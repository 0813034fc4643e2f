#pragma once

class KXDeviceDisplayWidget;
class KXDeviceBackGroundDisplayWidget;
class QMenu;
class QWidget;
struct InteractivePluginActionBackgroundData;

// The menu of a device view's background area: the background library, a local file, a free
// screenshot or recording, resetting the background and, on the one-screen models, the
// time-gradient switch. Each choice ends in the screen background editor, which stores and
// applies what the user placed.
namespace BackgroundAreaMenu {

// The menu for a view (without running it); the caller owns it.
QMenu *build(KXDeviceDisplayWidget *view);
// Builds and runs the menu at the mouse position.
void showMenu(KXDeviceBackGroundDisplayWidget *area);

void onSelectBackgroundLib(KXDeviceDisplayWidget *view);
void ShowCapImage(KXDeviceDisplayWidget *view);
void ShowCapShotScreen(KXDeviceDisplayWidget *view);
void ShowReCordVedio(KXDeviceDisplayWidget *view);
// The reset: stored pictures and videos of every area, the cells' and strip's pictures, the
// plugin's picture in the area; the device's background is cleared shortly after.
void ClearCapImage(KXDeviceDisplayWidget *view);
// An interactive background from a plugin goes onto the view's hidden cell and starts there.
void placeInteractiveBackground(KXDeviceDisplayWidget *view, const InteractivePluginActionBackgroundData &record);

} // namespace BackgroundAreaMenu
