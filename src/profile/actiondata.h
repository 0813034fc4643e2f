#pragma once

#include "profile/statesdata.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

// The value record of one action: the action on a key, knob, touch-strip item or
// secondary-screen cell, one entry of a plugin manifest's action list, one step of a
// multi-action, or an action carried in a drag, a clipboard record or a signal. Every member is
// an implicitly shared Qt value, so copies are cheap and records are passed by value.
//
// JSON forms:
// - manifest form (plugin manifests, action packages, drag data): read by the QJsonObject
//   constructor below;
// - profile form (page manifests, clipboard): Utilities::getActionDataObject and
//   Utilities::QJsonObjectToActionData;
// - page form (a page manifest's "Actions" object keyed by coordinates): listFromPageManifest;
// - new-action form (an action the profile store creates itself): newActionObject.
class ActionData
{
public:
    // Every field at its default.
    ActionData();
    // Member-wise: the coordinates are made from column and row as "%1,%2"; Settings,
    // Controller, setTitleString and setImageString start at their defaults.
    explicit ActionData(int column, int row = -1, const QString &actionId = QString(),
                        const QJsonArray &actions = QJsonArray(), const QString &icon = QString(),
                        const QString &name = QString(), const QString &propertyInspectorPath = QString(),
                        int state = 0, const QJsonArray &states = QJsonArray(),
                        const QJsonArray &controllers = QJsonArray(), bool supportedInMultiActions = true,
                        bool onlySupportedInMultiActions = false, const QString &tooltip = QString(),
                        const QString &uuid = QString(), bool disableCaching = false, bool visibleInActionsList = true,
                        bool userTitleEnabled = true);
    // The manifest-form reader. A key is read only when present; a present key of another JSON
    // type gives the empty value of the field's type (false for a flag). "State" is not part of
    // this form, so the record's State stays 0.
    explicit ActionData(const QJsonObject &manifestAction);

    ActionData(const ActionData &) = default;
    ActionData &operator=(const ActionData &) = default;
    // Takes over every text, array and object and leaves the source with empty ones; flags and
    // State are copied.
    ActionData(ActionData &&other) noexcept;
    ActionData &operator=(ActionData &&) noexcept = default;
    ~ActionData() = default;

    // The action kinds whose nested steps ("Actions") belong to the profile form. Exact,
    // case-sensitive comparison.
    static bool isMultiStepKind(const QString &uuid);

    // The page form: the page manifest's "Actions" object maps "column,row" to a profile-form
    // action object. One record per key in ascending key order; a non-empty value gets the key
    // as its coordinates, an empty one stays an all-default record at "-1,-1". "Controller" is
    // not read here. A document that is empty or not an object gives an empty list.
    static QList<ActionData> listFromPageManifest(const QJsonDocument &pageManifest);

    // The new-action form: "Name", "Settings" (built from the pairs in order, a later pair
    // replacing an earlier one with the same key), "State", "States" (exactly one state object)
    // and "UUID". No "ActionID": the profile store gives the action its id when it stores it.
    static QJsonObject newActionObject(const QString &name, const QList<QPair<QString, QJsonValue>> &settings,
                                       int state, const StatesData &statesData, const QString &uuid);

    QString coordinates; // "column,row"; "-1,-1" while not placed
    QString ActionID;    // the action context
    QJsonArray Actions;  // steps of a multi-step action (profile-form objects)
    QString Icon;        // manifest only
    QString Name;
    QString PropertyInspectorPath; // manifest only, relative to the plugin folder
    QJsonObject Settings;
    int State = 0;                            // index into States
    QJsonArray States;                        // state objects
    QString Controller;                       // "Keypad", "Knob", "Information", "SecondaryScreen", "btn"
    QJsonArray Controllers;                   // manifest only; empty means "Keypad" cells only
    bool SupportedInMultiActions = true;      // manifest only
    bool OnlySupportedInMultiActions = false; // manifest only
    // A further one-byte flag that no reader or writer knows; records only copy it along, so
    // that a record handed through the system comes back as it went in.
    bool ExtraFlag = false;
    QString Tooltip;                  // manifest only
    QString UUID;                     // the action type
    bool DisableCaching = false;      // manifest only
    bool VisibleInActionsList = true; // manifest only
    bool UserTitleEnabled = true;     // manifest only
    QString setTitleString;           // title a plugin set at run time
    QString setImageString;           // image a plugin set at run time
};

Q_DECLARE_METATYPE(ActionData)

class ProfileData;

// The action records of a loaded profile (a main profile, page or folder sub-profile): the page
// form of its manifest document (ActionData::listFromPageManifest). Reads no file.
QList<ActionData> readProfileActions(const ProfileData &profile);

namespace Utilities {

// The profile form of one action: "ActionID", "Name", "Settings", "State", "States",
// "Controller", "UUID", and "Actions" only for the multi-step kinds
// (ActionData::isMultiStepKind). Reading takes those eight keys; a missing key or one of another
// JSON type gives the empty value, a "State" that is not a whole 32-bit number gives 0, and
// every other field keeps the record's default (coordinates "-1,-1").
ActionData QJsonObjectToActionData(const QJsonObject &object);
QJsonObject getActionDataObject(const ActionData &actionData);

} // namespace Utilities
