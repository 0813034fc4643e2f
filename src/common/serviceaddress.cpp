#include "common/serviceaddress.h"

#include "common/utilities_paths.h"

#include <QSettings>

namespace KXServiceAddress {

QString baseUrl(const QString &settingKey)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    QString base = settings.value(settingKey).toString().trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

QString resolve(const QString &settingKey, const QString &path)
{
    const QString base = baseUrl(settingKey);
    if (base.isEmpty())
        return QString();
    return path.startsWith(QLatin1Char('/')) ? base + path : base + QLatin1Char('/') + path;
}

} // namespace KXServiceAddress
