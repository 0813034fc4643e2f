#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

// One entry of a device model's profile list: what the profile panel shows, what switching walks
// through, and the record the front-application monitor takes when a profile is bound to an
// application and hands back when that application comes to the front. Header-only and built on
// QtCore alone, so the monitor of the platform layer takes it without linking the store.
class ProfileInformation
{
public:
    // A fresh entry always has three free binding slots.
    explicit ProfileInformation(const QString &kxProfileName = QString(), const QString &kxProfilePath = QString(),
                                const QString &deviceUUID = QString(), const QString &name = QString(),
                                const QString &appIdentifier = QString(), const QString &deviceSerialNumber = QString())
        : kxProfileName(kxProfileName)
        , kxProfilePath(kxProfilePath)
        , deviceUUID(deviceUUID)
        , name(name)
        , appIdentifier(appIdentifier)
        , appIdentifierList{QString(), QString(), QString()}
        , deviceSerialNumber(deviceSerialNumber)
    {
    }

    // Two entries denote the same profile when id and folder path are both equal (exact).
    bool isSameProfile(const ProfileInformation &other) const
    {
        return kxProfileName == other.kxProfileName && kxProfilePath == other.kxProfilePath;
    }
    bool operator==(const ProfileInformation &other) const { return isSameProfile(other); }
    bool operator!=(const ProfileInformation &other) const { return !isSameProfile(other); }

    // The binding slots that name an application: neither empty nor "*" (the mark of the
    // device's default profile), in slot order; an application bound twice appears twice.
    QStringList boundApplications() const
    {
        QStringList applications;
        for (const QString &slot : appIdentifierList) {
            if (!slot.isEmpty() && slot != QLatin1String("*"))
                applications.append(slot);
        }
        return applications;
    }

    // The sceneCategory of a test profile, listed for every device of its model.
    static QString testProfileCategory() { return QStringLiteral("KexoraProfileTest"); }
    bool isTestProfile() const { return sceneCategory == testProfileCategory(); }

    QString kxProfileName;         // folder name, the profile's id
    QString kxProfilePath;         // folder path
    QString deviceUUID;            // model key; the list the entry is filed in
    QString name;                  // display name
    QString appIdentifier;         // "AppIdentifier": the binding set last; in a monitor
                                   // registration, the one application it is about
    QStringList appIdentifierList; // "AppIdentifier0".."AppIdentifier2"; "*" marks the default
    QString deviceSerialNumber;    // the device that claimed the profile; empty while unclaimed
    QString sceneCategory;         // "KexoraProfileTest" for a test profile
};

Q_DECLARE_METATYPE(ProfileInformation)
