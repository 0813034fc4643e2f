#pragma once

#include "kxservicestandin.h"
#include "kxtestenv.h"
#include "kxtestzip.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QString>

namespace KXTest {

// A plugin for sale at the stand-in as product `productId` named `name` (what a link of the store
// page asks for with that productID), installing to the folder "com.example.<stem>.kxPlugin".
// Its package holds the manifest and `fillerBytes` bytes that do not pack, so that the file comes
// in several chunks; `file` says how it is served. The package is made in `folder`. Returns the
// folder name the plugin installs to, empty when the package could not be made.
inline QString offerPlugin(KXServiceStandIn &service, const QString &folder, int fillerBytes,
                           KXServiceStandIn::File file, const QString &productId, const QString &name,
                           const QString &stem)
{
    const QString plugin = QStringLiteral("com.example.%1.kxPlugin").arg(stem);
    QByteArray filler(fillerBytes, '\0');
    for (char &byte : filler)
        byte = char(QRandomGenerator::global()->bounded(256));
    const QString package = folder + QStringLiteral("/package-%1.zip").arg(productId);
    const QJsonObject manifest{{QStringLiteral("Name"), name},
                               {QStringLiteral("Version"), QStringLiteral("2.0")},
                               {QStringLiteral("CodePath"), QStringLiteral("plugin.js")},
                               {QStringLiteral("Actions"),
                                QJsonArray{QJsonObject{
                                    {QStringLiteral("UUID"), QStringLiteral("com.example.%1.show").arg(stem)}}}}};
    if (!makeZip(package, {{plugin + QStringLiteral("/manifest.json"), QJsonDocument(manifest).toJson()},
                           {plugin + QStringLiteral("/filler.bin"), filler}}))
        return QString();
    file.content = readFile(package);
    const QString path = QStringLiteral("/files/") + plugin + QStringLiteral(".kxplugin");
    service.serveFile(path, file);
    service.addProduct({{QStringLiteral("id"), productId},
                        {QStringLiteral("name"), name},
                        {QStringLiteral("version"), QStringLiteral("2.0")},
                        {QStringLiteral("download"), service.url(path)}});
    return plugin;
}

// The plugin "Pictures" 2.0 for sale as product 9.
inline QString offerPicturesPlugin(KXServiceStandIn &service, const QString &folder, int fillerBytes,
                                   KXServiceStandIn::File file)
{
    return offerPlugin(service, folder, fillerBytes, file, QStringLiteral("9"), QStringLiteral("Pictures"),
                       QStringLiteral("pictures"));
}

} // namespace KXTest
