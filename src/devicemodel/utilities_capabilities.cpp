/*
 * Answers what a device model can do by looking its key up in the KXModelTables lists. The list
 * getters copy a table into a QStringList, while the yes-or-no questions use sets built on first
 * use. Motion graphics also depend on the device itself, through its origin type, a recorded
 * firmware flag or the reported version.
 */
#include "devicemodel/utilities_capabilities.h"

#include "devicemodel/modelkeytables.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "edition/devicedatasheet.h"

#include <QSet>
#include <QStringList>

namespace Utilities {

namespace {

using namespace KXModelTables;

bool isBajem90Family(const QString &model)
{
    return DeviceDatasheet::getOriginType(model) == DeviceOriginType::Bajem90Family;
}

// Membership sets, built once (function-local statics are safe against concurrent first use).
const QSet<QString> &logoAfterUploadSet()
{
    static const QSet<QString> set = logoAfterUploadModels().toSet();
    return set;
}

const QSet<QString> &motionGraphSet()
{
    static const QSet<QString> set = motionGraphModels().toSet();
    return set;
}

const QSet<QString> &motionGraphByFlagSet()
{
    static const QSet<QString> set = motionGraphByFlagModels().toSet();
    return set;
}

const QSet<QString> &motionGraphByVersionSet()
{
    static const QSet<QString> set = motionGraphByVersionModels().toSet();
    return set;
}

// Third-generation firmware: the part before the first "." is exactly "V3".
bool isThirdGenerationVersion(const QString &version)
{
    if (version.isEmpty())
        return false;
    // "V3.1" and a bare "V3" pass; "V30.1" does not, because the whole first part is compared.
    return version.split(QLatin1Char('.')).first() == QLatin1String("V3");
}

} // namespace

QStringList getSupportAdjustLED()
{
    return keyboardLightModels().toStringList();
}

QStringList getSupportAdjustBrightnessDevices()
{
    return brightnessModels().toStringList();
}

QStringList getSupportGetDeviceVersionDevices()
{
    return firmwareVersionModels().toStringList();
}

QStringList getSupportPagesDevices()
{
    return pageModels().toStringList();
}

int maximumKeyBrightness(const QString &model)
{
    // A null result means the model has no entry, and the limit is then 100.
    const BrightnessLimit *limit = brightnessLimit(model);
    return limit ? limit->keys : 100;
}

int maximumLedBrightness(const QString &model)
{
    const BrightnessLimit *limit = brightnessLimit(model);
    return limit ? limit->lights : 100;
}

bool isSupportDisplayLogoAfterUpload(const QString &model)
{
    return logoAfterUploadSet().contains(model) || isBajem90Family(model);
}

bool isSupportMotionGraphDevices(const QString &model, const QString &firmwareVersion, const QString &serial)
{
    if (motionGraphSet().contains(model))
        return true;
    if (isBajem90Family(model))
        return true;
    // The flag is looked up only for this group. A false flag does not return here but falls
    // through to the version rule.
    if (motionGraphByFlagSet().contains(model)) {
        if (Dev_firmware_Ver.deviceFlag(model, serial, tonfovFirmwareKey()))
            return true;
    }
    // The version rule; a model of the flag group is in no version group, so it ends here false.
    if (motionGraphByVersionSet().contains(model))
        return isThirdGenerationVersion(firmwareVersion);
    return false;
}

} // namespace Utilities
