#include "edition/kxcoreconfiguration.h"

#include "common/serviceaddress.h"
#include "edition/kxedition.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMutex>
#include <QMutexLocker>
#include <QUrl>

// The edition configuration is compiled in and never changes while the program runs: each
// edition's file is read once and kept under its own path, so a test that runs as another
// edition reads that edition's file.

namespace {

enum class ReadResult { Ok, Missing, OpenFailed, ParseFailed };

struct EditionDocument
{
    ReadResult result = ReadResult::Missing;
    QString parseError;
    QJsonObject root;
};

EditionDocument readDocumentAt(const QString &path)
{
    EditionDocument document;
    if (path.isEmpty() || !QFile::exists(path))
        return document;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        document.result = ReadResult::OpenFailed;
        return document;
    }
    QByteArray data = file.readAll();
    file.close();
    // Several editions' files begin with a byte-order mark.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError) {
        document.result = ReadResult::ParseFailed;
        document.parseError = error.errorString();
        return document;
    }
    document.result = ReadResult::Ok;
    document.root = json.object();
    return document;
}

// Titles ask for the edition on every paint: the file is parsed once per edition.
EditionDocument readDocument()
{
    static QMutex lock;
    static QHash<QString, EditionDocument> kept;
    const QString path = KXCoreConfiguration::getCoreConfigurationFilePath();
    QMutexLocker locker(&lock);
    auto found = kept.constFind(path);
    if (found == kept.constEnd())
        found = kept.insert(path, readDocumentAt(path));
    return *found;
}

// The edition's settings object: the member of "Software" named by "SoftwareUUID".
QJsonObject editionSettings(const EditionDocument &document)
{
    if (document.result != ReadResult::Ok)
        return QJsonObject();
    const QJsonObject software = document.root.value(QLatin1String("Software")).toObject();
    const QString editionId = document.root.value(QLatin1String("SoftwareUUID")).toString();
    if (editionId.isEmpty())
        return QJsonObject();
    return software.value(editionId).toObject();
}

QString readString(const char *key)
{
    return editionSettings(readDocument()).value(QLatin1String(key)).toString();
}

// The version-check addresses are kept host-relative in the configuration. Their host is the
// checking service's own address when a service checks (nothing is checked while that is not
// set), else the maker's content host; each is a setting. Full addresses (http or https) stand
// as they are.
QString contentAddress(const char *key, const QString &serviceKey)
{
    const QString hostKey = serviceKey.isEmpty() ? QStringLiteral("ContentDeliveryHost/BaseUrl") : serviceKey;
    const QString value = readString(key);
    if (value.isEmpty() || KXServiceAddress::baseUrl(hostKey).isEmpty())
        return QString();
    const QString scheme = QUrl(value).scheme();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return value;
    return KXServiceAddress::resolve(hostKey, value);
}

} // namespace

QString KXCoreConfiguration::getCoreConfigurationFilePath()
{
    return KXEdition::configurationPathFor(KXEdition::editionKey());
}

QString KXCoreConfiguration::getSoftwareUUID()
{
    const EditionDocument document = readDocument();
    if (document.result != ReadResult::Ok)
        return QString();
    return document.root.value(QLatin1String("SoftwareUUID")).toString();
}

QStringList KXCoreConfiguration::getSupportDevice()
{
    const EditionDocument document = readDocument();
    switch (document.result) {
    case ReadResult::Missing: qCritical() << "Kexora core configuration file is not exists."; return QStringList();
    case ReadResult::OpenFailed: qCritical() << "Can not open Kexora core configuration file."; return QStringList();
    case ReadResult::ParseFailed: qCritical() << document.parseError; return QStringList();
    case ReadResult::Ok: break;
    }
    QStringList devices;
    const QJsonArray entries = editionSettings(document).value(QLatin1String("SupportDevices")).toArray();
    for (const QJsonValue &entry : entries) {
        if (entry.isString())
            devices.append(entry.toString());
    }
    return devices;
}

QString KXCoreConfiguration::getSupportedDefaultDevice()
{
    const QStringList devices = getSupportDevice();
    return devices.isEmpty() ? QString() : devices.first();
}

bool KXCoreConfiguration::getSplashDrawTextEnableFlags()
{
    const QJsonObject settings = editionSettings(readDocument());
    const QLatin1String key("SplashDrawTextEnableFlags");
    if (!settings.contains(key))
        return true;
    return settings.value(key).toBool(false);
}

QString KXCoreConfiguration::getSplashImage_Windows()
{
    return readString("SplashImage_Windows");
}
QString KXCoreConfiguration::getSplashImage_Mac()
{
    return readString("SplashImage_Mac");
}
QString KXCoreConfiguration::getSplashCentreText()
{
    return readString("SplashCentreText");
}
QString KXCoreConfiguration::getSoftwareIcon()
{
    return readString("SoftwareIcon");
}
QString KXCoreConfiguration::getSoftwareIcon_Windows()
{
    return readString("SoftwareIcon_Windows");
}
QString KXCoreConfiguration::getSoftwareIcon_Mac()
{
    return readString("SoftwareIcon_Mac");
}
QString KXCoreConfiguration::getSoftwareName()
{
    return readString("SoftwareName");
}
QString KXCoreConfiguration::getCategory()
{
    return readString("Category");
}
QString KXCoreConfiguration::getStoreDiscoverCustomParameter()
{
    return readString("StoreDiscoverCustomParameter");
}
QString KXCoreConfiguration::getSoftwareUrl()
{
    return readString("SoftwareUrl");
}

QString KXCoreConfiguration::getUpdateInformationUrl_Windows(const QString &serviceKey)
{
    return contentAddress("UpdateInformationUrl_Windows_libcef", serviceKey);
}

QString KXCoreConfiguration::getUpdateInformationUrl_Mac(const QString &serviceKey)
{
    return contentAddress("UpdateInformationUrl_Mac_libcef", serviceKey);
}

QString KXCoreConfiguration::getFirmwareInformationUrl(const QString &serviceKey)
{
    return contentAddress("FirmwareInformationUrl", serviceKey);
}
