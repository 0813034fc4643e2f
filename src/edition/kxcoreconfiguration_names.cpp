#include "edition/kxcoreconfiguration.h"

#include "edition/devicetables.h"

#include <QHash>

namespace KXDeviceTables {

const EditionNamedModel *findEditionNamedModel(QStringView key)
{
    for (const EditionNamedModel &model : editionNamedModels()) {
        if (model.key == key)
            return &model;
    }
    return nullptr;
}

QString chooseEditionName(const EditionNamedModel &model)
{
    for (QStringView candidate : model.candidates) {
        const QString name = candidate.toString();
        if (KXCoreConfiguration::isSupportThisDevice(name))
            return name;
    }
    return model.fallback.toString();
}

} // namespace KXDeviceTables

namespace {

// Model key -> fixed display name. The rows are constant, so the hash is built once.
const QHash<QString, QString> &fixedDisplayNames()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> map;
        for (QStringView key : KXDeviceTables::sameNameModels())
            map.insert(key.toString(), key.toString());
        for (const auto &row : KXDeviceTables::ownNameModels())
            map.insert(row.key.toString(), row.name.toString());
        return map;
    }();
    return names;
}

} // namespace

QString KXCoreConfiguration::getDeviceInfoName(QString deviceUUID)
{
    const auto &names = fixedDisplayNames();
    const auto it = names.constFind(deviceUUID);
    if (it != names.cend())
        return it.value();
    // Only the models named by the edition are decided, and only when asked for: each refused
    // candidate costs a support decision that rewrites the diagnostic file.
    if (const auto *model = KXDeviceTables::findEditionNamedModel(deviceUUID))
        return KXDeviceTables::chooseEditionName(*model);
    return QString();
}

QString KXCoreConfiguration::getDeviceByDeviceInfoName(const QString &deviceInfoName)
{
    // Names of every edition lead to their model; built once, on first use, thread-safely.
    static const QHash<QString, QString> models = [] {
        QHash<QString, QString> map;
        const auto &names = fixedDisplayNames();
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            map.insert(it.value(), it.key());
        for (const auto &row : KXDeviceTables::extraReverseNames())
            map.insert(row.name.toString(), row.key.toString());
        return map;
    }();
    return models.value(deviceInfoName);
}
