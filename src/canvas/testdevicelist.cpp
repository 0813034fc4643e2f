/*
 * Builds the address of the test device list, decides whether it may be fetched, and searches a
 * fetched document for one device. Nothing here does the fetching: listUrl gives the address and
 * lists takes the bytes.
 */
#include "canvas/testdevicelist.h"

#include "common/serviceaddress.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace TestDeviceList {

QUrl listUrl()
{
    const QString address = KXServiceAddress::resolve(QString::fromLatin1(hostSettingKey),
                                                      QString::fromLatin1(listPath));
    if (address.isEmpty())
        return QUrl();
    const QUrl url(address);
    return isAllowedAddress(url) ? url : QUrl();
}

bool isAllowedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    // QUrl keeps the scheme in lower case, so "HTTPS" passes too.
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    if (url.host() == QLatin1String("localhost"))
        return true;
    const QHostAddress host(url.host());
    return !host.isNull() && host.isLoopback();
}

bool lists(const QByteArray &document, const QString &vid, const QString &pid, const QString &deviceId)
{
    const QJsonArray entries = QJsonDocument::fromJson(document).object().value(QLatin1String("DeviceList")).toArray();
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QJsonValue listedVid = entry.value(QLatin1String("VID"));
        const QJsonValue listedPid = entry.value(QLatin1String("PID"));
        const QJsonValue listedId = entry.value(QLatin1String("DeviceID"));
        // toString gives empty text for a value that is not a string, so without the type checks a
        // numeric VID would equal an empty one.
        if (listedVid.isString() && listedPid.isString() && listedId.isString() && listedVid.toString() == vid
            && listedPid.toString() == pid && listedId.toString() == deviceId)
            return true;
    }
    return false;
}

int parseHexId(const QString &text)
{
    bool ok = false;
    // Base 16 also accepts the 0x prefix: "1A" and "0x1A" both give 26.
    const uint value = text.toUInt(&ok, 16);
    return ok ? int(value) : 0;
}

} // namespace TestDeviceList
