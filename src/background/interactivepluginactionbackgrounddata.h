#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// An interactive background offered by an installed plugin's action: the plugin draws it live.
struct InteractivePluginActionBackgroundData
{
    QString iconPath;
    QString actionName;
    QJsonObject actionObject;
    QJsonObject manifestObject;
    QString pluginsFolderPath;
    QString pluginFolderName;
    QString pluginName;
};

Q_DECLARE_METATYPE(InteractivePluginActionBackgroundData)
