#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The functions of the desktop's own shell that system-function keys run, through what the
// running desktop publishes for them:
// - GNOME Shell: its session-bus interface org.gnome.Shell, its settings (through the gsettings
//   tool) and, for what it keeps behind a keyboard shortcut only, that shortcut as the user has
//   set it, pressed on the X server;
// - KDE Plasma: KWin's shortcuts through the global shortcut service, the shell, KRunner and the
//   keyboard layout service on the session bus;
// - any notification server that lets a client hold back notifications (Inhibit/UnInhibit).
// Whether the desktop offers a function is asked once per run and kept. Any thread; every call
// waits a bounded time.
namespace KXDesktopFunctions {

enum class Function {
    WindowOverview,      // every window at a glance
    Search,              // the desktop's search, ready for typing
    ApplicationLauncher, // the list of every application
    NotificationList,    // the list of past notifications
    DoNotDisturb,        // notifications held back, or let through again
    NextInputSource,     // the next keyboard layout or input method
    ShowDesktop          // every window out of the way, or back
};

// Whether the running desktop offers the function; asked on first use and kept for the run.
bool offers(Function function);
// Runs the function; false when the desktop does not offer it (silently) or did not take it
// (with one log line saying why).
bool run(Function function);

// The key symbols of a keyboard shortcut written the way GNOME's settings write them
// ("<Super>space", "<Primary><Alt>t"): the modifiers in order, then the key; empty when it
// names no key.
QList<quint32> shortcutKeysyms(const QString &shortcut);

// Test seam: forgets what was learnt about the desktop (and any hold on notifications), so the
// next question asks the desktop again.
void forgetDesktopForTesting();

} // namespace KXDesktopFunctions
