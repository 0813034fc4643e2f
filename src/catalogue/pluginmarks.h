#pragma once

#include <QString>

// The plugin marks file "PluginsConfig.plist" in the settings folder: per plugin folder a group,
// per action UUID a flag, true while the user has not seen the action. Written in the native
// settings format (INI text on this platform); an empty file holds no marks.
namespace PluginMarks {

QString filePath();
// First sight of an action: its flag is created as true. Returns the stored flag.
bool markOnLoad(const QString &pluginFolderName, const QString &actionUUID);
// The stored flag, false when there is none.
bool isNew(const QString &pluginFolderName, const QString &actionUUID);
// The user has seen the action.
void markSeen(const QString &pluginFolderName, const QString &actionUUID);
// Every mark of a plugin.
void removePlugin(const QString &pluginFolderName);

} // namespace PluginMarks
