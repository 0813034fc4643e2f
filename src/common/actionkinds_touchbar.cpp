/*
 * Registers the system function kinds as one table, touchBarKinds. Most entries come from
 * function(), which pairs a kind's name with a TouchBarControl::Function value and sets the traits
 * they share; withShortcut() builds on it for the kinds that have a form of their own. The two
 * knob kinds at the end are built directly from Kind, because they run through a different runner
 * and name no function.
 */
#include "common/actionkinds.h"

// The computer's system functions. Each names the desktop function it runs, so a function this
// desktop has no counterpart for is neither offered nor run. Those with a form carry the
// keyboard shortcut another desktop would take instead.

using namespace ActionKinds;
using F = TouchBarControl::Function;

namespace {

// The name and the function are given separately and nothing here checks that they match, so a new
// entry must pair them with care. A misspelt function fails to compile, since F is the enumeration
// itself, but a misspelt name is just another string.
Kind function(const char *name, F f)
{
    // The runs(f) call is what ties the kind to its desktop function. Form::Header is the common
    // case, and onAnyThread lets a step run the function away from the cell's thread.
    return Kind(name, "touchbar")
        .offeredOn(Offer::All)
        .in(Category::Touchbar)
        .editedBy(Form::Header)
        .runBy(Runner::Executor)
        .onAnyThread()
        .runs(f);
}

Kind withShortcut(const char *name, F f)
{
    // The form is set a second time, after function() has chosen Form::Header, so this relies on
    // the later call taking effect. Everything else, including the runner and the desktop
    // function, stays as function() set it.
    return function(name, f).editedBy(Form::Own);
}

} // namespace

// Seven entries use withShortcut() and sixteen use function(). Volume shows the difference between
// key and knob: a key needs one kind for each direction, touchbar.volumeup with F::VolumeUp and
// touchbar.volumedown with F::VolumeDown, while the single knob kind touchbar.volume covers both
// turns. That is why the knob kinds have no runs() call, and they do not ask for onAnyThread
// either.
KX_REGISTER_ACTION_KINDS(touchBarKinds, {
                                            function("touchbar.dispatchcenter", F::DispatchCenter),
                                            withShortcut("touchbar.focusonsearch", F::FocusOnSearch),
                                            function("touchbar.siri", F::Siri),
                                            withShortcut("touchbar.notificationcenter", F::NotificationCenter),
                                            withShortcut("touchbar.dndmode", F::DoNotDisturbMode),
                                            function("touchbar.screenshot", F::Screenshot),
                                            withShortcut("touchbar.dictation", F::Dictation),
                                            withShortcut("touchbar.inputmethod", F::InputMethod),
                                            function("touchbar.launchpad", F::Launchpad),
                                            withShortcut("touchbar.showdesktop", F::ShowDesktop),
                                            function("touchbar.desktopsaver", F::DesktopSaver),
                                            withShortcut("touchbar.screenlock", F::ScreenLock),
                                            function("touchbar.sleep", F::Sleep),
                                            function("touchbar.increasescreenbrightness", F::IncreaseScreenBrightness),
                                            function("touchbar.decreasescreenbrightness", F::DecreaseScreenBrightness),
                                            function("touchbar.previoustrack", F::PreviousTrack),
                                            function("touchbar.fastrewind", F::FastRewind),
                                            function("touchbar.playpause", F::PlayPause),
                                            function("touchbar.fastforward", F::FastForward),
                                            function("touchbar.nexttrack", F::NextTrack),
                                            function("touchbar.volumeup", F::VolumeUp),
                                            function("touchbar.volumedown", F::VolumeDown),
                                            function("touchbar.mute", F::Mute),
                                            // Knob kinds: the turns adjust the volume or the screen's brightness.
                                            Kind("touchbar.volume", "touchbar")
                                                .offeredOn(Offer::All)
                                                .in(Category::Touchbar)
                                                .editedBy(Form::Header)
                                                .runBy(Runner::Knob),
                                            Kind("touchbar.screen.brightness", "touchbar")
                                                .offeredOn(Offer::All)
                                                .in(Category::Touchbar)
                                                .editedBy(Form::Header)
                                                .runBy(Runner::Knob),
                                        })
