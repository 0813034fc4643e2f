#pragma once

// Hiding and showing the whole application, as the desktop's "hide application" does: every
// window of the application goes away together and comes back together. Main thread only.
namespace KXApplicationVisibility {

// Hides every visible top-level window and remembers them. The tray icon is no window of the
// application's own: it stays, as the way back.
void hide();
// Shows again the windows that hide() took away (those that still exist).
void unhide();
// Between hide() and unhide().
bool isHidden();

} // namespace KXApplicationVisibility
