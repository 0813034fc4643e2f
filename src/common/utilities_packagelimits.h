#pragma once

#include <QString>

// How large a package may be once unpacked, checked from the archive's directory before
// anything is unpacked: one size limit per kind of package and one limit of the compression
// ratio, each a setting of the settings file ("PackageLimits/..."), with defaults that every
// real package keeps far below.
namespace Utilities {

enum class PackageKind { Profile, Plugin, IconPack, Action, Bundle, KeycapPack };

// The settings keys: "PackageLimits/ProfileMaxMB", ".../PluginMaxMB", ".../IconPackMaxMB",
// ".../ActionMaxMB", ".../BundleMaxMB", ".../KeycapPackMaxMB" (megabytes of 2^20 bytes) and
// "PackageLimits/MaxCompressionRatio" (unpacked size over package size).
qint64 packageSizeLimit(PackageKind kind);
double packageRatioLimit();
// The kind of the packages that are put into a folder of the application data ("plugins",
// "icons", "profiles", the key-cap packs' "keycap" and "yiflan8keycap"); any other folder takes
// bundles' limit.
PackageKind packageKindOfFolder(const QString &folderName);
// The name of a kind as a sentence starts it, in the user's language ("The icon pack").
QString packageKindName(PackageKind kind);

// Why a package may not be unpacked, in the user's language, naming the package and the sizes;
// empty when it may (also when its directory cannot be read: the unpacker then says why).
// `logged` (when given) receives the same in English for the log.
QString packageRefusal(const QString &packagePath, PackageKind kind, QString *logged = nullptr);

} // namespace Utilities
