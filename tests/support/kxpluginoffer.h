#pragma once

#include "kxservicestandin.h"
#include "kxtestenv.h"
#include "kxtestzip.h"

#include <QRandomGenerator>
#include <QString>

namespace KXTest {

// The plugin "Pictures" 2.0 for sale at the stand-in as product 9 (what a link of the store page
// asks for with productID=9). Its package holds the manifest and `fillerBytes` bytes that do
// not pack, so that the file comes in several chunks; `file` says how it is served. The package
// is made in `folder`. Returns the folder name the plugin installs to, empty when the package
// could not be made.
inline QString offerPicturesPlugin(KXServiceStandIn &service, const QString &folder, int fillerBytes,
                                   KXServiceStandIn::File file)
{
    const QString plugin = QStringLiteral("com.example.pictures.kxPlugin");
    QByteArray filler(fillerBytes, '\0');
    for (char &byte : filler)
        byte = char(QRandomGenerator::global()->bounded(256));
    const QString package = folder + QStringLiteral("/package.zip");
    if (!makeZip(package, {{plugin + QStringLiteral("/manifest.json"),
                            R"({"Name":"Pictures","Version":"2.0","CodePath":"plugin.js",)"
                            R"("Actions":[{"UUID":"com.example.pictures.show"}]})"},
                           {plugin + QStringLiteral("/filler.bin"), filler}}))
        return QString();
    file.content = readFile(package);
    const QString path = QStringLiteral("/files/") + plugin + QStringLiteral(".kxplugin");
    service.serveFile(path, file);
    service.addProduct({{QStringLiteral("id"), QStringLiteral("9")},
                        {QStringLiteral("name"), QStringLiteral("Pictures")},
                        {QStringLiteral("version"), QStringLiteral("2.0")},
                        {QStringLiteral("download"), service.url(path)}});
    return plugin;
}

} // namespace KXTest
