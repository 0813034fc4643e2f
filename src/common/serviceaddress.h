#pragma once

#include <QString>

// Addresses of the maker's web services. Their base addresses are not built in: each is a
// setting in the settings file, empty by default, and an empty base means the service is not
// configured, so the features that use it stay quiet and the application works offline.
namespace KXServiceAddress {

// The base address stored under the settings key, without blanks at either end and without
// trailing "/"; empty when the service is not configured.
QString baseUrl(const QString &settingKey);

// The base address of the settings key followed by "/" and the path (a leading "/" of the path
// is not doubled); empty when the service is not configured.
QString resolve(const QString &settingKey, const QString &path);

// A message for the user: the caller's translated sentence saying which service has no address,
// followed by where service addresses are set (the settings file, by its path).
QString notSetUpText(const QString &sentence);

} // namespace KXServiceAddress
