#pragma once

#include "common/actionkindnames.h"
#include "profile/actiondata.h"
#include "kxlibrary/imagestruct.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// The records of a profile kept in a device's own memory, built without widgets or devices.
namespace DeviceMemoryRecords {

// The model that keeps a profile in its memory is ModelGroups::isProfileMemoryModel.
inline constexpr QLatin1String openFolderAction = ActionKinds::kProfileOpenChild;

// The description of a key the device keeps beside its image: "Position", "Name", "Settings",
// "State", "States" and "UUID" of the action.
QJsonObject keyDescription(const ActionData &action);

// The folder of an open-folder action: "<main profile folder>/profiles/<id>" in native
// separators. Empty when the id is not one plain folder name (empty, "..", separators), so a
// stored id can never lead out of the main profile.
QString folderPath(const QString &mainProfilePath, const QString &profileUUID);

// Text and password actions whose settings hold a text ("pastedText").
bool holdsStoredText(const ActionData &action);
// The settings without their stored text.
QJsonObject withoutStoredText(const QJsonObject &settings);

// A key record: kind 7, the key image (JPEG), the key location, the page (1 for the main page,
// folder key location + 1 in a folder) and the description as compact JSON.
ImageStruct keyRecord(int location, int page, const QByteArray &image, const QJsonObject &description);
// The device address record: kind 10, the address document as compact JSON.
ImageStruct addressRecord(const QJsonDocument &address);

} // namespace DeviceMemoryRecords
