/*
 * Answers questions about action kinds and models and converts values that plugins supply, keeping
 * no state between calls. The kind and model questions go to ActionKinds and ModelGroups, while
 * the image, light, path and settings helpers work on their arguments. Light data takes two steps,
 * one byte per array element and then a cut to the packet's size. Both inside-a-folder checks
 * compare canonical paths, so links and dot segments are resolved before the prefix test.
 */
#include "canvas/plugincommandrules.h"

#include "common/actionkinds.h"
#include "device/devicepacket.h"
#include "devicemodel/modelgroups.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonValue>

#include <cmath>

namespace PluginCommandRules {

bool isMultiActionKind(const QString &actionUUID)
{
    // Holds other actions, except the carousel: its key shows its own picture until its timer
    // turns to a step, so a plugin's change to it is drawn and sent like a plain key's.
    return ActionKinds::holdsOtherActions(actionUUID) && actionUUID != ActionKinds::kCarousel;
}

bool isGuardedSendModel(const QString &modelKey)
{
    // The models with separate key, screen-saver and GIF pages (family 13 among them).
    return ModelGroups::isThreeModeModel(modelKey);
}

bool isScreenBehindKeysModel(const QString &modelKey)
{
    return ModelGroups::isFeflev961Family(modelKey);
}

bool isStreamingRestrictedModel(const QString &modelKey)
{
    return ModelGroups::isStreamingRestrictedModel(modelKey);
}

bool isDataImage(const QString &image)
{
    return image.startsWith(QLatin1String("data:image"), Qt::CaseSensitive);
}

bool isGifDataUri(const QString &image)
{
    return image.startsWith(QLatin1String("data:image/gif;base64,"), Qt::CaseInsensitive);
}

QByteArray lightBytes(const QJsonArray &values)
{
    QByteArray bytes;
    bytes.reserve(values.size());
    for (const QJsonValue &value : values) {
        // An element that is not a number still appends this 0, so the bytes after it keep their
        // positions.
        int byte = 0;
        if (value.isDouble()) {
            // fmod keeps the low eight bits of any integer-valued double without overflow.
            const double truncated = std::trunc(value.toDouble());
            // fmod of an infinity is not a number, and converting that to int is undefined, so
            // such values stay 0.
            if (std::isfinite(truncated)) {
                double low = std::fmod(truncated, 256.0);
                // fmod keeps the sign of its first argument: -300 leaves -44, which becomes 212.
                if (low < 0)
                    low += 256.0;
                byte = int(low);
            }
        }
        bytes.append(char(byte));
    }
    return bytes;
}

QByteArray fitLampControl(const QByteArray &bytes)
{
    return bytes.left(DevicePacket::LampControlMaxBytes);
}

bool samePluginFolder(const QString &first, const QString &second)
{
    if (first.isEmpty() || second.isEmpty())
        return false;
    // A text comparison only: a trailing slash or an "x/.." segment makes no difference, but links
    // are not resolved and letter case counts.
    return QDir::toNativeSeparators(QDir::cleanPath(first)) == QDir::toNativeSeparators(QDir::cleanPath(second));
}

QString fileInsideFolder(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return QString();
    // The canonical path is empty when the folder does not exist, so a missing folder holds
    // nothing.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return QString();
    const QString candidate = QDir::isAbsolutePath(path) ? path : QDir(root).filePath(path);
    const QFileInfo info(candidate);
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty() || !info.isFile())
        return QString();
    // The added slash keeps siblings out: with root /p/a the file /p/ab/x must not match.
    if (!canonical.startsWith(root + QLatin1Char('/')))
        return QString();
    return canonical;
}

bool isSinglePathComponent(const QString &id)
{
    // The backslash is refused on every platform, also where it is an ordinary character in names.
    return !id.isEmpty() && id != QLatin1String(".") && id != QLatin1String("..") && !id.contains(QLatin1Char('/'))
           && !id.contains(QLatin1Char('\\')) && !id.contains(QChar(0));
}

bool isInsideFolder(const QString &folder, const QString &path)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || path.isEmpty())
        return false;
    const QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    // A path that does not exist has no canonical form, so its parent is resolved and the last
    // name put back. A trailing slash leaves an empty name, which is refused.
    if (canonical.isEmpty()) {
        const QString parent = QFileInfo(info.absolutePath()).canonicalFilePath();
        if (parent.isEmpty() || !isSinglePathComponent(info.fileName()))
            return false;
        canonical = parent + QLatin1Char('/') + info.fileName();
    }
    return canonical.startsWith(root + QLatin1Char('/'));
}

QVariant globalSettingsToStored(const QJsonObject &settings)
{
    if (settings.isEmpty())
        return QString();
    return settings.toVariantMap();
}

QJsonObject globalSettingsFromStored(const QVariant &stored)
{
    if (!stored.isValid())
        return QJsonObject();
    if (stored.typeId() == QMetaType::QString && stored.toString().isEmpty())
        return QJsonObject();
    // A value that cannot be converted to a map gives an empty map, and so an empty object.
    return QJsonObject::fromVariantMap(stored.toMap());
}

bool isPluginRemovedForModel(bool hasActions, bool privateApi, const QString &pluginName, const QString &modelKey,
                             const QStringList &storeDevices)
{
    if (!hasActions)
        return false;
    // A plugin without the private flag needs the store's record on every model, so an empty list
    // removes it everywhere.
    if (!privateApi)
        return !storeDevices.contains(modelKey);
    return isStreamingRestrictedModel(modelKey) && pluginName == QLatin1String("com.brenwick.kexora.obsstudio.kxPlugin")
           && !storeDevices.contains(modelKey);
}

} // namespace PluginCommandRules
