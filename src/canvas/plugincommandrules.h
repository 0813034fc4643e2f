#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>

// The pure rules behind the canvas's plugin commands: which action kinds and models get special
// treatment, how plugin-supplied paths, ids and light bytes are checked and converted, and how
// global settings are stored. No widget, device or file of the application is touched here
// except where a function says it reads the file system.
namespace PluginCommandRules {

// Multi-action kinds take a plugin's title, image and state into their data without a redraw.
bool isMultiActionKind(const QString &actionUUID);

// Models whose device send after a plugin change waits until their view may send (the family
// 13 models are guarded too).
bool isGuardedSendModel(const QString &modelKey);

// Models whose screen lies behind the keys (plugin backgrounds).
bool isScreenBehindKeysModel(const QString &modelKey);

// Models on which the streaming plugin is offered only where the store lists them.
bool isStreamingRestrictedModel(const QString &modelKey);

// "data:image" at the start, case-sensitive: a data URI rather than a file path.
bool isDataImage(const QString &image);
// "data:image/gif;base64," at the start, in any letter case.
bool isGifDataUri(const QString &image);

// One light byte per element: numbers are truncated toward zero and keep their low eight bits
// (256 gives 0, -1 gives 255); any other element gives 0.
QByteArray lightBytes(const QJsonArray &values);
// The bytes that fit one "SETLB" packet: at most 118, the rest is cut off.
QByteArray fitLampControl(const QByteArray &bytes);

// The same plugin folder: both paths compared after cleaning, in native separators; empty
// paths never match.
bool samePluginFolder(const QString &first, const QString &second);

// The canonical path of `path` when it names an existing file inside `folder` (a relative path
// is taken relative to `folder`); empty otherwise. Reads the file system.
QString fileInsideFolder(const QString &folder, const QString &path);

// A folder id usable as one path component: not empty, no separators, not "." or "..".
bool isSinglePathComponent(const QString &id);

// Whether `path` lies inside `folder` (both made canonical; `path` may not exist yet, then its
// parent must). Reads the file system.
bool isInsideFolder(const QString &folder, const QString &path);

// The stored form of a plugin's global settings: the object as a variant map, an empty object
// as an empty string; and back: an empty string or a missing value reads as an empty object.
QVariant globalSettingsToStored(const QJsonObject &settings);
QJsonObject globalSettingsFromStored(const QVariant &stored);

// Whether a cell of a plugin counts as removed for its model. `hasActions`: the manifest lists
// at least one action; `privateApi`: its "PrivateAPI" flag; `storeDevices`: the models the store
// records for the plugin.
bool isPluginRemovedForModel(bool hasActions, bool privateApi, const QString &pluginName, const QString &modelKey,
                             const QStringList &storeDevices);

} // namespace PluginCommandRules
