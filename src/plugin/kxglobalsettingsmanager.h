#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

// Settings a plugin keeps for itself as a whole, one entry per plugin folder name, in one file
// per edition in the application-data folder ("<edition key>.GlobalSettings.ini"). Every call
// opens the file anew; nothing is kept between calls. The file is readable by its owner only:
// plugins keep sign-in data there.
class KXGlobalSettingsManager : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // The value under the key; an invalid variant when there is none.
    static QVariant readData(const QString &key);
    // Stores the value under the key; whether the file now holds the key.
    static bool writeData(const QString &key, const QVariant &value);
    // Removes the key; whether it is absent afterwards.
    static bool removeData(const QString &key);
    // Whether the file has no entry for the key.
    static bool needToReadDataFromOldVersions(const QString &key);

    static QString storePath();
};
