/*
 * Decides which inspector view an action gets and prepares what a plugin's inspector page needs to
 * start. The two dispatch functions run through ordered checks on the action's UUID, with the
 * first match deciding; the caller supplies hasForm to tell which native forms are registered, and
 * what no check claims goes to the plugin page. For such a page, other functions find the HTML
 * file from the manifest, pick the script function to call and build that call with its JSON
 * arguments. Apart from kind sets built once on first use, the functions keep no state.
 */
#include "inspector/inspectorrules.h"

#include "common/actionkinds.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSet>

namespace InspectorRules {

namespace {

QSet<QString> builtInSet(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(builtIn(name));
    return set;
}

// The entries of our kinds that pass the test, by UUID.
QSet<QString> kindsWhere(bool (*test)(const ActionKinds::Kind &))
{
    QSet<QString> set;
    for (const ActionKinds::Kind &kind : ActionKinds::all()) {
        if (test(kind))
            set.insert(kind.uuid);
    }
    return set;
}

bool isTouchBarKind(const ActionKinds::Kind &kind)
{
    return kind.category == ActionKinds::Category::Touchbar;
}

// Kinds that show the header and the title row only, in the cell editor.
const QSet<QString> &noFormKinds()
{
    // Built on the first call and kept for the program's life, so returning a reference is fine.
    // The lambda must stay without captures, because kindsWhere takes a plain function pointer.
    static const QSet<QString> kinds = kindsWhere(
        [](const ActionKinds::Kind &kind) { return kind.form == ActionKinds::Form::Header && !isTouchBarKind(kind); });
    return kinds;
}

// Built-in kinds that have a native form of their own (whether or not it is registered yet).
const QSet<QString> &formKinds()
{
    static const QSet<QString> kinds = kindsWhere(
        [](const ActionKinds::Kind &kind) { return kind.form == ActionKinds::Form::Own && !isTouchBarKind(kind); });
    return kinds;
}

const QSet<QString> &touchBarKinds()
{
    static const QSet<QString> kinds = kindsWhere(isTouchBarKind);
    return kinds;
}

// The system functions whose form names the shortcut another desktop would take.
const QSet<QString> &touchBarShortcutKinds()
{
    static const QSet<QString> kinds = kindsWhere(
        [](const ActionKinds::Kind &kind) { return isTouchBarKind(kind) && kind.form == ActionKinds::Form::Own; });
    return kinds;
}

// Gives the form route only if hasForm is set and accepts the UUID; otherwise the result is a
// default Dispatch. It returns a fresh object, so callers set their extra flags after assigning
// it.
Dispatch formOrNothing(const QString &uuid, const std::function<bool(const QString &)> &hasForm)
{
    Dispatch d;
    if (hasForm && hasForm(uuid)) {
        d.route = Route::Form;
        d.formUUID = uuid;
    }
    return d;
}

} // namespace

QString builtIn(const char *name)
{
    return QLatin1String(builtInPrefix) + QLatin1String(name);
}

bool isMultiActionHead(const QString &uuid)
{
    return ActionKinds::holdsOtherActions(uuid);
}

bool isTouchBarAction(const QString &uuid)
{
    return touchBarKinds().contains(uuid);
}

// The order matters: the special cases come before the general form lookup, and the plugin page is
// the last resort. A built-in kind without a registered form therefore ends with a default result
// rather than being taken for a plugin's action.
Dispatch dispatchForCell(const QString &uuid, const QString &controller,
                         const std::function<bool(const QString &)> &hasForm)
{
    Dispatch d;
    if (uuid == builtIn("profile.backtoparent")) {
        d.hideDelete = true;
        return d;
    }
    if (noFormKinds().contains(uuid))
        return d;
    if (touchBarKinds().contains(uuid)) {
        if (touchBarShortcutKinds().contains(uuid))
            d = formOrNothing(uuid, hasForm);
        // Set after the assignment above, which would overwrite it. Touch bar kinds carry the flag
        // whether or not they have a form.
        d.touchBarCategory = true;
        return d;
    }
    // On any other controller brightness falls through to the ordinary lookup below.
    if (uuid == builtIn("device.brightness") && controller == QLatin1String("Knob"))
        return d;
    // A step kind never sits on a cell by itself.
    if (uuid == ActionKinds::kDelay)
        return d;
    if (formKinds().contains(uuid)) {
        d = formOrNothing(uuid, hasForm);
        // This flag does not depend on the form being registered, because it is set from the UUID
        // alone.
        d.hotkeySwitchRadios = uuid == builtIn("system.hotkeySwitch");
        return d;
    }
    // Kinds with a registered form of their own get it; any other is a plugin's.
    if (hasForm && hasForm(uuid))
        return formOrNothing(uuid, hasForm);
    d.route = Route::PluginPage;
    return d;
}

Dispatch dispatchForItem(const QString &uuid, const QString &controller,
                         const std::function<bool(const QString &)> &hasForm)
{
    // These go to the plugin page here even if a native form is registered, since the check runs
    // first. In dispatchForCell, by contrast, profile.backtoparent gets no route but hides the
    // delete control.
    static const QSet<QString> pageRoute = builtInSet({"profile.backtoparent", "profile.openchild", "page.previous",
                                                       "page.next", "page.change", "page.goto", "page.indicator",
                                                       "system.hotkeySwitch"});
    Dispatch d;
    if (pageRoute.contains(uuid)) {
        d.route = Route::PluginPage;
        return d;
    }
    if (uuid == builtIn("system.multimedia") || uuid == builtIn("system.volume"))
        return d;
    // Stopping audio borrows the form of playing audio: both the hasForm question and the
    // resulting formUUID use the playaudio UUID, not the item's own.
    if (uuid == builtIn("soundboard.stopaudioplay"))
        return formOrNothing(builtIn("soundboard.playaudio"), hasForm);
    if (touchBarKinds().contains(uuid)) {
        if (touchBarShortcutKinds().contains(uuid))
            d = formOrNothing(uuid, hasForm);
        d.touchBarCategory = true;
        return d;
    }
    if (uuid == builtIn("device.brightness") && controller == QLatin1String("Knob"))
        return d;
    // A kind that holds other actions gets a form here only if hasForm accepts it, and the plugin
    // page otherwise. Other built-in form kinds stay off the plugin page even when their form is
    // not registered.
    if ((formKinds().contains(uuid) && !isMultiActionHead(uuid)) || (hasForm && hasForm(uuid)))
        return formOrNothing(uuid, hasForm);
    d.route = Route::PluginPage;
    return d;
}

// The image name outranks the isGrey flag. An Image of "a_grey.png" is grey without any flag,
// while "a.png" is not grey even with isGrey true; the flag counts only when Image is empty. An
// index outside the array is not grey.
bool isGreyState(const QJsonArray &states, int state)
{
    if (state < 0 || state >= states.size())
        return false;
    const QJsonObject entry = states.at(state).toObject();
    const QString image = entry.value(QLatin1String("Image")).toString();
    if (!image.isEmpty())
        return image.contains(QLatin1String("_grey"));
    return entry.value(QLatin1String("isGrey")).toBool();
}

// Returns an empty string whenever no usable page is found, so callers need just one check.
QString inspectorPagePath(const QString &pluginFolder, const QJsonObject &manifest, const QString &actionUUID)
{
    if (manifest.isEmpty() || pluginFolder.isEmpty())
        return QString();
    QString relative;
    const QJsonArray actions = manifest.value(QLatin1String("Actions")).toArray();
    for (const QJsonValue &value : actions) {
        const QJsonObject action = value.toObject();
        if (action.value(QLatin1String("UUID")).toString() == actionUUID) {
            relative = action.value(QLatin1String("PropertyInspectorPath")).toString();
            break;
        }
    }
    // The manifest's top-level page serves both an action that names no page of its own and a UUID
    // that is not listed.
    if (relative.isEmpty())
        relative = manifest.value(QLatin1String("PropertyInspectorPath")).toString();
    if (relative.isEmpty())
        return QString();
    const QString joined = QDir::toNativeSeparators(pluginFolder + QLatin1Char('/') + relative);
    // The comparison is case-sensitive, so a page ending in ".HTML" is rejected.
    if (!joined.endsWith(QLatin1String(".html")))
        return QString();
    const QFileInfo page(joined);
    if (!page.isFile())
        return QString();
    // A manifest may not point the view at a file outside its own plugin.
    const QString folder = QFileInfo(pluginFolder).canonicalFilePath();
    // Canonical paths have ".." and symbolic links resolved, so the comparison sees where the file
    // really lies.
    const QString target = page.canonicalFilePath();
    // The added slash keeps a sibling folder with the same beginning from matching: for folder
    // "/p/abc", "/p/abcd/x.html" fails while "/p/abc/x.html" passes. An empty canonical folder
    // means it does not exist, and without that check the prefix would be a bare slash.
    if (folder.isEmpty() || !target.startsWith(folder + QLatin1Char('/')))
        return QString();
    return page.absoluteFilePath();
}

// The one special UUID is decided before the manifest is read. After that only a non-empty string
// counts as a version, so a numeric APIVersion of 2 selects the last function.
QString connectFunction(const QJsonObject &manifest, const QString &actionUUID)
{
    if (actionUUID == QLatin1String("com.vmix.shortcuts.shortcut"))
        return QStringLiteral("connectSocket");
    const QJsonValue version = manifest.value(QLatin1String("APIVersion"));
    if (version.isString() && !version.toString().isEmpty())
        return QStringLiteral("connectVelmoraKXSocket");
    return QStringLiteral("connectRodevoDrequarSocket");
}

QString connectCall(const QString &function, quint16 port, const QString &inspectorUUID,
                    const QJsonObject &registrationInfo, const QJsonObject &actionInfo)
{
    auto jsonText = [](const QJsonObject &object) {
        return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact))
            .replace(QLatin1Char('\''), QLatin1String("\\u0027"));
    };
    // One arg call with all values replaces the markers in a single pass. Chained calls would also
    // replace a text such as "%5" occurring inside the user's settings.
    QString call = QStringLiteral("%1('%2','%3','%4','%5','%6')")
                       .arg(function, QString::number(port), inspectorUUID, QStringLiteral("registerPropertyInspector"),
                            jsonText(registrationInfo), jsonText(actionInfo));
    // Line separators end a string literal in older script engines; keep them escaped too.
    call.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    // Must follow the doubling of backslashes, or the backslash added here would be doubled as
    // well and the engine would no longer read it as an escape.
    call.replace(QChar(0x2028), QLatin1String("\\u2028"));
    call.replace(QChar(0x2029), QLatin1String("\\u2029"));
    return call;
}

// Action, context and device sit at the top level, while the position, settings and state go into
// the nested payload; this object is the shape connectCall takes as its last argument.
QJsonObject actionInfo(const QString &action, const QString &context, const QString &device, const QString &controller,
                       int column, int row, bool isInMultiAction, const QJsonObject &settings, int state)
{
    const QJsonObject payload{
        {QStringLiteral("controller"), controller},
        {QStringLiteral("coordinates"), QJsonObject{{QStringLiteral("column"), column}, {QStringLiteral("row"), row}}},
        {QStringLiteral("isInMultiAction"), isInMultiAction},
        {QStringLiteral("settings"), settings},
        {QStringLiteral("state"), state},
    };
    return QJsonObject{
        {QStringLiteral("action"), action},
        {QStringLiteral("context"), context},
        {QStringLiteral("device"), device},
        {QStringLiteral("payload"), payload},
    };
}

} // namespace InspectorRules
