#pragma once

#include <QJsonValue>
#include <QString>

// One pair of an action's settings, as the store builds the settings of an action it creates.
struct SettingsData
{
    QString key;
    QJsonValue value;
};
