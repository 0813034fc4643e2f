#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The list of network test devices that may play the part of a key device, as the maker's
// content server publishes it: {"DeviceList": [{"VID": "...", "PID": "...", "DeviceID": "..."}]}.
namespace TestDeviceList {

inline constexpr char listPath[] = "/Custom/Test/TestDevice.json";
inline constexpr char hostSettingKey[] = "ContentDeliveryHost/BaseUrl";

// Where the list is fetched: the content host of the settings file followed by the list's path.
// Invalid when the host is not configured, and when the address is not HTTPS (plain HTTP only to
// this computer itself).
QUrl listUrl();
// Whether a fetch may go to the address.
bool isAllowedAddress(const QUrl &url);

// Whether the list names a client with exactly these texts (case-sensitive). A document that is
// not a list names nobody.
bool lists(const QByteArray &document, const QString &vid, const QString &pid, const QString &deviceId);

// A vendor or product id text as a hexadecimal number; 0 when it is not a hexadecimal 32-bit
// number.
int parseHexId(const QString &text);

} // namespace TestDeviceList
