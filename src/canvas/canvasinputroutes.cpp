/*
 * Translates one hardware event into an ordered list of operations on the canvas cells, without
 * carrying any of them out. decide picks a route from the model key, and a Decider for that single
 * event appends the operations in the order they are to be handed on. Cells are named by their
 * index in the CellSource, with -1 for no cell, and their facts are fetched on demand and cached.
 * On a locked screen the finished list is cut down to what mirrors the device's own state. The log
 * texts are written in Chinese, and englishLogLine translates them by matching their exact
 * wording.
 */
#include "canvas/canvasinputroutes.h"

#include "common/actionkindnames.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/inputmodels.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_keylayout.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <map>

#include <utility>

namespace CanvasInput {

namespace {

using InputModels::Knob;

using ActionKinds::kTrigger;
// The controller value that marks a cell as a key; keyMapPress treats cells with another value as
// knobs or the like and gives them whole presses.
const QString kKeypad = QStringLiteral("Keypad");

enum class KnobCode { None, Press, Decrease, Increase };

// Press is tested first, then decrease, then increase, so a code listed twice in one knob counts
// as the earlier of these.
KnobCode knobCode(const Knob &knob, int code)
{
    if (code == knob.pressCode)
        return KnobCode::Press;
    if (code == knob.decreaseCode)
        return KnobCode::Decrease;
    if (code == knob.increaseCode)
        return KnobCode::Increase;
    return KnobCode::None;
}

// The first knob in list order that knows the code wins. The returned pointer aims into the given
// list and is valid only as long as that list lives; without a match it is null and the kind is
// None.
const Knob *findKnob(const QList<Knob> &knobs, int code, KnobCode *what)
{
    for (const Knob &knob : knobs) {
        const KnobCode found = knobCode(knob, code);
        if (found != KnobCode::None) {
            *what = found;
            return &knob;
        }
    }
    *what = KnobCode::None;
    return nullptr;
}

// Builds the operations of one event.
class Decider
{
public:
    Decider(const Event &event, const CellSource &source)
        : e(event)
        , source(source)
    {
    }

    QList<Op> ops;

    // Returns a list index, not a location. If two cells share a location, the lower index wins.
    int byLocation(int location) const
    {
        const int count = source.count();
        for (int i = 0; i < count; ++i) {
            if (source.location(i) == location)
                return i;
        }
        return -1;
    }
    int byGrid(int column, int row) const
    {
        // A negative location means the model has no such grid place, so it is not searched for
        // among the cells.
        const int location = Utilities::getLocationByCoordinates(e.modelKey, column, row);
        return location < 0 ? -1 : byLocation(location);
    }
    // The n-th cell of the list, counted from 1.
    int byPosition(int n) const { return n >= 1 && n <= source.count() ? n - 1 : -1; }
    int knobCell(const Knob &knob) const
    {
        // A knob is described either by a location or by its column and row; location 0 is a valid
        // one, and only negative values fall back to the grid.
        return knob.location >= 0 ? byLocation(knob.location) : byGrid(knob.column, knob.row);
    }

    void add(OpKind kind, int cell = -1, int arg = 0) { ops.append(Op{kind, cell, arg, QString()}); }
    void log(const QString &text)
    {
        if (e.logWanted)
            ops.append(Op{OpKind::Log, -1, 0, text});
    }
    void keyLog(int number, int cell)
    {
        // Tested before the line is built, so that a cell's facts are not gathered just for a log
        // nobody wants.
        if (e.logWanted)
            log(keyLogLine(number, fact(cell).recordUUID, e.value));
    }

    bool navigation(int cell) const
    {
        const CellFacts &facts = fact(cell);
        return isNavigationAction(facts.actionUUID, facts.cycleMode);
    }

    // The facts of one cell, gathered the first time a decision asks for them.
    const CellFacts &fact(int cell) const
    {
        // The map keeps its entries in place, so a reference handed out earlier stays valid when
        // the facts of another cell are added.
        auto found = gathered.find(cell);
        if (found == gathered.end())
            found = gathered.emplace(cell, source.facts(cell)).first;
        return found->second;
    }

    void completePress(int cell) { add(OpKind::CompletePress, cell); }

    // Press shows the look and runs the key-down (navigation actions wait for the release);
    // release clears the look and runs the key-up (or the navigation's key-down); any other
    // value is a whole press. Order A sends the image after the key-down, order B before it.
    // A plugin's key-down changes nothing the pressed picture shows, so its plugin is told
    // before that picture is drawn.
    void pressAndRelease(int cell, bool orderA)
    {
        // For an ordinary key, order A gives PressedLook, KeyDown, SendPixmap and order B gives
        // PressedLook, SendPixmap, KeyDown. A navigation key gives only PressedLook and SendPixmap
        // here, in either order.
        if (e.value == 1) {
            orderA = orderA || fact(cell).pluginAction;
            add(OpKind::PressedLook, cell, 1);
            if (!orderA)
                add(OpKind::SendPixmap, cell);
            if (!navigation(cell))
                add(OpKind::KeyDown, cell);
            if (orderA)
                add(OpKind::SendPixmap, cell);
        } else if (e.value == 0) {
            // The order argument plays no part in a release: the cleared look is sent before the
            // action runs. A navigation key gets its KeyDown here and no KeyUp at all.
            add(OpKind::PressedLook, cell, 0);
            add(OpKind::SendPixmap, cell);
            add(navigation(cell) ? OpKind::KeyDown : OpKind::KeyUp, cell);
        } else {
            completePress(cell);
        }
    }

    void heldKnobPress(int cell)
    {
        if (cell < 0)
            return;
        // Argument 1 marks a press that is still held and is ended later by DialUp. Values other
        // than 1 and 0 add nothing.
        if (e.value == 1)
            add(OpKind::KnobPress, cell, 1);
        else if (e.value == 0)
            add(OpKind::DialUp, cell);
    }
    void completeKnobPress(int cell)
    {
        // Argument 0 marks a press that is complete in itself, so no DialUp follows it.
        if (cell >= 0)
            add(OpKind::KnobPress, cell, 0);
    }
    void knobTurn(int cell, KnobCode what)
    {
        // The argument is 1 for an increase and 2 for a decrease.
        if (cell >= 0)
            add(OpKind::KnobTurn, cell, what == KnobCode::Increase ? 1 : 2);
    }
    // A knob event in the usual form: the log text first, then the press (complete or held)
    // or the turn.
    void knobEvent(const Knob &knob, KnobCode what, bool held)
    {
        // The cell may be -1 when no cell sits at the knob's place; the event is still logged, and
        // the helpers then add no operation.
        const int cell = knobCell(knob);
        if (what == KnobCode::Press) {
            QString text = QString::fromUtf16(knob.pressLog);
            // Only some press texts have a place for the direction, and QString::arg warns when
            // there is none to fill. Any value other than 1 is written as "up".
            if (text.contains(QLatin1String("%1")))
                text = text.arg(e.value == 1 ? QStringLiteral("down") : QStringLiteral("up"));
            log(text);
            if (held)
                heldKnobPress(cell);
            else
                completeKnobPress(cell);
            return;
        }
        log(QString::fromUtf16(what == KnobCode::Increase ? knob.increaseLog : knob.decreaseLog));
        knobTurn(cell, what);
    }

    // Key-map lookup: the cell of the key a hardware code stands for, with its log line.
    int keyMapLookup()
    {
        // Two steps are needed: the hardware code becomes a software location, and the location
        // becomes an index in the cell list. The log line shows the location, not the code.
        const int location = Utilities::mapToSoftwareLocation(e.modelKey, e.code);
        const int cell = byLocation(location);
        if (cell >= 0)
            keyLog(location, cell);
        return cell;
    }

    // The event of a knob of the list whose code it is, in the usual form; false when the code is
    // no knob's.
    bool knobRoute(const QList<Knob> &knobs, bool held)
    {
        KnobCode what;
        const Knob *knob = findKnob(knobs, e.code, &what);
        if (knob)
            knobEvent(*knob, what, held);
        // True even when the knob has no cell, so the caller stops there and does not go on to
        // look the code up as a key.
        return knob != nullptr;
    }

    // A whole press of the cell with its log line under the reported number; false without a cell.
    bool wholePress(int number, int cell)
    {
        if (cell < 0)
            return false;
        keyLog(number, cell);
        completePress(cell);
        return true;
    }

    // The key the key map finds: a key presses and releases, any other cell takes the whole press.
    void keyMapPress()
    {
        const int cell = keyMapLookup();
        if (cell < 0)
            return;
        // A cell that is not a key takes a whole press from each event that gets here, whatever
        // its value.
        if (fact(cell).controller != kKeypad)
            completePress(cell);
        else
            pressAndRelease(cell, false);
    }

    // The picture of a cell whose press changed it, drawn again and sent.
    void redraw(int cell)
    {
        // The picture must be drawn before it is sent, or the device would get the old one.
        add(OpKind::UpdatePixmap, cell);
        add(OpKind::SendPixmap, cell);
    }

    void profileCommand(int which) // 0 previous, 1 default, 2 next
    {
        // The index is not checked, so callers must pass 0, 1 or 2.
        static const OpKind kinds[] = {OpKind::PreviousProfile, OpKind::DefaultProfile, OpKind::NextProfile};
        add(kinds[which]);
    }

    void keyMapRoute();
    void feflev961Route();
    void oneShotLocationRoute();
    void oneShotKrezek7Route();
    void krezek7Route();
    void stripRoute(bool heldKnobs);
    void drijom52Route();
    void vubril233Route();
    void vralo88Route();
    void nuvram142Route();
    void mequal71Route();
    void tonfov62Route();

private:
    int krezek7Cell() const
    {
        // Three codes each share the locations 7, 8 and 9: 53, 80 and 81 all find location 7. Any
        // other code is taken as a location itself, so code 4 looks for location 4.
        switch (e.code) {
        case 53:
        case 80:
        case 81: return byLocation(7);
        case 51:
        case 144:
        case 145: return byLocation(8);
        case 52:
        case 96:
        case 97: return byLocation(9);
        default: return byLocation(e.code);
        }
    }

    // Both are references, so the event and the source must outlive the Decider; decide keeps it
    // within a single call.
    const Event &e;
    const CellSource &source;
    mutable std::map<int, CellFacts> gathered;
};

void Decider::keyMapRoute()
{
    if (isBajem90Button(e.modelKey, e.code, e.value)) {
        // The toggle swaps the two groups of three: code 33 gives (3 % 6) + 33 = 36, the previous
        // page, and code 36 gives (6 % 6) + 33 = 33, the previous profile. Codes above 38 wrap
        // into the same six commands with the toggle on and do nothing in this switch with it off.
        const int command = e.bajem90Toggle ? ((e.code - 30) % 6) + 33 : e.code;
        switch (command) {
        case 33: add(OpKind::PreviousProfile); break;
        case 34: add(OpKind::DefaultProfile); break;
        case 35: add(OpKind::NextProfile); break;
        case 36: add(OpKind::PreviousPage); break;
        case 37: add(OpKind::GotoPage, -1, 1); break;
        case 38: add(OpKind::NextPage); break;
        default: break;
        }
    }

    // A profile or page command does not end the route. If the same code also maps to a cell, that
    // cell's operations follow.
    const int location = Utilities::mapToSoftwareLocation(e.modelKey, e.code);
    const int cell = byLocation(location);
    if (cell < 0)
        return;
    keyLog(location, cell);

    // These models take a whole press from each event, so the value is not looked at.
    if (InputModels::isSingleEventModel(e.modelKey)) {
        completePress(cell);
        return;
    }

    if (isKvegev534Family(e.modelKey) && location >= 16 && location <= 18) {
        // The three extra keys double as profile buttons while they hold no action.
        const int k = location - 15;
        // The target is found by its position in the list, while the cell above was found by
        // location. Location 16 gives k = 1, position 16 and thus index 15.
        const int target = byPosition(15 + k);
        if (e.value == 1) {
            if (fact(cell).hasAction) {
                log(QStringLiteral("功能键%1按下").arg(k));
                if (target >= 0)
                    add(OpKind::KeyDown, target);
            } else {
                // Locations 16, 17 and 18 stand for the previous, default and next profile here.
                profileCommand(k - 1);
            }
        } else if (e.value == 0) {
            log(QStringLiteral("功能键%1松开").arg(k));
            if (target >= 0)
                add(OpKind::KeyUp, target);
        }
        return;
    }

    pressAndRelease(cell, true);
}

void Decider::feflev961Route()
{
    // Knob codes are tried first and with a held press, so their release arrives as a DialUp.
    if (knobRoute(InputModels::feflev961Knobs(), true))
        return;
    const int cell = keyMapLookup();
    if (cell >= 0)
        pressAndRelease(cell, true);
}

void Decider::oneShotLocationRoute()
{
    const int cell = byLocation(e.code);
    // The test on the action runs only after wholePress has found a cell, so the facts are not
    // asked for index -1. Only the trigger action has its picture drawn again.
    if (wholePress(e.code, cell) && fact(cell).actionUUID == kTrigger)
        redraw(cell);
}

void Decider::oneShotKrezek7Route()
{
    const int cell = krezek7Cell();

    if (e.code == 37 || e.code == 48 || e.code == 49) {
        // Code 37 becomes 0, 48 becomes 1 and 49 becomes 2; the same number picks a profile
        // command or a key.
        const int which = e.code == 37 ? 0 : e.code == 48 ? 1 : 2;
        // On the Krezek7 models these codes are keys; elsewhere they switch profiles.
        if (ModelGroups::isKrezek7Family(e.modelKey)) {
            // The code is logged in hexadecimal, so 48 appears as 0x30. Its key is at position 7 +
            // 1 = 8, which is index 7.
            log(QStringLiteral("0x%1按键被触发").arg(e.code, 0, 16));
            const int button = byPosition(7 + which);
            if (button >= 0)
                completePress(button);
        } else {
            profileCommand(which);
        }
        return;
    }

    // Knob presses are complete ones here, since this route has no separate release to end a held
    // press.
    if (!knobRoute(InputModels::krezek7Knobs(), false))
        wholePress(e.code, cell);
}

void Decider::krezek7Route()
{
    // The keyboards report their layout: 'W','I' for Windows, 'M','A' for Mac.
    if (e.hasOsComboBox) {
        // Combo index 0 stands for Windows and 1 for Mac. The event is not used up by this; it
        // goes on through the lookups below.
        if (e.code == 87 && e.value == 73)
            add(OpKind::OsComboIndex, -1, 0);
        else if (e.code == 77 && e.value == 65)
            add(OpKind::OsComboIndex, -1, 1);
    }

    const int cell = krezek7Cell();

    if (e.code == 37 || e.code == 48 || e.code == 49) {
        const int which = e.code == 37 ? 0 : e.code == 48 ? 1 : 2;
        const int button = byPosition(7 + which);
        const bool buttonModel = ModelGroups::isKrezek7Family(e.modelKey);
        // Button models get a matching KeyDown and KeyUp. The others switch profiles on the
        // release, and the Yiflan8Pro models additionally get a whole knob press when the key goes
        // down.
        if (e.value == 1) {
            if (buttonModel) {
                log(QStringLiteral("0x%1按键按下").arg(e.code, 0, 16));
                if (button >= 0)
                    add(OpKind::KeyDown, button);
            } else if (ModelGroups::isYiflan8ProFamily(e.modelKey)) {
                completeKnobPress(button);
            }
        } else if (e.value == 0) {
            if (buttonModel) {
                log(QStringLiteral("0x%1按键松开").arg(e.code, 0, 16));
                if (button >= 0)
                    add(OpKind::KeyUp, button);
            } else {
                profileCommand(which);
            }
        }
        return;
    }

    KnobCode what;
    if (const Knob *knob = findKnob(InputModels::krezek7Knobs(), e.code, &what)) {
        // Turns need no press or release handling, so they take the common path, which ignores the
        // held argument for them.
        if (what != KnobCode::Press) {
            knobEvent(*knob, what, false);
            return;
        }
        // The knob's look follows the finger; its press runs at once and no image is sent.
        if (e.value != 0 && e.value != 1)
            return;
        log(QString::fromUtf16(knob->pressLog));
        if (cell < 0)
            return;
        // Pressing gives PressedLook 1 and a complete KnobPress; releasing only clears the look,
        // so the action does not run twice.
        if (e.value == 1) {
            add(OpKind::PressedLook, cell, 1);
            completeKnobPress(cell);
        } else {
            add(OpKind::PressedLook, cell, 0);
        }
        return;
    }

    if (cell < 0)
        return;
    keyLog(e.code, cell);
    // For whole-press models each event runs the complete action, whatever its value; the others
    // follow press and release in order B.
    if (InputModels::isWholePressKeyModel(e.modelKey))
        completePress(cell);
    else
        pressAndRelease(cell, false);
}

void Decider::stripRoute(bool heldKnobs)
{
    // Both codes flip the mode the event reports as current: with strip mode off the operation
    // carries 1, with it on 0. They are handled first so that they work in either mode.
    if (e.code == 177 || e.code == 178) {
        add(OpKind::SetStripMode, -1, e.stripMode ? 0 : 1);
        return;
    }

    const bool tap = e.code >= 64 && e.code <= 67;
    const bool swipe = e.code == 56 || e.code == 57;

    // While strip mode is on, swipes, taps and code 120 are dropped, and the scroll and item codes
    // pass their value on. Codes that are not listed, such as those of knobs and keys, continue
    // below.
    if (e.stripMode) {
        switch (e.code) {
        case 56:
        case 57:
        case 64:
        case 65:
        case 66:
        case 67:
        case 120: return;
        case 121: add(OpKind::StripScroll, -1, e.value); return;
        case 151: add(OpKind::StripRecordX, -1, e.value); return;
        case 152: add(OpKind::StripItemDown, -1, e.value); return;
        case 153: add(OpKind::StripItemUp, -1, e.value); return;
        default: break;
        }
    }

    if (knobRoute(InputModels::stripKnobs(), heldKnobs))
        return;
    if (swipe) {
        // With sliding turned off the swipe is still consumed, so it does not reach the key map at
        // the end.
        if (!e.touchSlide || e.stripMode)
            return;
        const bool left = e.code == 56;
        log(left ? QStringLiteral("触摸屏左划") : QStringLiteral("触摸屏右划"));
        // A slide mode of 0 switches profiles; any other value turns pages.
        if (e.slideSwitchMode != 0)
            add(left ? OpKind::PreviousPage : OpKind::NextPage);
        else
            add(left ? OpKind::PreviousProfile : OpKind::NextProfile);
        return;
    }
    if (tap) {
        if (!e.touchClick)
            return;
        // Code 64 gives column 0 and is logged as knob 1, and code 67 gives column 3. The strip's
        // knob list therefore needs at least four entries, as at() does not accept an index past
        // the end.
        const int column = e.code - 64;
        log(QStringLiteral("%1旋钮对应触摸屏按下").arg(column + 1));
        // A tap is a complete press even on the route whose real knobs are held.
        completeKnobPress(knobCell(InputModels::stripKnobs().at(column)));
        return;
    }

    keyMapPress();
}

void Decider::drijom52Route()
{
    if (!knobRoute(InputModels::drijom52Knobs(), false))
        keyMapPress();
}

void Decider::vubril233Route()
{
    // The reported code is used directly as the location, with no key map in between, and each
    // event counts as a whole press.
    wholePress(e.code, byLocation(e.code));
}

void Decider::vralo88Route()
{
    if (knobRoute(InputModels::vralo88Knobs(), false))
        return;
    const int cell = keyMapLookup();
    if (cell < 0)
        return;
    // Cells at locations 20 to 26 take a whole press from each event; the rest follow press and
    // release in order B.
    const int location = fact(cell).location;
    if (location >= 20 && location <= 26)
        completePress(cell);
    else
        pressAndRelease(cell, false);
}

void Decider::nuvram142Route()
{
    // Codes outside 1 to 15 are ignored without a log line.
    if (e.code >= 1 && e.code <= 15)
        wholePress(e.code, byLocation(e.code));
}

void Decider::mequal71Route()
{
    // A value of 255 marks a report of the display mode, with the mode in the code. It must be
    // caught first, or the code would be looked up as a key.
    if (e.value == 255) {
        add(OpKind::ChangeDisplayMode, -1, e.code);
        return;
    }

    // Two numberings meet here: code 30 and code 16 both lead to location 16, and 31 and 17 to
    // location 17. The three knob codes share location 18, and any other code keeps -1 and finds
    // no cell.
    int location = -1;
    if (e.code == 30)
        location = 16;
    else if (e.code == 31)
        location = 17;
    else if (e.code >= 1 && e.code <= 17)
        location = e.code;
    else if (e.code == 35 || e.code == 50 || e.code == 51)
        location = 18;
    const int cell = location < 0 ? -1 : byLocation(location);

    if (e.code == 35) {
        // The knob's press action runs when it is released.
        if (e.value != 0 && e.value != 1 && e.value != 2)
            return;
        log(QStringLiteral("旋钮按下"));
        if (cell < 0)
            return;
        // Value 1 shows the pressed look, while 0 and 2 both clear it. A 1 followed by a 0 gives
        // PressedLook 1, SendPixmap, then PressedLook 0, SendPixmap and the knob press.
        add(OpKind::PressedLook, cell, e.value == 1 ? 1 : 0);
        add(OpKind::SendPixmap, cell);
        if (e.value == 0)
            completeKnobPress(cell);
        return;
    }
    if (e.code == 50 || e.code == 51) {
        // A turn is logged even when location 18 has no cell; knobTurn then adds nothing.
        log(e.code == 50 ? QStringLiteral("旋钮减") : QStringLiteral("旋钮加"));
        knobTurn(cell, e.code == 50 ? KnobCode::Decrease : KnobCode::Increase);
        return;
    }
    if (cell < 0)
        return;
    keyLog(location, cell);
    pressAndRelease(cell, false);
}

void Decider::tonfov62Route()
{
    const QString &model = e.modelKey;
    const bool fw = e.newerFirmware;
    const bool controller = ModelGroups::isTonfov62Controller(model);
    // The controllers and "FovkerLikye12" follow their firmware flag; the screen models need the
    // newer firmware to act at all.
    const bool flagged = ModelGroups::isVipel107Model(model) && !ModelGroups::isVipel107ScreenModel(model);

    // The firmware flag decides only for the flagged models; models in the always-older group take
    // this branch whatever the flag says.
    const bool older = (flagged && !fw) || ModelGroups::isAlwaysOlderFirmwareModel(model);
    if (older) {
        if (e.code >= 1 && e.code <= 12) {
            // The codes count cells from 1, so code 1 is index 0. Every event runs the whole
            // press, and the picture is drawn again afterwards to show its result.
            const int cell = byPosition(e.code);
            if (wholePress(e.code, cell))
                redraw(cell);
        } else if (e.code >= 49 && e.code <= 51) {
            add(OpKind::ChangeMode, -1, e.code);
        }
        return;
    }

    const bool screenKeyboard = DeviceFamilies::isKepov373(model);
    const bool newer = fw && ModelGroups::isVipel107Model(model);
    // Models outside these two groups add no operation on this route.
    if (!screenKeyboard && !newer)
        return;

    if (e.code >= 1 && e.code <= 12) {
        // The action runs when the key is released.
        const int cell = byPosition(e.code);
        if (cell < 0)
            return;
        // Logged before the action is looked at, so a key without one leaves a log line and
        // nothing else.
        keyLog(e.code, cell);
        if (!fact(cell).hasAction)
            return;
        // Value 1 shows the pressed look and 2 clears it without running anything. Value 0 clears
        // the look, runs the action and only then draws and sends the picture, so that the picture
        // shows what the action changed.
        if (e.value == 1) {
            add(OpKind::PressedLook, cell, 1);
            add(OpKind::SendPixmap, cell);
        } else if (e.value == 2) {
            add(OpKind::PressedLook, cell, 0);
            add(OpKind::SendPixmap, cell);
        } else if (e.value == 0) {
            add(OpKind::PressedLook, cell, 0);
            completePress(cell);
            redraw(cell);
        }
        return;
    }

    if (screenKeyboard || (controller && fw)) {
        switch (e.code) {
        case 49:
        case 50:
            add(OpKind::ChangeMode, -1, e.code);
            add(OpKind::RestartScreenOff, -1, 1);
            break;
        case 51:
            // The page operations are addressed to the first cell, so an empty list leaves only
            // the screen-off restart. It carries 0 here, but 1 after a mode change.
            add(OpKind::RestartScreenOff, -1, 0);
            if (source.count() > 0)
                add(OpKind::CellPreviousPage, 0);
            break;
        case 52:
            add(OpKind::RestartScreenOff, -1, 0);
            if (source.count() > 0)
                add(OpKind::CellNextPage, 0);
            break;
        default: break;
        }
        return;
    }

    // Only models on the newer firmware that are neither screen keyboards nor controllers get this
    // far; for them code 51 is a mode too, not a page turn.
    if (fw && e.code >= 49 && e.code <= 51) {
        add(OpKind::ChangeMode, -1, e.code);
        add(OpKind::RestartScreenOff, -1, 1);
    }
}

} // namespace

bool isBajem90Family(const QString &modelKey)
{
    return InputModels::isBajem90ButtonModel(modelKey);
}

bool isBajem90Button(const QString &modelKey, int code, int value)
{
    // Value 0 is excluded so that letting go of a button does not repeat its command. There is no
    // upper limit on the code; keyMapRoute sorts out the higher ones.
    return code >= 33 && value != 0 && isBajem90Family(modelKey);
}

bool readsStripSettings(int code)
{
    // Names the codes whose outcome in stripRoute depends on strip mode or the touch settings. A
    // code that gains such a dependency there must be added here too.
    const bool swipeOrTap = code == 56 || code == 57 || (code >= 64 && code <= 67);
    const bool stripItem = code == 120 || code == 121 || (code >= 151 && code <= 153);
    return swipeOrTap || stripItem || code == 177 || code == 178;
}

bool isKvegev534Family(const QString &modelKey)
{
    return ModelGroups::isKvegev534Family(modelKey);
}

bool isDeviceStateMirror(OpKind kind)
{
    // Decides what survives a locked screen in decide, so a kind added here would also take effect
    // while the computer is locked.
    switch (kind) {
    case OpKind::ChangeMode:
    case OpKind::ChangeDisplayMode:
    case OpKind::OsComboIndex: return true;
    default: return false;
    }
}

QString keyLogLine(int number, const QString &actionUUID, int value)
{
    // The value appears twice, in quotes and before the direction: a 1 ends the line with
    // "keyEvent = '1' 1--Down", and any other value ends in "--UP". The first pattern in
    // englishLogLine matches this wording, so the two have to change together.
    const QString text = QStringLiteral("按键%1被触发，UUID是'%2' ， keyEvent = '%3' ") + QString::number(value)
                         + (value == 1 ? QStringLiteral("--Down") : QStringLiteral("--UP"));
    return text.arg(number).arg(actionUUID).arg(value);
}

QString englishLogLine(const QString &line)
{
    struct Phrase
    {
        QRegularExpression pattern;
        QString english;
    };
    // Built once, on the first call, since compiling the patterns for each line would be wasteful.
    // The first pattern that matches is used, and "功能键2按下" becomes "Function key 2 down".
    static const QList<Phrase> phrases = [] {
        const auto p = [](const char *pattern, const char *english) {
            return Phrase{QRegularExpression(QString::fromUtf8(pattern)), QString::fromUtf8(english)};
        };
        return QList<Phrase>{
            p("^按键(\\d+)被触发，UUID是'([^']*)' ， keyEvent = '(-?\\d+)' (.*)$",
              "Key \\1 pressed, action '\\2', keyEvent = '\\3' \\4"),
            p("^功能键(\\d+)按下$", "Function key \\1 down"),
            p("^功能键(\\d+)松开$", "Function key \\1 up"),
            p("^0x([0-9a-fA-F]+)按键被触发$", "Key 0x\\1 pressed"),
            p("^0x([0-9a-fA-F]+)按键按下$", "Key 0x\\1 down"),
            p("^0x([0-9a-fA-F]+)按键松开$", "Key 0x\\1 up"),
            p("^触摸屏左划$", "Touch strip swiped left"),
            p("^触摸屏右划$", "Touch strip swiped right"),
            p("^(\\d+)旋钮对应触摸屏按下$", "Touch strip pressed at knob \\1"),
            p("^(\\S*)旋钮(?:被)?按下$", "Knob \\1 pressed"),
            p("^(\\S*)旋钮逆时针旋转$", "Knob \\1 turned anticlockwise"),
            p("^(\\S*)旋钮顺时针旋转$", "Knob \\1 turned clockwise"),
            p("^(\\S*)旋钮减$", "Knob \\1 turned down"),
            p("^(\\S*)旋钮加$", "Knob \\1 turned up"),
            p("^(\\S*)旋钮 (.*)$", "Knob \\1 \\2"),
        };
    }();
    for (const Phrase &phrase : phrases) {
        const QRegularExpressionMatch match = phrase.pattern.match(line);
        if (!match.hasMatch())
            continue;
        QString english = phrase.english;
        // Higher group numbers are filled in first, so the marker for group 1 could not take the
        // front of a two-digit marker.
        for (int i = match.lastCapturedIndex(); i >= 1; --i)
            english.replace(QStringLiteral("\\") + QString::number(i), match.captured(i));
        // A knob without a number of its own ("旋钮按下") reads "Knob pressed".
        return english.simplified();
    }
    // A line that fits no pattern is returned unchanged.
    return line;
}

bool isNavigationAction(const QString &actionUUID, int cycleMode)
{
    static const QSet<QString> onRelease{ActionKinds::kProfileBackToParent,
                                         ActionKinds::kProfileOpenChild,
                                         ActionKinds::kPagePrevious,
                                         ActionKinds::kPageNext,
                                         ActionKinds::kPageGoto,
                                         QString(ActionKinds::kRandom)};
    if (onRelease.contains(actionUUID))
        return true;
    // A routine waits for the release only with cycle mode 0; in other modes it runs on the press
    // like an ordinary key.
    return actionUUID == ActionKinds::kRoutine && cycleMode == 0;
}

namespace {

class ListSource : public CellSource
{
public:
    explicit ListSource(const QList<CellFacts> &cells)
        : cells(cells)
    {
    }
    int count() const override { return int(cells.size()); }
    int location(int index) const override { return cells.at(index).location; }
    CellFacts facts(int index) const override { return cells.at(index); }

private:
    // A reference, not a copy: the list must outlive the source. In decide the source is a
    // temporary that lasts until the inner call has returned its own list of operations.
    const QList<CellFacts> &cells;
};

} // namespace

QList<Op> decide(const Event &event, const QList<CellFacts> &cells)
{
    return decide(event, ListSource(cells));
}

QList<Op> decide(const Event &event, const CellSource &cells)
{
    Decider d(event, cells);
    // There is no default branch, so a route added to the enumeration but not listed here would
    // yield an empty list.
    switch (routeFor(event.modelKey)) {
    case Route::KeyMap: d.keyMapRoute(); break;
    case Route::Feflev961: d.feflev961Route(); break;
    case Route::OneShotLocation: d.oneShotLocationRoute(); break;
    case Route::OneShotKrezek7: d.oneShotKrezek7Route(); break;
    case Route::Krezek7: d.krezek7Route(); break;
    case Route::Zatrek77: d.stripRoute(false); break;
    case Route::TouchStrip: d.stripRoute(true); break;
    case Route::Drijom52: d.drijom52Route(); break;
    case Route::Vubril233: d.vubril233Route(); break;
    case Route::Vralo88: d.vralo88Route(); break;
    case Route::Nuvram142: d.nuvram142Route(); break;
    case Route::Mequal71: d.mequal71Route(); break;
    case Route::Tonfov62: d.tonfov62Route(); break;
    }
    if (!event.screenLocked)
        return d.ops;
    // Nothing the user does on a keypad runs while the computer is locked; only what the
    // device reports about its own state is followed, so the view stays in step.
    QList<Op> kept;
    // The order of the kept operations is unchanged. ChangeMode followed by RestartScreenOff
    // leaves only ChangeMode, and log lines are dropped as well.
    for (const Op &op : std::as_const(d.ops)) {
        if (isDeviceStateMirror(op.kind))
            kept.append(op);
    }
    return kept;
}

} // namespace CanvasInput
