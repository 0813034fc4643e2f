/*
 * Builds ImageStruct records, told apart by kind, whose text is compact JSON. An action becomes a
 * description through keyDescription, which keyRecord then stores beside the key's image.
 */
#include "canvas/devicememoryrecords.h"

#include "common/actionkindnames.h"
#include "profile/kxprofilemanager.h"

#include <QDir>

namespace DeviceMemoryRecords {

QJsonObject keyDescription(const ActionData &action)
{
    // Settings go in whole, so pastedText is included unless the caller has removed it with
    // withoutStoredText.
    return QJsonObject{
        {QStringLiteral("Position"), action.coordinates}, {QStringLiteral("Name"), action.Name},
        {QStringLiteral("Settings"), action.Settings},    {QStringLiteral("State"), action.State},
        {QStringLiteral("States"), action.States},        {QStringLiteral("UUID"), action.UUID},
    };
}

QString folderPath(const QString &mainProfilePath, const QString &profileUUID)
{
    // The id is checked before it becomes part of a path; callers must handle the empty result.
    if (mainProfilePath.isEmpty() || !KXProfileManager::isValidProfileId(profileUUID))
        return QString();
    return QDir::toNativeSeparators(mainProfilePath + QStringLiteral("/profiles/") + profileUUID);
}

bool holdsStoredText(const ActionData &action)
{
    static const QStringList textActions = {
        ActionKinds::kText,
        ActionKinds::kHardwareText,
        ActionKinds::kPassword,
        ActionKinds::kHardwarePassword,
    };
    // A missing or non-string pastedText reads as empty, so it counts as no stored text.
    return textActions.contains(action.UUID)
           && !action.Settings.value(QLatin1String("pastedText")).toString().isEmpty();
}

QJsonObject withoutStoredText(const QJsonObject &settings)
{
    // Works on a copy: the caller's settings keep their pastedText, and removing an absent key
    // changes nothing.
    QJsonObject result = settings;
    result.remove(QStringLiteral("pastedText"));
    return result;
}

ImageStruct keyRecord(int location, int page, const QByteArray &image, const QJsonObject &description)
{
    ImageStruct record;
    record.kind = ImageStruct::StoredKeyRecord;
    record.data = image;
    record.index = location;
    record.page = page;
    record.text = QJsonDocument(description).toJson(QJsonDocument::Compact);
    return record;
}

ImageStruct addressRecord(const QJsonDocument &address)
{
    ImageStruct record;
    record.kind = ImageStruct::DeviceAddressRecord;
    // An address belongs to no key or page, so both stay 0 and kind alone identifies the record.
    record.index = 0;
    record.page = 0;
    record.text = address.toJson(QJsonDocument::Compact);
    return record;
}

} // namespace DeviceMemoryRecords
