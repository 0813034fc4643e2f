#include "device/devicemoderules.h"

#include "device/devicepacket.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"

#include <QDir>

namespace DeviceModeRules {

int commandCodeForMode(int modeNumber)
{
    switch (modeNumber) {
    case ModeGif: return 51;
    case ModeScreenSaver: return 49;
    case ModeKeys: return 50;
    default: return -1;
    }
}

int modeForCommandCode(int code)
{
    switch (code) {
    case 49: return ModeScreenSaver;
    case 50: return ModeKeys;
    case 51: return ModeGif;
    default: return ModeNone;
    }
}

bool isAnimationGated(const QString &modelKey, bool newFirmware)
{
    if (modelKey.isEmpty())
        return false;
    if (ModelGroups::isAlwaysAnimationGatedModel(modelKey))
        return true;
    return newFirmware && DeviceFamilies::isVipel107(modelKey);
}

int modeByteToSend(int requestedMode, int storedMode)
{
    return DevicePacket::displayModeByte(requestedMode <= 0 ? storedMode : requestedMode);
}

int nextSlot(int slot)
{
    return slot >= SlotCount - 1 || slot < 0 ? 0 : slot + 1;
}

QString keycapPicturePath(int displayMode, int slot, const QString &userSkinFolder, bool userSkinExists)
{
    const int index = qMax(slot, 0);
    QString userFile;
    QString builtIn;
    if (displayMode == DisplayCalculatorCaps) {
        userFile = QStringLiteral("0.png");
        builtIn = QStringLiteral(":/images/Mequal71_caclu-ca/caclu%1.png");
    } else if (displayMode == DisplayDigitCaps) {
        userFile = QStringLiteral("0_0.png");
        builtIn = QStringLiteral(":/images/Mequal71_caclu-dig/caclu%1.png");
    } else {
        return QString();
    }
    if (userSkinExists && !userSkinFolder.isEmpty())
        return QDir::toNativeSeparators(userSkinFolder + QLatin1Char('/') + userFile);
    return builtIn.arg(index + 1);
}

} // namespace DeviceModeRules
