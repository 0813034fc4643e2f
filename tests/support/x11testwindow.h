#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

// Plain X11 windows and the root window's properties, through a connection of the test's own
// (not Qt's): a window made the active one as a window manager would, the top-level windows a
// process shows, and the close request a window manager sends. Without a display every call
// does nothing and the lists are empty.
namespace X11TestWindow {

bool displayAvailable();
// A window with the class hint and process id; 0 on failure.
unsigned long create(const char *instance, const char *windowClass, long processId);
// Sets the root window's _NET_ACTIVE_WINDOW (to any id, a destroyed one included).
void makeActive(unsigned long window);
void destroy(unsigned long window);

// A top-level window on screen: its id, its title and whether it says it is a dialog
// (_NET_WM_WINDOW_TYPE_DIALOG: message boxes and dialogs, not main windows).
struct Shown
{
    unsigned long window = 0;
    QString title;
    bool dialog = false;
};
// The mapped top-level windows whose _NET_WM_PID is that process, in stacking order (bottom first);
// under a window manager that frames its windows, the program's windows inside their frames.
QList<Shown> shownWindowsOf(long processId);
// Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
void askToClose(unsigned long window);
// Gives the window the keyboard, as a click on it under a window manager does.
void focus(unsigned long window);
// Types on the keyboard, as a person does (XTest), into whatever has the keyboard: the text's
// characters, or one key by its X name ("Tab", "Return", "Escape", "space").
void type(const QString &text);
void press(const char *keyName);

// Where a window lies on the screen; empty when it is gone.
QRect geometry(unsigned long window);
// The same with the frame a window manager put around it (its _NET_FRAME_EXTENTS).
QRect frameGeometry(unsigned long window);
// Asks for another size, as a user who drags the window's edge does.
void resize(unsigned long window, const QSize &size);
// Whether a window manager runs on the display (it names itself on the root window).
bool windowManagerRunning();
// What the screen shows now, as a person sees it; a null image without a display (or on a
// screen whose pixels are not 8-bit red, green and blue).
QImage screen();

// A stand-in window manager on the test's display, for a test that must see what a program
// does before its window is on screen: it maps and places every window as asked, except dialogs
// while it holds them, which wait unmapped (never exposed, never drawn) until it lets them go.
// It serves its display while the test's event loop runs, and ends with the object.
class MapHolder
{
public:
    MapHolder();
    ~MapHolder();
    MapHolder(const MapHolder &) = delete;
    MapHolder &operator=(const MapHolder &) = delete;

    // Manages the display from now on; false when there is none or another manager has it.
    bool start();
    // The titles of the dialogs that asked to be shown and wait.
    QStringList held() const;
    // Shows the dialogs that wait, and those that come later, at once.
    void letGo();

private:
    struct State;
    State *m_state;
};

} // namespace X11TestWindow
