#include "catalogue/pluginmarks.h"

#include "common/utilities_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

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
    const QString path = filePath();
    if (!QFile::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile empty(path);
        if (empty.open(QIODevice::WriteOnly))
            empty.close();
    }
    QSettings marks(path, QSettings::NativeFormat);
    marks.beginGroup(key(pluginFolderName));
    if (!marks.contains(key(actionUUID)))
        marks.setValue(key(actionUUID), true);
    const bool value = marks.value(key(actionUUID), false).toBool();
    marks.endGroup();
    return value;
}

bool isNew(const QString &pluginFolderName, const QString &actionUUID)
{
    if (actionUUID.isEmpty() || !QFile::exists(filePath()))
        return false;
    QSettings marks(filePath(), QSettings::NativeFormat);
    return marks.value(key(pluginFolderName) + QLatin1Char('/') + key(actionUUID), false).toBool();
}

void markSeen(const QString &pluginFolderName, const QString &actionUUID)
{
    if (actionUUID.isEmpty())
        return;
    QSettings marks(filePath(), QSettings::NativeFormat);
    const QString name = key(pluginFolderName) + QLatin1Char('/') + key(actionUUID);
    // Only a change is written: painting passes here for every row under the pointer.
    if (!marks.contains(name) || marks.value(name).toBool())
        marks.setValue(name, false);
}

void removePlugin(const QString &pluginFolderName)
{
    QSettings marks(filePath(), QSettings::NativeFormat);
    marks.remove(key(pluginFolderName));
}

} // namespace PluginMarks
