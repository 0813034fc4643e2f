/*
 * Reads service base addresses from the settings, joins paths to them, and words the message for a
 * service that has none.
 */
#include "common/serviceaddress.h"

#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "common/kxsettings.h"

#include <QDir>

namespace KXServiceAddress {

QString baseUrl(const QString &settingKey)
{
    KXSettings &settings = KXSettings::instance();
    QString base = settings.value(settingKey).toString().trimmed();
    // A loop, since several slashes may trail: "host/api//" becomes "host/api", and a lone "/"
    // becomes empty, which counts as not configured.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString resolve(const QString &settingKey, const QString &path)
{
    const QString base = baseUrl(settingKey);
    // Without this check the path alone would come back and look like an address.
    if (base.isEmpty())
        return QString();
    return path.startsWith(QLatin1Char('/')) ? base + path : base + QLatin1Char('/') + path;
}

QString notSetUpText(const QString &sentence)
{
    const QString where = LanguageUtilities::instance()
                              ->getTranslation(QStringLiteral("ServiceAddressWhere"),
                                               QStringLiteral(
                                                   "网络服务的地址在设置文件 %1 中设置，README 中列出了这些地址。"))
                              .arg(QDir::toNativeSeparators(Utilities::getKexoraConfigFilePath()));
    return sentence + QLatin1Char('\n') + where;
}

} // namespace KXServiceAddress
