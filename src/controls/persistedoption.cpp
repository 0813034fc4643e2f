/*
 * Passes reads and writes of single options on to the shared settings object.
 */
#include "controls/persistedoption.h"

#include "common/utilities_paths.h"
#include "common/kxsettings.h"

namespace PersistedOption {

QVariant read(const QString &key, const QVariant &whenMissing)
{
    return KXSettings::instance().value(key, whenMissing);
}

void write(const QString &key, const QVariant &value)
{
    KXSettings::instance().setValue(key, value);
}

bool readFlag(const QString &key, bool whenMissing)
{
    // A bool converts to "true" or "false", so whenMissing goes through the same test as a stored
    // text.
    const QString text = read(key, whenMissing).toString();
    return !(text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("false"));
}

} // namespace PersistedOption
