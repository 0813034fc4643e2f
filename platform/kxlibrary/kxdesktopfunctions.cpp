/*
 * Carries out desktop functions by finding, for the desktop that runs now, a road to each function
 * and then taking it. A first question about a function goes through find(), which probes
 * session-bus services, gsettings and KWin's shortcut names; way() keeps the answer, so offers()
 * and run() agree from then on. run() picks the helper for the road, and the road's detail carries
 * a shortcut or shortcut name found earlier. The helpers share one State: the kept answers under
 * one mutex, the notification hold under another. Failures come back as false, mostly with a log
 * line from refused().
 */
#include "kxlibrary/kxdesktopfunctions.h"

#include "kxlibrary/kxx11input.h"
#include "system/kxsystemcommand.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDebug>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QVariantMap>

#include <optional>

namespace KXDesktopFunctions {

namespace {

// The bound applies to one call, not to one function: finding a road may make several calls and
// gsettings runs in a row, so a first question can last several times this long.
constexpr int kCallTimeoutMs = 2000;
constexpr int kToolTimeoutMs = 3000;

const QString kGnomeShell = QStringLiteral("org.gnome.Shell");
const QString kGnomeShellPath = QStringLiteral("/org/gnome/Shell");
const QString kShellKeybindings = QStringLiteral("org.gnome.shell.keybindings");
const QString kWindowKeybindings = QStringLiteral("org.gnome.desktop.wm.keybindings");
const QString kNotificationSettings = QStringLiteral("org.gnome.desktop.notifications");
const QString kInputSources = QStringLiteral("org.gnome.desktop.input-sources");
const QString kGlobalAccel = QStringLiteral("org.kde.kglobalaccel");
const QString kGlobalAccelComponent = QStringLiteral("org.kde.kglobalaccel.Component");
const QString kKWinComponentPath = QStringLiteral("/component/kwin");
const QString kPlasmaShell = QStringLiteral("org.kde.plasmashell");
const QString kKRunner = QStringLiteral("org.kde.krunner");
const QString kKeyboard = QStringLiteral("org.kde.keyboard");
const QString kNotifications = QStringLiteral("org.freedesktop.Notifications");
const QString kNotificationsPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// How a function is reached on this desktop.
enum class Road {
    Unoffered,
    GnomeShell,    // a call or property of org.gnome.Shell (detail: a shortcut to fall back on)
    GnomeShortcut, // the shell's own keyboard shortcut (detail: the shortcut)
    GnomeSetting,  // a GNOME setting flipped through gsettings
    KWinShortcut,  // one of KWin's shortcuts invoked by name (detail: the name)
    PlasmaShell,
    KRunner,
    PlasmaKeyboard,
    NotificationHold // a notification server's Inhibit/UnInhibit
};

// The answer kept for one function. A default Way is Unoffered with an empty detail, which is what
// find() returns when no road fits.
struct Way
{
    Road road = Road::Unoffered;
    QString detail;
};

// What is remembered for the whole process. The two mutexes guard separate things and are not held
// together, so a slow notification call does not hold up offers() or run() for other functions.
struct State
{
    // Guards ways alone and is held just for the lookup or the insert, not during a bus call.
    QMutex mutex;
    // Keyed by the Function value as an int. Unoffered answers are stored too, so a missing
    // function is not probed again.
    QHash<int, Way> ways;
    // Taking and giving back the hold, one at a time.
    QMutex holdMutex;
    // The hold on notifications we took, 0 when none; the server lets it go when we leave.
    uint notificationHold = 0;
};

State &state()
{
    // Built on first use; the language guarantees that threads arriving together still get one
    // State.
    static State s;
    return s;
}

// Sends one method call and blocks until the reply or the timeout. A missing session bus comes
// back as an error message like any other failure, so callers need just answered() to tell success
// from failure.
QDBusMessage call(const QString &service, const QString &path, const QString &interface, const QString &method,
                  const QVariantList &arguments = {})
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
                                         QStringLiteral("no session bus"));
    QDBusMessage message = QDBusMessage::createMethodCall(service, path, interface, method);
    message.setArguments(arguments);
    return bus.call(message, QDBus::Block, kCallTimeoutMs);
}

// An error, a timeout and the made-up reply for a missing bus have another message type, so all of
// them count as not answered.
bool answered(const QDBusMessage &reply)
{
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Logs why the desktop did not take a call; false for the caller to pass on.
bool refused(const char *what, const QDBusMessage &reply)
{
    // The error name and text come from the reply, so this has to get the failed message itself
    // and not a later one.
    qWarning().noquote() << QStringLiteral("The desktop did not take %1: %2 %3")
                                .arg(QLatin1String(what), reply.errorName(), reply.errorMessage());
    return false;
}

// Reads one property through the standard Properties interface. An empty optional means that the
// property could not be read, which callers must keep apart from a property that is there and
// false.
std::optional<QVariant> property(const QString &service, const QString &path, const QString &interface,
                                 const QString &name)
{
    const QDBusMessage reply = call(service, path, kProperties, QStringLiteral("Get"), {interface, name});
    if (!answered(reply) || reply.arguments().isEmpty())
        return std::nullopt;
    // Get wraps its answer in a D-Bus variant, so the value has to be unwrapped before toBool() or
    // the like can see it.
    return reply.arguments().first().value<QDBusVariant>().variant();
}

// A service that runs now or that the bus starts when it is called.
bool serviceOffered(const QString &name, bool startable)
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A registered name settles the question at once; the list of startable names is fetched only
    // for callers that accept a service that is not running.
    if (bus.interface()->isServiceRegistered(name).value())
        return true;
    if (!startable)
        return false;
    // Reading the list does not start the service; that happens when run() makes its first call to
    // it.
    const QDBusMessage reply = call(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                    QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
    return answered(reply) && !reply.arguments().isEmpty() && reply.arguments().first().toStringList().contains(name);
}

bool gnomeShellRuns()
{
    return serviceOffered(kGnomeShell, false);
}

// Plasma's services may be installed under another desktop, and some start when called; only
// a running Plasma shell or KWin makes them this desktop's.
bool plasmaRuns()
{
    return serviceOffered(kPlasmaShell, false) || serviceOffered(QStringLiteral("org.kde.KWin"), false);
}

// A GNOME setting's value as gsettings prints it; empty when the schema or key is missing.
QString setting(const QString &schema, const QString &key)
{
    const KXSystemCommand::Result result = KXSystemCommand::run(QStringLiteral("gsettings"),
                                                                {QStringLiteral("get"), schema, key}, kToolTimeoutMs);
    // The tool ends its output with a line break; without trimming, comparing the result with
    // "true" would fail.
    return result.succeeded() ? QString::fromUtf8(result.output).trimmed() : QString();
}

// A missing schema or key makes the tool fail and counts as not writable, and so does a key that
// is locked against changes.
bool settingWritable(const QString &schema, const QString &key)
{
    const KXSystemCommand::Result result = KXSystemCommand::run(QStringLiteral("gsettings"),
                                                                {QStringLiteral("writable"), schema, key},
                                                                kToolTimeoutMs);
    return result.succeeded() && result.output.trimmed() == "true";
}

// The quoted texts of a printed list of strings: "['<Super>a', 'XF86Launch']".
QStringList quotedTexts(const QString &printed)
{
    // Matches a quoted run in which a backslash takes the next character with it, so an escaped
    // quote does not end the text. The backslash stays in the captured text. An empty list,
    // printed as "@as []", gives no texts.
    static const QRegularExpression quoted(QStringLiteral("'((?:[^'\\\\]|\\\\.)*)'"));
    QStringList texts;
    for (auto match = quoted.globalMatch(printed); match.hasNext();)
        texts << match.next().captured(1);
    return texts;
}

// The first shortcut of a GNOME shortcut setting that names a key; empty when there is none or
// no key can be pressed in this session.
QString gnomeShortcut(const QString &schema, const QString &key)
{
    // Checked before gsettings is started: a shortcut that cannot be pressed is of no use, so the
    // tool run is saved.
    if (!KXX11Input::isAvailable())
        return QString();
    // A setting may hold several shortcuts. One that shortcutKeysyms() cannot resolve is passed
    // over and the next is tried, so what is returned can be pressed by pressShortcut().
    for (const QString &shortcut : quotedTexts(setting(schema, key))) {
        if (!shortcutKeysyms(shortcut).isEmpty())
            return shortcut;
    }
    return QString();
}

// Presses the keys in order and releases them in reverse. "<Primary><Alt>t" sends Control_L, Alt_L
// and t down, then t, Alt_L and Control_L up. Returns true when every press and every release was
// sent.
bool pressShortcut(const QString &shortcut)
{
    const QList<quint32> keysyms = shortcutKeysyms(shortcut);
    if (keysyms.isEmpty())
        return false;
    int down = 0;
    bool ok = true;
    for (; down < keysyms.size() && ok; ++down)
        ok = KXX11Input::sendKeysym(keysyms.at(down), true);
    // The loop counts the failed key as well, so it is taken off again. If the second of three
    // keys fails, down is 2 here and becomes 1, and just the first key is released.
    if (!ok)
        --down;
    // Whatever went down comes up again, the last first.
    for (int i = down - 1; i >= 0; --i)
        ok = KXX11Input::sendKeysym(keysyms.at(i), false) && ok;
    if (!ok)
        qWarning().noquote() << "The desktop's shortcut" << shortcut << "could not be pressed";
    return ok;
}

// The name among the candidates that KWin has a shortcut for; empty when none.
QString kwinShortcut(const QStringList &candidates)
{
    // KWin registers its shortcuts there when it starts; one that is not running has none.
    if (!serviceOffered(kGlobalAccel, false))
        return QString();
    const QDBusMessage reply = call(kGlobalAccel, kKWinComponentPath, kGlobalAccelComponent,
                                    QStringLiteral("shortcutNames"));
    if (!answered(reply) || reply.arguments().isEmpty())
        return QString();
    const QStringList names = reply.arguments().first().toStringList();
    // The order of the candidates is the order of preference, whatever order KWin lists its names
    // in.
    for (const QString &candidate : candidates) {
        if (names.contains(candidate))
            return candidate;
    }
    return QString();
}

// What counts is that the property can be read, not its value: a server that has it is taken to
// support holds, even while nothing is held back.
bool notificationServerHolds()
{
    return property(kNotifications, kNotificationsPath, kNotifications, QStringLiteral("Inhibited")).has_value();
}

// Chooses the road for one function and does not run it. GNOME's roads are tried first; where they
// do not fit, most cases go on to the Plasma or general road, and a break leads to the Unoffered
// answer at the end.
Way find(Function function)
{
    const bool gnome = gnomeShellRuns();
    switch (function) {
    case Function::WindowOverview:
        if (gnome)
            return {Road::GnomeShell, {}};
        // Overview is preferred; ExposeAll is taken when KWin lists no Overview.
        if (const QString name = kwinShortcut({QStringLiteral("Overview"), QStringLiteral("ExposeAll")});
            !name.isEmpty())
            return {Road::KWinShortcut, name};
        break;
    case Function::Search:
        if (gnome)
            return {Road::GnomeShell, {}};
        if (plasmaRuns() && serviceOffered(kKRunner, true))
            return {Road::KRunner, {}};
        break;
    case Function::ApplicationLauncher:
        // The shell keeps its call for the application grid to its own helpers; its shortcut is
        // what is left, so without a way to press it the grid is not offered.
        if (gnome) {
            if (const QString shortcut = gnomeShortcut(kShellKeybindings, QStringLiteral("toggle-application-view"));
                !shortcut.isEmpty())
                return {Road::GnomeShell, shortcut};
        }
        // Also reached under GNOME when no usable shortcut was found, but then it needs a running
        // Plasma shell.
        if (serviceOffered(kPlasmaShell, false))
            return {Road::PlasmaShell, {}};
        break;
    case Function::NotificationList:
        if (gnome) {
            if (const QString shortcut = gnomeShortcut(kShellKeybindings, QStringLiteral("toggle-message-tray"));
                !shortcut.isEmpty())
                return {Road::GnomeShortcut, shortcut};
        }
        break;
    case Function::DoNotDisturb:
        if (gnome && settingWritable(kNotificationSettings, QStringLiteral("show-banners")))
            return {Road::GnomeSetting, {}};
        // Reached when GNOME does not run or its setting cannot be written; any notification
        // server with an Inhibited property will do.
        if (notificationServerHolds())
            return {Road::NotificationHold, {}};
        break;
    case Function::NextInputSource:
        if (gnome) {
            if (const QString shortcut = gnomeShortcut(kWindowKeybindings, QStringLiteral("switch-input-source"));
                !shortcut.isEmpty())
                return {Road::GnomeShortcut, shortcut};
        }
        if (plasmaRuns() && serviceOffered(kKeyboard, true))
            return {Road::PlasmaKeyboard, {}};
        break;
    case Function::ShowDesktop:
        if (const QString name = kwinShortcut({QStringLiteral("Show Desktop")}); !name.isEmpty())
            return {Road::KWinShortcut, name};
        break;
    }
    return {};
}

// Returns the kept road, or finds and keeps it. Since the answer stands until
// forgetDesktopForTesting(), a desktop service that appears after the first question does not
// change it.
Way way(Function function)
{
    State &s = state();
    {
        QMutexLocker locker(&s.mutex);
        const auto known = s.ways.constFind(int(function));
        if (known != s.ways.constEnd())
            return known.value();
    }
    // Asked outside the lock: the desktop may take its time, and two first questions at once
    // only ask twice.
    const Way found = find(function);
    // If two threads asked at once, the later insert replaces the earlier one; each thread still
    // returns the road it found itself.
    QMutexLocker locker(&s.mutex);
    s.ways.insert(int(function), found);
    return found;
}

bool setOverview(bool visible)
{
    // Set expects its value as a D-Bus variant, so the bool is wrapped in QDBusVariant; a bare
    // bool would give the call the wrong signature.
    const QDBusMessage reply = call(kGnomeShell, kGnomeShellPath, kProperties, QStringLiteral("Set"),
                                    {kGnomeShell, QStringLiteral("OverviewActive"),
                                     QVariant::fromValue(QDBusVariant(visible))});
    return answered(reply) || refused("the overview", reply);
}

// Reads the current state and sets its opposite. If the state cannot be read nothing is sent,
// since a guess could leave the overview as it was.
bool toggleGnomeOverview()
{
    const std::optional<QVariant> visible = property(kGnomeShell, kGnomeShellPath, kGnomeShell,
                                                     QStringLiteral("OverviewActive"));
    if (!visible) {
        qWarning("The desktop did not say whether its overview is shown");
        return false;
    }
    return setOverview(!visible->toBool());
}

// A refused FocusSearch is not logged because the overview is still to be tried; a log line
// appears only if that is refused too.
bool gnomeSearch()
{
    if (answered(call(kGnomeShell, kGnomeShellPath, kGnomeShell, QStringLiteral("FocusSearch"))))
        return true;
    // Where the shell keeps that call to itself, its overview takes what is typed as a search.
    return setOverview(true);
}

// Tries the shell's own call first and presses the shortcut only when that is refused. The
// shortcut comes from find(), which does not offer this road without one.
bool gnomeLauncher(const QString &shortcut)
{
    if (answered(call(kGnomeShell, kGnomeShellPath, kGnomeShell, QStringLiteral("ShowApplications"))))
        return true;
    return pressShortcut(shortcut);
}

// Flips the setting by reading it and writing the other value: "true", banners shown, becomes
// "false", which holds them back, and the other way round.
bool toggleGnomeBanners()
{
    const QString key = QStringLiteral("show-banners");
    const QString shown = setting(kNotificationSettings, key);
    // Compared with both words because setting() returns an empty text on failure; testing for
    // "true" alone would treat a failed read as false and switch the banners on.
    if (shown != QLatin1String("true") && shown != QLatin1String("false")) {
        qWarning("The desktop's notification setting could not be read");
        return false;
    }
    const QString next = shown == QLatin1String("true") ? QStringLiteral("false") : QStringLiteral("true");
    const KXSystemCommand::Result result = KXSystemCommand::run(
        QStringLiteral("gsettings"), {QStringLiteral("set"), kNotificationSettings, key, next}, kToolTimeoutMs);
    if (!result.succeeded()) {
        qWarning("The desktop's notification setting could not be changed");
        return false;
    }
    return true;
}

// Takes a hold on the first press and gives it back on the next. The mutex stays locked across the
// bus calls, so two presses at once cannot both take a hold and lose the number of one of them.
bool toggleNotificationHold()
{
    State &s = state();
    QMutexLocker locker(&s.holdMutex);
    // Our own hold is looked at before the server's Inhibited property: past this point the
    // property can be true only through somebody else.
    if (s.notificationHold != 0) {
        const QDBusMessage reply = call(kNotifications, kNotificationsPath, kNotifications, QStringLiteral("UnInhibit"),
                                        {s.notificationHold});
        if (!answered(reply))
            return refused("letting notifications through again", reply);
        // Cleared only after the server has answered. When it refuses, the number is kept and the
        // next press tries to give the same hold back.
        s.notificationHold = 0;
        return true;
    }
    const std::optional<QVariant> held = property(kNotifications, kNotificationsPath, kNotifications,
                                                  QStringLiteral("Inhibited"));
    if (held && held->toBool()) {
        // Someone else holds them back; only they can let them through.
        qInfo("Notifications are already held back by the desktop itself");
        return false;
    }
    // The reply carries the number that UnInhibit needs later. The empty map stands for the hints,
    // an argument the call's signature requires.
    const QDBusMessage reply = call(kNotifications, kNotificationsPath, kNotifications, QStringLiteral("Inhibit"),
                                    {QStringLiteral("kexora"), QStringLiteral("Do Not Disturb from a key"),
                                     QVariantMap()});
    if (!answered(reply) || reply.arguments().isEmpty())
        return refused("holding notifications back", reply);
    s.notificationHold = reply.arguments().first().toUInt();
    return true;
}

bool nextGnomeInputSource(const QString &shortcut)
{
    // Each source prints as ('xkb', 'us'); with fewer than two there is nothing to switch to.
    static const QRegularExpression source(QStringLiteral("\\(\\s*'[^']*'\\s*,\\s*'[^']*'\\s*\\)"));
    const QString sources = setting(kInputSources, QStringLiteral("sources"));
    int count = 0;
    for (auto match = source.globalMatch(sources); match.hasNext(); match.next())
        ++count;
    // "[('xkb', 'us'), ('xkb', 'de')]" counts 2 and goes on to the shortcut. An unreadable setting
    // is empty, counts 0 and ends here.
    if (count < 2) {
        qInfo("The desktop has no other input source to switch to");
        return false;
    }
    return pressShortcut(shortcut);
}

// One call whose reply content does not matter. True means that the service accepted the call, not
// that anything has appeared on the screen.
bool plainCall(const char *what, const QString &service, const QString &path, const QString &interface,
               const QString &method, const QVariantList &arguments = {})
{
    const QDBusMessage reply = call(service, path, interface, method, arguments);
    return answered(reply) || refused(what, reply);
}

} // namespace

bool offers(Function function)
{
    return way(function).road != Road::Unoffered;
}

// Follows the road found for the function. Some roads serve several functions, so those cases look
// at the function again to choose the helper.
bool run(Function function)
{
    const Way found = way(function);
    switch (found.road) {
    case Road::Unoffered: return false;
    case Road::GnomeShell:
        if (function == Function::WindowOverview)
            return toggleGnomeOverview();
        if (function == Function::Search)
            return gnomeSearch();
        // ApplicationLauncher is the one function left on this road, and its detail holds the
        // shortcut to fall back on.
        return gnomeLauncher(found.detail);
    case Road::GnomeShortcut:
        if (function == Function::NextInputSource)
            return nextGnomeInputSource(found.detail);
        return pressShortcut(found.detail);
    case Road::GnomeSetting: return toggleGnomeBanners();
    case Road::KWinShortcut:
        return plainCall("the window manager's shortcut", kGlobalAccel, kKWinComponentPath, kGlobalAccelComponent,
                         QStringLiteral("invokeShortcut"), {found.detail});
    case Road::PlasmaShell:
        return plainCall("the application launcher", kPlasmaShell, QStringLiteral("/PlasmaShell"),
                         QStringLiteral("org.kde.PlasmaShell"), QStringLiteral("activateLauncherMenu"));
    case Road::KRunner:
        return plainCall("the search", kKRunner, QStringLiteral("/App"), QStringLiteral("org.kde.krunner.App"),
                         QStringLiteral("display"));
    case Road::PlasmaKeyboard:
        return plainCall("the layout switch", kKeyboard, QStringLiteral("/Layouts"),
                         QStringLiteral("org.kde.KeyboardLayouts"), QStringLiteral("switchToNextLayout"));
    case Road::NotificationHold: return toggleNotificationHold();
    }
    return false;
}

QList<quint32> shortcutKeysyms(const QString &shortcut)
{
    // GNOME's modifier names, each pressed as its left-hand key.
    static const QHash<QString, QString> modifiers = {
        {QStringLiteral("super"), QStringLiteral("Super_L")},     {QStringLiteral("shift"), QStringLiteral("Shift_L")},
        {QStringLiteral("control"), QStringLiteral("Control_L")}, {QStringLiteral("ctrl"), QStringLiteral("Control_L")},
        {QStringLiteral("primary"), QStringLiteral("Control_L")}, {QStringLiteral("alt"), QStringLiteral("Alt_L")},
        {QStringLiteral("mod1"), QStringLiteral("Alt_L")},        {QStringLiteral("meta"), QStringLiteral("Meta_L")},
        {QStringLiteral("hyper"), QStringLiteral("Hyper_L")}};
    // Filled in pressing order, which pressShortcut() relies on: the modifiers must go down before
    // the key.
    QList<quint32> keysyms;
    QString rest = shortcut.trimmed();
    while (rest.startsWith(QLatin1Char('<'))) {
        // For "<Alt>t" the bracket closes at index 4, mid(1, 3) gives "Alt" and the rest becomes
        // "t". A bracket that does not close makes the whole shortcut unusable.
        const int end = rest.indexOf(QLatin1Char('>'));
        if (end < 0)
            return {};
        // Lower case lets "<Super>" and "<super>" match alike. An unknown modifier gives up the
        // shortcut, since leaving it out would press a different one.
        const QString modifier = modifiers.value(rest.mid(1, end - 1).toLower());
        if (modifier.isEmpty())
            return {};
        const quint32 keysym = KXX11Input::keysymFromName(modifier);
        // Different names can mean the same key: "<Control><Primary>x" presses Control_L once, not
        // twice.
        if (!keysyms.contains(keysym))
            keysyms << keysym;
        rest = rest.mid(end + 1);
    }
    // Modifiers alone name no key, so "<Super>" by itself gives an empty list.
    if (rest.isEmpty())
        return {};
    // The name is tried as written first, because case can matter in key names, and in lower case
    // after that. A result of 0 stands for an unknown name.
    quint32 key = KXX11Input::keysymFromName(rest);
    if (key == 0)
        key = KXX11Input::keysymFromName(rest.toLower());
    if (key == 0)
        return {};
    keysyms << key;
    return keysyms;
}

// Takes the two locks one after the other. The hold is forgotten without an UnInhibit call, so the
// server is not told.
void forgetDesktopForTesting()
{
    State &s = state();
    {
        QMutexLocker locker(&s.mutex);
        s.ways.clear();
    }
    QMutexLocker locker(&s.holdMutex);
    s.notificationHold = 0;
}

} // namespace KXDesktopFunctions
