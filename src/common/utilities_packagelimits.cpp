/*
 * Decides whether a package may be unpacked, from the sizes its archive listing declares. A switch
 * over the kind yields the settings key, default limit and name texts, which the limit and naming
 * functions share. The refusal check lists the archive, tests total size first and compression
 * ratio second, and returns a translated sentence, or an empty string when neither limit is
 * exceeded. Limits are read from the settings on each call, so a changed value applies to the next
 * check.
 */
#include "common/utilities_packagelimits.h"

#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "kxlibrary/zipmanager.h"
#include "common/kxsettings.h"

#include <QFileInfo>

namespace Utilities {

namespace {

// The pointers refer to string literals, so copies stay valid. defaultName holds UTF-8 and must be
// decoded as such; the two keys are plain ASCII.
struct KindFacts
{
    const char *key;
    qint64 defaultMegabytes;
    const char *translationKey;
    const char *defaultName;
};

KindFacts factsOf(PackageKind kind)
{
    switch (kind) {
    case PackageKind::Profile: return {"ProfileMaxMB", 512, "PackageKindProfile", "场景包"};
    case PackageKind::Plugin: return {"PluginMaxMB", 1024, "PackageKindPlugin", "插件包"};
    case PackageKind::IconPack: return {"IconPackMaxMB", 512, "PackageKindIconPack", "图标包"};
    case PackageKind::Action: return {"ActionMaxMB", 64, "PackageKindAction", "按键动作包"};
    case PackageKind::KeycapPack: return {"KeycapPackMaxMB", 512, "PackageKindKeycapPack", "键帽包"};
    case PackageKind::Bundle: break;
    }
    // Bundle leaves the switch to arrive here, so a value outside the enumeration also gets the
    // bundle facts.
    return {"BundleMaxMB", 2048, "PackageKindBundle", "资源包"};
}

QString megabytes(qint64 bytes)
{
    // One decimal below 10 MB, none from there on: 1572864 bytes give "1.5", 10485760 give "10".
    return QString::number(double(bytes) / double(1 << 20), 'f', bytes < (qint64(10) << 20) ? 1 : 0);
}

} // namespace

qint64 packageSizeLimit(PackageKind kind)
{
    const KindFacts facts = factsOf(kind);
    KXSettings &settings = KXSettings::instance();
    bool ok = false;
    const qint64 megabytes = settings
                                 .value(QStringLiteral("PackageLimits/") + QLatin1String(facts.key),
                                        facts.defaultMegabytes)
                                 .toLongLong(&ok);
    // A zero, negative or non-numeric setting falls back to the default, so 0 does not mean
    // unlimited. The shift turns megabytes into bytes: 64 becomes 67108864.
    return (ok && megabytes > 0 ? megabytes : facts.defaultMegabytes) << 20;
}

double packageRatioLimit()
{
    KXSettings &settings = KXSettings::instance();
    bool ok = false;
    const double ratio = settings.value(QStringLiteral("PackageLimits/MaxCompressionRatio"), 100.0).toDouble(&ok);
    return ok && ratio >= 1.0 ? ratio : 100.0;
}

// Matches the bare folder name exactly, including case; a longer path counts as a bundle. Action
// is never returned here.
PackageKind packageKindOfFolder(const QString &folderName)
{
    if (folderName == QLatin1String("plugins"))
        return PackageKind::Plugin;
    if (folderName == QLatin1String("icons"))
        return PackageKind::IconPack;
    if (folderName == QLatin1String("profiles"))
        return PackageKind::Profile;
    if (folderName == QLatin1String("keycap") || folderName == QLatin1String("yiflan8keycap"))
        return PackageKind::KeycapPack;
    return PackageKind::Bundle;
}

QString packageKindName(PackageKind kind)
{
    const KindFacts facts = factsOf(kind);
    return LanguageUtilities::instance()->getTranslation(QLatin1String(facts.translationKey),
                                                         QString::fromUtf8(facts.defaultName));
}

QString packageRefusal(const QString &packagePath, PackageKind kind, QString *logged)
{
    const ZipManager::Inventory listed = ZipManager::inventory(packagePath);
    if (!listed.read)
        return QString();
    const qint64 limit = packageSizeLimit(kind);
    const double ratio = packageRatioLimit();
    const QString name = QFileInfo(packagePath).fileName();
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString kindName = packageKindName(kind);
    // A package of exactly the limit passes.
    if (listed.unpackedBytes > limit) {
        if (logged)
            *logged = QStringLiteral("the package \"%1\" (%2 MB) would unpack to %3 MB, more than the %4 MB allowed")
                          .arg(name, megabytes(listed.archiveBytes), megabytes(listed.unpackedBytes), megabytes(limit));
        return language
            ->getTranslation(QStringLiteral("PackageTooLarge"),
                             QStringLiteral("%1“%2”（%3 MB）解压后将有 %4 MB，超过允许的 %5 MB，未安装任何内容。"))
            .arg(kindName, name, megabytes(listed.archiveBytes), megabytes(listed.unpackedBytes), megabytes(limit));
    }
    // The ratio counts only above a floor of unpacked bytes, so small, highly compressible
    // packages are not refused for it.
    if (listed.unpackedBytes > ZipManager::ratioFloorBytes && listed.ratio() > ratio) {
        if (logged)
            *logged =
                QStringLiteral(
                    "the package \"%1\" (%2 MB) would unpack to %3 MB, %4 times its size, more than the %5 times allowed")
                    .arg(name, megabytes(listed.archiveBytes), megabytes(listed.unpackedBytes))
                    .arg(listed.ratio(), 0, 'f', 0)
                    .arg(ratio, 0, 'f', 0);
        // The first call fills %1 to %4 with strings; the ratios need number formatting, so they
        // follow separately and take %5 and %6 in that order.
        return language
            ->getTranslation(
                QStringLiteral("PackageTooCompressed"),
                QStringLiteral("%1“%2”（%3 MB）解压后将有 %4 MB，是其大小的 %5 倍，超过允许的 %6 倍，未安装任何内容。"))
            .arg(kindName, name, megabytes(listed.archiveBytes), megabytes(listed.unpackedBytes))
            .arg(listed.ratio(), 0, 'f', 0)
            .arg(ratio, 0, 'f', 0);
    }
    return QString();
}

} // namespace Utilities
