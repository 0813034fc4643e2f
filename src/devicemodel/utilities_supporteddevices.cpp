#include "devicemodel/utilities_supporteddevices.h"

#include "devicemodel/modelkeytables.h"
#include "edition/devicedatasheet.h"
#include "edition/kxedition.h"
#include "edition/registry/supportdevicesfactoryregistry.h"

#include <QHash>
#include <QSet>

namespace Utilities {

namespace {

using namespace KXModelTables;

const QSet<QString> &supportedSet()
{
    static const QSet<QString> set = supportedModels().toSet();
    return set;
}

const QSet<QString> &updatableSet()
{
    static const QSet<QString> set = updatableModels().toSet();
    return set;
}

const QHash<QString, QString> &updateToolNames()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> table;
        for (const QStringView key : updateToolSameNames())
            table.insert(key.toString(), key.toString());
        for (const KeyAndText &row : updateToolOwnNames())
            table.insert(row.key.toString(), row.text.toString());
        return table;
    }();
    return names;
}

constexpr int kLampVendorId = 0x6603;
constexpr int kLampProductId = 1;

} // namespace

bool isSoftwareSupportDevice(const QString &model)
{
    if (supportedSet().contains(model))
        return true;
    const DeviceOriginType type = DeviceDatasheet::getOriginType(model);
    return type == DeviceOriginType::Bajem90Family || type == DeviceOriginType::Kepov373Family;
}

bool isSoftwareSupportDevice(int vendorId, int productId)
{
    // The running edition's own set, made anew for each question.
    const QSharedPointer<CustomSupportDevicesFactoryBase> factory =
        SupportDevicesFactoryRegistry::instance().getFactory(KXEdition::editionKey());
    if (factory) {
        const QSharedPointer<CustomSupportDevicesBase> set = factory->CreateInstance();
        if (set && set->isSupported(vendorId, productId))
            return true;
    }
    for (const VpidEntry &row : DeviceDatasheet::Vpid2UUID_Datasheet()) {
        if (row.vid == static_cast<quint32>(vendorId) && row.pid == static_cast<quint32>(productId))
            return true;
    }
    return false;
}

bool isLampControlDevice(int vendorId, int productId)
{
    return vendorId == kLampVendorId && productId == kLampProductId;
}

bool GetDevUpdateToolCanUpdate_dev(QString model)
{
    return updatableSet().contains(model) || DeviceDatasheet::getOriginType(model) == DeviceOriginType::Bajem90Family;
}

QString GetDevNameFromUpdateTool(QString model)
{
    return updateToolNames().value(model, QStringLiteral("UnKnow"));
}

} // namespace Utilities
