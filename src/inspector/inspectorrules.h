#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>

// The rules of the property inspector that need no widget: which view an action gets, where a
// plugin's settings page lies, and the call that connects that page to the plugin server.
namespace InspectorRules {

// Every built-in action UUID starts with this.
inline constexpr char builtInPrefix[] = "com.brenwick.kexora.";
QString builtIn(const char *name);

// What the panel shows below the title row for an action.
enum class Route {
    Nothing,    // header and title row only
    Form,       // the registered form of the action kind
    PluginPage, // the plugin's own settings page, when it has a usable one
};

struct Dispatch
{
    Route route = Route::Nothing;
    QString formUUID;              // the kind whose registered form is shown (Route::Form)
    bool hideDelete = false;       // the back-to-parent key cannot be deleted
    bool touchBarCategory = false; // the category reads "Touchbar："
    bool hotkeySwitchRadios = false;
};

// The editor of a cell's own action. `controller` matters for the brightness action, which has
// no form on a knob; `hasForm` tells whether a form is registered for a kind.
Dispatch dispatchForCell(const QString &uuid, const QString &controller,
                         const std::function<bool(const QString &)> &hasForm);
// The editor of one step of a multi-action; the step route differs from the cell's (the page
// and folder actions and the hotkey switch get the plugin route, the stop-sound step shows the
// sound form, the delay step has a form of its own).
Dispatch dispatchForItem(const QString &uuid, const QString &controller,
                         const std::function<bool(const QString &)> &hasForm);

// Multi-action kinds that the step list reports for the multi-action as a whole.
bool isMultiActionHead(const QString &uuid);
// The 25 touch-bar actions, and the 7 of them that have a shortcut form.
bool isTouchBarAction(const QString &uuid);

// Whether the state at `state` of `states` is drawn greyed: its "Image" contains "_grey", or it
// has no "Image" and "isGrey" is true. A state outside the array is never grey.
bool isGreyState(const QJsonArray &states, int state);

// The settings page of a plugin action: the "PropertyInspectorPath" of the first entry of
// "Actions" whose "UUID" equals the action, else the manifest's own one. Usable only when it ends
// in ".html", exists, and lies inside the plugin folder; the absolute path then, else empty.
QString inspectorPagePath(const QString &pluginFolder, const QJsonObject &manifest, const QString &actionUUID);

// The page's connect function: "connectSocket" for the shortcut action of the video mixer plugin,
// "connectVelmoraKXSocket" when "APIVersion" is a non-empty string, else
// "connectRodevoDrequarSocket".
QString connectFunction(const QJsonObject &manifest, const QString &actionUUID);

// The call text that hands the page the server port, its inspector id, the registration event,
// the registration info and the action info. Quotes in the JSON texts become "\u0027" and every
// backslash of the call is doubled, so the page's string literals give back the JSON texts.
QString connectCall(const QString &function, quint16 port, const QString &inspectorUUID,
                    const QJsonObject &registrationInfo, const QJsonObject &actionInfo);

// The action info: action, context, device and the payload of controller, coordinates, multi
// flag, settings and state.
QJsonObject actionInfo(const QString &action, const QString &context, const QString &device, const QString &controller,
                       int column, int row, bool isInMultiAction, const QJsonObject &settings, int state);

} // namespace InspectorRules
