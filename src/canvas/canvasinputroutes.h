#pragma once

#include "devicemodel/inputmodels.h"

#include <QList>
#include <QString>

// The decisions of the device input dispatch, kept apart from widgets and devices: one input
// event of a device (model key, hardware code, value and the settings read for it) and what is
// known of the device's cells give the list of operations the canvas then runs, in order.
//
// Nothing here keeps state: two devices never share anything but the settings they are given.
namespace CanvasInput {

// The handling route of a model.
using InputModels::Route;
using InputModels::routeFor;

// What the dispatch knows of one cell of the device, in the view's order.
struct CellFacts
{
    int location = -1;
    QString controller; // the cell kind, "Keypad" for a key
    QString actionUUID; // the action type the cell runs (a selected sub-action's, if any)
    QString recordUUID; // the action type of the cell's action record, for the log line
    bool hasAction = false;
    int cycleMode = -1;        // the routine multi-action's cycle mode
    bool pluginAction = false; // the action is a plugin's: its key-down only sends a message
};

// One input event with everything read for it at that moment.
struct Event
{
    QString modelKey;
    int code = 0;  // the hardware event code
    int value = 0; // the event value (1 pressed, 0 released, 2, 255, or a strip position)

    bool screenLocked = false;
    bool newerFirmware = false; // the device's newer-firmware flag
    bool bajem90Toggle = false; // profile and page buttons exchanged
    bool stripMode = false;     // the device's strip shows its own items
    int slideSwitchMode = 0;    // 0: swipes change the profile, else the page
    bool touchSlide = true;     // swipes act
    bool touchClick = true;     // taps under the knobs act
    bool hasOsComboBox = false; // the keyboard OS box exists
    bool logWanted = true;      // someone reads the log lines; without, none is built
};

enum class OpKind {
    Log,           // text: the log line
    PressedLook,   // cell; arg 1 shows, 0 clears the pressed look
    SendPixmap,    // cell
    UpdatePixmap,  // cell
    CompletePress, // cell: the whole action, key-down and key-up
    KeyDown,       // cell
    KeyUp,         // cell
    KnobPress,     // cell; arg 1: held (released later by DialUp), 0: released by itself
    KnobTurn,      // cell; arg 1 increasing, 2 decreasing
    DialUp,        // cell
    PreviousProfile,
    DefaultProfile,
    NextProfile,
    PreviousPage, // of the device's view
    NextPage,
    GotoPage,          // arg: page number, from 1
    ChangeMode,        // arg: the mode code, on the device's view (none: nothing)
    RestartScreenOff,  // the device's screen-off countdown; arg 1: only when a view shows it
    CellPreviousPage,  // cell: its previous-page signal
    CellNextPage,      // cell: its next-page signal
    ChangeDisplayMode, // arg: the display mode code, on the device's view
    OsComboIndex,      // arg: index of the keyboard OS box
    SetStripMode,      // arg: 1 on, 0 off
    StripScroll,       // arg: finger position
    StripRecordX,      // arg: finger position, only recorded
    StripItemDown,     // arg: finger position; key-down of the item there
    StripItemUp,       // arg: finger position; key-up of the item there
};

struct Op
{
    OpKind kind = OpKind::Log;
    int cell = -1; // index into the cell list
    int arg = 0;
    QString text;

    bool operator==(const Op &other) const
    {
        return kind == other.kind && cell == other.cell && arg == other.arg && text == other.text;
    }
};

// The device's cells as the dispatch sees them: their places, which are cheap to read, and the
// facts of one cell, which are gathered only for the cells an event touches.
class CellSource
{
public:
    virtual ~CellSource() = default;
    virtual int count() const = 0;
    virtual int location(int index) const = 0;
    virtual CellFacts facts(int index) const = 0;
};

// The operations of one event, in the order they run.
QList<Op> decide(const Event &event, const CellSource &cells);
QList<Op> decide(const Event &event, const QList<CellFacts> &cells);

// The kinds that only mirror what the device itself reports about its own state; they still
// run while the screen is locked, every other operation does not.
bool isDeviceStateMirror(OpKind kind);

// The log line of a key whose cell was found.
QString keyLogLine(int number, const QString &actionUUID, int value);

// The input log lines in English, for a reader of any other language than Chinese; a line it
// does not know stays as it is.
QString englishLogLine(const QString &line);

// Actions whose key-down runs when the key is released.
bool isNavigationAction(const QString &actionUUID, int cycleMode);

// Model sets the routes and the executor share.
bool isBajem90Family(const QString &modelKey);
bool isKvegev534Family(const QString &modelKey);

// Whether the event is a profile or page button of the Bajem90 family, whose meaning the
// exchange setting (Event::bajem90Toggle) changes: only then is the setting read.
bool isBajem90Button(const QString &modelKey, int code, int value);
// Whether the meaning of a touch-strip keypad's event code depends on the strip's own mode or
// the slide switch (Event::stripMode, Event::slideSwitchMode): its mode switch, swipes, taps and
// item events. The settings are read for these codes only.
bool readsStripSettings(int code);

} // namespace CanvasInput
