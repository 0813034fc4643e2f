#include "cell/kxactioncanvaslabel.h"

#include "cell/keyart.h"
#include "kxlibrary/volumecontroller.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QFile>

namespace {

const QLatin1String kPageChangeKind("com.brenwick.kexora.page.change");

// "actionIdx" of a settings object: a whole number or a text holding one, else 0.
int actionIndexOf(const QJsonObject &settings)
{
    const QJsonValue value = settings.value(QLatin1String("actionIdx"));
    if (value.isDouble())
        return value.toInt(0);
    bool ok = false;
    const int number = value.toString().toInt(&ok);
    return ok ? number : 0;
}

bool microphoneMuted()
{
    VolumeController volume;
    return volume.isMicrophoneMute();
}

} // namespace

int KXActionCanvasLabel::getMultimediaActionIndex() const
{
    return actionIndexOf(record().subjectSettings());
}

int KXActionCanvasLabel::getDeviceBrightnessActionIndex() const
{
    return actionIndexOf(record().subjectSettings());
}

QString KXActionCanvasLabel::changeDeviceImageFor(const QString &image, const QString &uuid) const
{
    if (image.isEmpty())
        return image;
    const QString folder = pluginFolderOf(uuid);
    const QString modelKey = record().getCurrentDeviceUUID();
    const KeyArt::Context cell = KeyArt::context(modelKey, false, false);
    const QString suffix = KeyArt::familySuffix(modelKey, cell.family);
    if (folder.isEmpty() || suffix.isEmpty())
        return image;
    const QString base = folder + QLatin1Char('/') + image + suffix;
    if (QFile::exists(QDir::toNativeSeparators(base + QStringLiteral(".png")))
        || QFile::exists(QDir::toNativeSeparators(base + QStringLiteral(".gif"))))
        return image + suffix;
    return image;
}

QString KXActionCanvasLabel::changeDeviceImage(QString &image, QString uuid)
{
    image = changeDeviceImageFor(image, uuid);
    return image;
}

QString KXActionCanvasLabel::processImageFor(const QString &image, const QString &uuid,
                                             const QJsonObject &settings,
                                             const QString &controllerKind)
{
    const bool knob = controllerKind == QLatin1String("Knob");
    QString result = image;
    if (result.isEmpty()) {
        const KeyArt::Context cell = KeyArt::context(record().getCurrentDeviceUUID(), knob, isReturnGrey());
        KeyArt::KindInputs inputs;
        inputs.mediaIndex = actionIndexOf(settings);
        inputs.brightnessIndex = inputs.mediaIndex;
        inputs.profileUUID = settings.value(QLatin1String("ProfileUUID")).toString();
        if (uuid == kPageChangeKind) {
            const QJsonArray pages =
                KXProfileManager::instance()
                    ->getProfilePages(record().currentMainProfileName, record().currentMainProfilePath)
                    .value(QLatin1String("Pages"))
                    .toArray();
            inputs.pagePosition = KeyArt::pagePosition(pages, record().currentProfileName);
        }
        result = KeyArt::kindImage(cell, uuid, inputs);
    }
    const KeyArt::Context cell = KeyArt::context(record().getCurrentDeviceUUID(), knob, false);
    return KeyArt::knobImage(cell, uuid, result, microphoneMuted);
}

QString KXActionCanvasLabel::getProcessImage(QString &image, QString uuid)
{
    image = processImageFor(image, uuid, record().subjectSettings(), record().controller);
    return image;
}

QString KXActionCanvasLabel::getMultimediaActionImage(int mediaIndex)
{
    const KeyArt::Context cell = KeyArt::context(record().getCurrentDeviceUUID(),
                                                 record().controller == QLatin1String("Knob"), isReturnGrey());
    return KeyArt::multimediaImage(cell, mediaIndex);
}

QString KXActionCanvasLabel::getDeviceBrightnessActionImage(int brightnessIndex)
{
    const KeyArt::Context cell = KeyArt::context(record().getCurrentDeviceUUID(),
                                                 record().controller == QLatin1String("Knob"), isReturnGrey());
    return KeyArt::brightnessImage(cell, brightnessIndex);
}

QString KXActionCanvasLabel::getDevicePageChangeActionImage()
{
    const KeyArt::Context cell = KeyArt::context(record().getCurrentDeviceUUID(),
                                                 record().controller == QLatin1String("Knob"), isReturnGrey());
    const QJsonArray pages = KXProfileManager::instance()
                                 ->getProfilePages(record().currentMainProfileName, record().currentMainProfilePath)
                                 .value(QLatin1String("Pages"))
                                 .toArray();
    return KeyArt::pageChangeImage(cell, KeyArt::pagePosition(pages, record().currentProfileName));
}

QString KXActionCanvasLabel::getSystemvolumeActionImage()
{
    const KeyArt::Context cell = KeyArt::context(record().getCurrentDeviceUUID(),
                                                 record().controller == QLatin1String("Knob"), false);
    return KeyArt::systemVolumeImage(cell);
}

QString KXActionCanvasLabel::getSwitchProfileActionImage()
{
    const KeyArt::Context cell = KeyArt::context(record().getCurrentDeviceUUID(),
                                                 record().controller == QLatin1String("Knob"), false);
    return KeyArt::switchProfileImage(cell, record().getActionProfileUUID());
}
