#include "catalogue/pluginmarks.h"

#include "common/kxsettings.h"
#include "common/utilities_paths.h"

#include <QDir>
#include <QFile>

namespace PluginMarks {

namespace {

// Names of plugin folders and action UUIDs carry dots and may carry slashes; slashes would split
// the group, so they are stored escaped.
QString key(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("{BACKSLASH}"));
    escaped.replace(QLatin1Char('/'), QStringLiteral("{SLASH}"));
    return escaped;
}

} // namespace

QString filePath()
{
    return QDir::toNativeSeparators(Utilities::getKexoraConfigPath() + QStringLiteral("/PluginsConfig.plist"));
}

bool markOnLoad(const QString &pluginFolderName, const QString &actionUUID)
{
    KXSettings &marks = KXSettings::file(filePath());
    const QString name = key(pluginFolderName) + QLatin1Char('/') + key(actionUUID);
    if (!marks.contains(name))
        marks.setValue(name, true);
    return marks.value(name, false).toBool();
}

bool isNew(const QString &pluginFolderName, const QString &actionUUID)
{
    if (actionUUID.isEmpty() || !QFile::exists(filePath()))
        return false;
    return KXSettings::file(filePath())
        .value(key(pluginFolderName) + QLatin1Char('/') + key(actionUUID), false)
        .toBool();
}

void markSeen(const QString &pluginFolderName, const QString &actionUUID)
{
    if (actionUUID.isEmpty())
        return;
    KXSettings &marks = KXSettings::file(filePath());
    const QString name = key(pluginFolderName) + QLatin1Char('/') + key(actionUUID);
    // Only a change is written: painting passes here for every row under the pointer.
    if (!marks.contains(name) || marks.value(name).toBool())
        marks.setValue(name, false);
}

void removePlugin(const QString &pluginFolderName)
{
    KXSettings::file(filePath()).remove(key(pluginFolderName));
}

} // namespace PluginMarks
