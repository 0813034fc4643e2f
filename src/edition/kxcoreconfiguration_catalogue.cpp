/*
 * Answers catalogue records, key grid sizes, the model key of a connected device and update-tool
 * names from the constant device tables. Records with a fixed name come from a hash built once,
 * while those named by the edition are put together on each call. Grid sizes come from a separate
 * ordered list, so they don't depend on the catalogue.
 */
#include "edition/kxcoreconfiguration.h"

#include "edition/devicedatasheet.h"
#include "edition/devicetables.h"

#include <QHash>
#include <QJsonObject>

namespace {

const QHash<QString, KXDeviceTables::CatalogueEntry> &fixedCatalogue()
{
    static const QHash<QString, KXDeviceTables::CatalogueEntry> entries = [] {
        QHash<QString, KXDeviceTables::CatalogueEntry> map;
        for (const auto &entry : KXDeviceTables::catalogueFixedEntries())
            map.insert(entry.key.toString(), entry);
        return map;
    }();
    return entries;
}

QJsonObject catalogueRecord(const QString &name, int columns, int rows)
{
    QJsonObject size;
    size.insert(QStringLiteral("columns"), columns);
    size.insert(QStringLiteral("rows"), rows);
    QJsonObject record;
    record.insert(QStringLiteral("name"), name);
    record.insert(QStringLiteral("size"), size);
    record.insert(QStringLiteral("type"), 0);
    return record;
}

} // namespace

QJsonObject KXCoreConfiguration::getDeviceInfo(QString deviceUUID)
{
    const auto &fixed = fixedCatalogue();
    const auto it = fixed.constFind(deviceUUID);
    if (it != fixed.cend())
        return catalogueRecord(it->name.toString(), it->columns, it->rows);

    // The name is chosen only for the matching key, since each candidate the edition refuses has
    // side effects.
    for (const auto &grid : KXDeviceTables::catalogueEditionNamedGrids()) {
        if (grid.key != deviceUUID)
            continue;
        const auto *model = KXDeviceTables::findEditionNamedModel(grid.key);
        // Every key of the grid table must also be an edition-named model, as the pointer is
        // dereferenced next.
        Q_ASSERT(model);
        return catalogueRecord(KXDeviceTables::chooseEditionName(*model), grid.columns, grid.rows);
    }
    return QJsonObject();
}

QSize KXCoreConfiguration::getDeviceInfoSize(QString deviceUUID)
{
    // The family is looked up at most once, and only if the walk reaches a family step. The first
    // matching step wins, so a model's own key step must stand before its family's step to
    // override it.
    bool familyKnown = false;
    DeviceOriginType family = DeviceOriginType::Unmapped;
    for (const auto &step : KXDeviceTables::gridSteps()) {
        if (step.family == DeviceOriginType::Unmapped) {
            if (step.key == deviceUUID)
                return QSize(step.columns, step.rows);
            continue;
        }
        if (!familyKnown) {
            family = DeviceDatasheet::getOriginType(deviceUUID);
            familyKnown = true;
        }
        if (family == step.family)
            return QSize(step.columns, step.rows);
    }
    return QSize(-1, -1);
}

QString KXCoreConfiguration::getDeviceByVidPid(int vid, int pid)
{
    const QString uuid = DeviceDatasheet::getDeviceUUIDByVpid(quint32(vid), quint32(pid));
    return uuid.isEmpty() ? QStringLiteral("UnknownDevice") : uuid;
}

QString KXCoreConfiguration::GetDevNameFromUpdateTool(QString deviceUUID)
{
    // The display name is only the starting value: a row in the same-name list replaces it with
    // the key, and a rename row, checked last, overrides both.
    QString name = getDeviceInfoName(deviceUUID);
    for (QStringView key : KXDeviceTables::updateToolSameNames(KXDeviceTables::CatalogueLookup)) {
        if (key == deviceUUID)
            name = deviceUUID;
    }
    for (const auto &row : KXDeviceTables::updateToolRenames(KXDeviceTables::CatalogueLookup)) {
        if (row.key == deviceUUID)
            name = row.name.toString();
    }
    return name.isEmpty() ? QStringLiteral("UnKnow") : name;
}
