#include "devicemodel/utilities_devicedescription.h"

#include "common/utilities_account.h"
#include "common/utilities_json.h"
#include "common/utilities_language.h"
#include "common/utilities_startup.h"
#include "devicemodel/modelkeytables.h"
#include "edition/devicedatasheet.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMutex>
#include <QMutexLocker>
#include <QSysInfo>

#include <functional>
#include <optional>

namespace Utilities {

namespace {

// Every description made in this run, by a key of its own form. The keys keep the parts apart
// (the model key's length, a separator after the USB name), so two devices whose model key and
// serial number run together to the same text still get descriptions of their own.
struct DescriptionCache
{
    QMutex mutex;
    QHash<QString, QJsonObject> descriptions;
};

DescriptionCache &descriptionCache()
{
    static DescriptionCache cache;
    return cache;
}

QString modelCacheKey(const QString &model, const QString &serial)
{
    return QStringLiteral("model:") + QString::number(model.size()) + QLatin1Char(':') + model + serial;
}

QString usbCacheKey(const QString &name, const QString &serial)
{
    return QStringLiteral("usb:") + name + QLatin1Char('|') + serial;
}

bool idInUse(const QHash<QString, QJsonObject> &descriptions, const QString &id)
{
    for (const QJsonObject &description : descriptions) {
        if (description.value(QLatin1String("id")).toString() == id)
            return true;
    }
    return false;
}

// The MD5 digest of `text` in lower-case hexadecimal, or, when a description already has that
// id, a random one that none has. Called with the cache locked.
QString uniqueId(const QHash<QString, QJsonObject> &descriptions, const QString &text)
{
    QString id = QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    while (idInUse(descriptions, id))
        id = getRandomString(32, true, false);
    return id;
}

QJsonObject gridObject(int columns, int rows)
{
    return QJsonObject{{QStringLiteral("columns"), columns}, {QStringLiteral("rows"), rows}};
}

// The key grid announced for a model: the first rule that names it, or its family, decides.
QJsonObject descriptionSize(const QString &model)
{
    const int family = static_cast<int>(DeviceDatasheet::getOriginType(model));
    for (const KXModelTables::SizeRule &rule : KXModelTables::descriptionSizeRules()) {
        const bool matches = rule.family != 0 ? family == rule.family : rule.keys.contains(model);
        if (matches)
            return gridObject(rule.columns, rule.rows);
    }
    return gridObject(1, 1);
}

QJsonObject describe(const QString &cacheKey, const QString &idText,
                     const std::function<QJsonObject(const QString &id)> &build)
{
    DescriptionCache &cache = descriptionCache();
    QMutexLocker locker(&cache.mutex);
    const auto it = cache.descriptions.constFind(cacheKey);
    if (it != cache.descriptions.constEnd())
        return it.value();
    const QJsonObject description = build(uniqueId(cache.descriptions, idText));
    cache.descriptions.insert(cacheKey, description);
    return description;
}

// The plugin's id from its folder name: the name without its ".kxPlugin" or ".takivPlugin"
// ending (any letter case); short names as they are; none when neither applies.
std::optional<QString> pluginUuid(const QString &folderName)
{
    if (folderName.size() < 10)
        return folderName;
    const QString lower = folderName.toLower();
    for (const QLatin1String suffix : {QLatin1String("kxplugin"), QLatin1String("takivplugin")}) {
        if (lower.endsWith(suffix))
            return folderName.left(qMax<qsizetype>(0, folderName.size() - suffix.size() - 1));
    }
    return std::nullopt;
}

QJsonObject applicationInfo(const QString &editionId)
{
    return QJsonObject{
        {QStringLiteral("font"), getSoftwareDefaultFontFamily()},
        {QStringLiteral("language"), getTranslatedFileName(editionId)},
        {QStringLiteral("platform"), QStringLiteral("linux")},
        {QStringLiteral("platformVersion"), QSysInfo::kernelVersion()},
        {QStringLiteral("version"), getSoftwareVersion()},
    };
}

QJsonObject fixedColors()
{
    return QJsonObject{
        {QStringLiteral("buttonMouseOverBackgroundColor"), QStringLiteral("#464646FF")},
        {QStringLiteral("buttonPressedBackgroundColor"), QStringLiteral("#303030FF")},
        {QStringLiteral("buttonPressedBorderColor"), QStringLiteral("#646464FF")},
        {QStringLiteral("buttonPressedTextColor"), QStringLiteral("#969696FF")},
        {QStringLiteral("highlightColor"), QStringLiteral("#0078FFFF")},
    };
}

} // namespace

QJsonObject getDeviceInfo(const QString &model, const QString &serialNumber)
{
    return describe(modelCacheKey(model, serialNumber), model + serialNumber, [&](const QString &id) {
        return QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), model},
            {QStringLiteral("size"), descriptionSize(model)},
            {QStringLiteral("type"), 0},
        };
    });
}

QString deviceId(const QString &model, const QString &serialNumber)
{
    return getDeviceInfo(model, serialNumber).value(QLatin1String("id")).toString();
}

QJsonObject getDeviceInfo(int vendorId, int productId, const QString &serialNumber)
{
    const QString name = QStringLiteral("%1:%2")
                             .arg(static_cast<uint>(vendorId), 4, 16, QLatin1Char('0'))
                             .arg(static_cast<uint>(productId), 4, 16, QLatin1Char('0'));
    return describe(usbCacheKey(name, serialNumber), name, [&](const QString &id) {
        return QJsonObject{
            {QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("size"), gridObject(1, 1)},
            {QStringLiteral("type"), 0},
            {QStringLiteral("hardwareInfo"), QJsonObject{{QStringLiteral("vid"), vendorId},
                                                         {QStringLiteral("pid"), productId},
                                                         {QStringLiteral("serialNumber"), serialNumber}}},
        };
    });
}

QJsonObject prepareInfo(const QString &editionId, const QString &pluginName, const QJsonObject &manifest,
                        QList<QPair<QString, QString>> devices)
{
    QJsonArray deviceArray;
    for (const QPair<QString, QString> &device : devices)
        deviceArray.append(getDeviceInfo(device.first, device.second));

    QJsonObject plugin{{QStringLiteral("version"), manifest.value(QLatin1String("Version")).toString()}};
    if (const std::optional<QString> uuid = pluginUuid(pluginName))
        plugin.insert(QStringLiteral("uuid"), *uuid);

    return QJsonObject{
        {QStringLiteral("application"), applicationInfo(editionId)},
        {QStringLiteral("colors"), fixedColors()},
        {QStringLiteral("devicePixelRatio"), 1},
        {QStringLiteral("devices"), deviceArray},
        {QStringLiteral("plugin"), plugin},
    };
}

QJsonObject prepareInfo(const QString &editionId, const QString &pluginPath, QList<QPair<QString, QString>> devices)
{
    if (pluginPath.isEmpty() || !QFileInfo::exists(pluginPath))
        return QJsonObject();
    // The plugin's id comes from the folder's own name, as for a launched plugin.
    const QString folderName = QFileInfo(QDir::cleanPath(pluginPath)).fileName();
    return prepareInfo(editionId, folderName, getManifestJsonData(pluginPath), std::move(devices));
}

} // namespace Utilities
