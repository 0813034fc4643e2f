#pragma once

#include "../cell/celltesthelpers.h"

#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "profile/kxprofilemanager.h"

#include <QJsonArray>
#include <QJsonObject>

// Cells of the fixture profile for the settings forms: one action placed at "1,2" of the main
// page, whose settings the forms edit and the profile stores.
namespace FormTest {

inline void placeAction(KXActionCanvasLabel &cell, const QString &uuid, const QJsonObject &settings)
{
    CellTest::showMainPage(cell);
    ActionData record = cell.record().getActionData();
    record.UUID = uuid;
    record.coordinates = QStringLiteral("1,2");
    record.Settings = settings;
    cell.record().setActionData(record);
}

// A multi-action with `items` steps (text actions).
inline void placeMultiAction(KXActionCanvasLabel &cell, const QString &uuid, const QJsonObject &settings, int items)
{
    placeAction(cell, uuid, settings);
    QJsonArray steps;
    for (int i = 0; i < items; ++i)
        steps.append(QJsonObject{{QStringLiteral("UUID"), QStringLiteral("com.brenwick.kexora.system.text")},
                                 {QStringLiteral("Settings"), QJsonObject()}});
    KXActionCanvasLabelTestAccess::setRecordField(cell, &ActionData::Actions, steps);
}

// The settings of the action at "1,2" as the main page's manifest on disk holds them.
inline QJsonObject storedSettings()
{
    return CellTest::storedAction(CellTest::mainFolder(), QStringLiteral("1,2"))
        .value(QStringLiteral("Settings"))
        .toObject();
}

// The fixture's main profile as the main profile of the current device (model and serial of
// the fixture).
inline bool useFixtureAsCurrentMain()
{
    const QString model = QStringLiteral("Xustor338V3");
    const QString serial = QStringLiteral("ABC123");
    Utilities::saveCurrentDevice(model);
    Utilities::saveCurrentSerialNumber(serial);
    return Utilities::saveDeviceConfig(model, CellTest::mainId, CellTest::mainFolder(), serial, QString());
}

// The profile store's record of the last edited settings.
inline QMap<QString, QJsonObject> lastEdited()
{
    return KXProfileManager::instance()->tmpActionSettings;
}

}
