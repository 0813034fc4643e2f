#include "controls/persistedoption.h"

#include "common/utilities_paths.h"

#include <QSettings>

namespace PersistedOption {

QVariant read(const QString &key, const QVariant &whenMissing)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    return settings.value(key, whenMissing);
}

void write(const QString &key, const QVariant &value)
{
    QSettings settings(Utilities::getKexoraConfigFilePath(), QSettings::IniFormat);
    settings.setValue(key, value);
    settings.sync();
}

bool readFlag(const QString &key, bool whenMissing)
{
    const QString text = read(key, whenMissing).toString();
    return !(text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("false"));
}

} // namespace PersistedOption
