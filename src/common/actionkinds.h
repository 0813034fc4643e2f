#pragma once

#include "common/actionkindnames.h"
#include "kxlibrary/touchbarcontrol.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One entry per built-in action kind: everything the rest of the application needs to know about
// a kind lives here, so that adding a kind means adding one entry (plus its form and its texts).
// The catalogue, the category names, the plugin folder list, the new-key and new-step settings,
// the inspector and the executor all read these entries and keep no lists of their own.
//
// Whether a kind may be a step of a multi-action, and the tabs (controllers) it is placed from,
// are the manifest row's of its plugin folder: records carry them, and every reader reads the
// record.
//
// Entries register themselves from the files beside this one, one file per family of kinds:
//
//     KX_REGISTER_ACTION_KINDS(pageKinds, {
//         ActionKinds::Kind("page.next", "page").offeredOn(ActionKinds::Offer::All) ...
//     })
//
// The run behaviour of the kinds the application carries out itself is attached in the cell
// layer, keyed by the same UUID (BuiltinActionExecutor); model facts stay in devicemodel, which
// turns an entry's Offer into the list of models.
namespace ActionKinds {

// The catalogue category a kind is listed under; None lets the plugin's own texts decide.
enum class Category {
    None,
    Edition,
    Toolbox,
    AudioPlayer,
    Touchbar,
    Multiaction,
    OBSStudio,
    VMix,
    YouTube,
    Network,
    PlainText,
    LED,
    ActionRing
};

// Which models the catalogue offers a kind on (devicemodel/cataloguemodels resolves it). Never:
// the catalogue does not offer it, although profiles may still hold it.
enum class Offer {
    Never,
    All,
    AllButFezud,
    AllButFujum,
    Vmix,
    Obs,
    YouTube,
    SuperHotkey,
    Network,
    PlainText,
    Brightness,
    DevSleep,
    Led,
    QuickControls,
    Browser,
    Krezek7
};

// How the inspector edits a kind: Header shows the header and title only, Own is a native form
// of the inspector (registered with the inspector's form table), Page is the plugin's web page.
enum class Form { Header, Own, Page };

// Who carries a kind out: the application's own executor (key presses, whole presses, steps),
// the knob code of the cell (turns and knob presses), the plugin's code (its process or page), or
// the multi-action runner itself (a step kind such as the delay).
enum class Runner { Executor, Knob, Plugin, MultiAction };

// Where the executor may run a kind: Any thread (input and commands that touch no widget), or
// only the thread of the cell it belongs to.
enum class Thread { Cell, Any };

// Settings of a new key or step; hotkey kinds fill their sets with the empty hotkey entry the
// cell layer defines.
using SettingsBuilder = QJsonObject (*)(const QJsonObject &emptyHotkey);

struct Kind
{
    Kind() = default;
    // `name` and `folder` are short names under the application's own prefix
    // ("page.next" is com.brenwick.kexora.page.next, folder "page" is
    // com.brenwick.kexora.page.kxPlugin); a full name starting with "com." is taken as it is.
    Kind(const char *name, const char *folder);

    QString uuid;
    QString pluginFolder;       // the built-in plugin folder that carries the kind's manifest row
    bool matchesPrefix = false; // the entry also stands for every UUID that starts with uuid + "."
    Offer offer = Offer::Never;
    bool withDefaultProfiles = false; // also offered where shipped default profiles place it
    Category category = Category::None;
    Form form = Form::Page;
    Runner runner = Runner::Plugin;
    Thread thread = Thread::Cell;
    SettingsBuilder defaults = nullptr;                      // settings of a newly placed key; null keeps the record's
    SettingsBuilder stepDefaults = nullptr;                  // settings of a new multi-action step; null: none
    std::optional<TouchBarControl::Function> systemFunction; // the desktop function it runs
    bool listedHere = true; // false: a shortcut of another desktop that this one has no use for
    // The kind holds other actions (its record's "Actions" are steps or items of their own): the
    // record stores them, the inspector edits them with the multi-action form, and plugins hear
    // of them as actions in a multi-action.
    bool holdsActions = false;
    // Of a holder: its "Index" setting names the one step it shows and runs next, so the index
    // follows its steps as they come and go, and a knob shows that step's value.
    bool indexNamesStep = false;
    // The kind presses a key combination the user sets (its "Hotkeys" sets): a step of it in a
    // knob's group shows the knob's hotkey picture.
    bool isHotkey = false;

    // Chained setters, so that an entry reads as one sentence.
    Kind &offeredOn(Offer o)
    {
        offer = o;
        return *this;
    }
    Kind &alsoWithDefaultProfiles()
    {
        withDefaultProfiles = true;
        return *this;
    }
    Kind &in(Category c)
    {
        category = c;
        return *this;
    }
    Kind &editedBy(Form f)
    {
        form = f;
        return *this;
    }
    Kind &runBy(Runner r)
    {
        runner = r;
        return *this;
    }
    Kind &onAnyThread()
    {
        thread = Thread::Any;
        return *this;
    }
    Kind &onCellThread()
    {
        thread = Thread::Cell;
        return *this;
    }
    Kind &startsWith(SettingsBuilder b)
    {
        defaults = b;
        return *this;
    }
    Kind &stepStartsWith(SettingsBuilder b)
    {
        stepDefaults = b;
        return *this;
    }
    Kind &runs(TouchBarControl::Function f)
    {
        systemFunction = f;
        return *this;
    }
    Kind &orAnyBelow()
    {
        matchesPrefix = true;
        return *this;
    }
    Kind &notListedHere()
    {
        listedHere = false;
        return *this;
    }
    Kind &holdsOtherActions()
    {
        holdsActions = true;
        return *this;
    }
    Kind &indexNamesItsStep()
    {
        indexNamesStep = true;
        return *this;
    }
    Kind &pressesAHotkey()
    {
        isHotkey = true;
        return *this;
    }

    // Whether this desktop can carry the kind out (asked of the platform layer each time).
    bool availableHere() const;
};

// The application's prefix of built-in names ("com.brenwick.kexora.").
const QString &builtInPrefix();
// A short built-in name with the prefix; a name starting with "com." unchanged.
QString fullName(const char *shortName);
// A short plugin folder name as its folder ("page" -> "com.brenwick.kexora.page.kxPlugin").
QString folderName(const char *shortName);

bool add(const QList<Kind> &kinds);
// Every entry, in registration order.
const QList<Kind> &all();
// The entry of a UUID: its own, else a prefix entry that stands for it; null when none.
const Kind *find(const QString &uuid);
// The kinds of one built-in plugin folder.
QList<const Kind *> ofFolder(const QString &pluginFolder);
// Every built-in plugin folder the entries name, each once, in registration order.
QStringList pluginFolders();

// Whether the kind's entry holds other actions (routines, toggles, carousels, wheels, triggers,
// the knob's groups). Roads that leave one of them out say so where they ask.
bool holdsOtherActions(const QString &uuid);
// Whether the kind's "Index" setting names the one step it shows (toggles, wheels, the knob's
// groups).
bool indexNamesStep(const QString &uuid);
// Whether the kind presses a key combination the user sets (the hotkey kinds).
bool pressesAHotkey(const QString &uuid);

// Whether the kind is one of ours that this desktop cannot carry out (a system function the
// desktop has no counterpart for): it is then neither offered nor run.
bool isUnavailableHere(const QString &uuid);
// Whether the catalogue may list the kind on this desktop (available and meant for it).
bool isListedHere(const QString &uuid);

// Three copies of the empty hotkey entry: the hotkey sets a new hotkey key or step starts with.
QJsonArray threeHotkeys(const QJsonObject &emptyHotkey);

} // namespace ActionKinds

#define KX_REGISTER_ACTION_KINDS(Name, ...) \
    namespace { \
    const bool kxActionKindsRegistered_##Name = ActionKinds::add(QList<ActionKinds::Kind> __VA_ARGS__); \
    }
