/*
 * Works out which picture reference a key shows for its action; no pixels are loaded here. A
 * plugin picture is swapped for the variant of the device's family when such a file exists, and an
 * empty reference is filled with the art KeyArt has for the action's kind. The methods ending in
 * For return their result, while changeDeviceImage and getProcessImage overwrite the caller's
 * string as well. The remaining image getters build a KeyArt context from the record and ask for
 * one kind of art directly.
 */
#include "cell/cellpicture.h"

#include "cell/keyart.h"
#include "common/actionkindnames.h"
#include "kxlibrary/volumecontroller.h"
#include "profile/kxprofilemanager.h"

#include <QDir>
#include <QFile>

namespace {

// "actionIdx" of a settings object: a whole number or a text holding one, else 0.
int actionIndexOf(const QJsonObject &settings)
{
    const QJsonValue value = settings.value(QLatin1String("actionIdx"));
    // A number with a fraction, such as 2.5, also gives 0, because toInt returns its default for a
    // value that is not whole.
    if (value.isDouble())
        return value.toInt(0);
    // A missing entry arrives here as an empty text, fails to convert and gives 0; the text "3"
    // gives 3.
    bool ok = false;
    const int number = value.toString().toInt(&ok);
    return ok ? number : 0;
}

// Handed to KeyArt::knobImage as a function, so the VolumeController is created only when the
// state is asked for.
bool microphoneMuted()
{
    VolumeController volume;
    return volume.isMicrophoneMute();
}

} // namespace

int KXCellPicture::getMultimediaActionIndex() const
{
    return actionIndexOf(record().subjectSettings());
}

int KXCellPicture::getDeviceBrightnessActionIndex() const
{
    return actionIndexOf(record().subjectSettings());
}

// With image "icons/mic" and a suffix "_x", looks for icons/mic_x.png and icons/mic_x.gif in the
// plugin folder and returns "icons/mic_x", without the extension, if either exists. In all other
// cases the reference comes back unchanged, so the result can be used without a check.
QString KXCellPicture::changeDeviceImageFor(const QString &image, const QString &uuid) const
{
    if (image.isEmpty())
        return image;
    const QString folder = pluginFolderOf(uuid);
    const QString modelKey = record().getCurrentDeviceUUID();
    const KeyArt::Context keyArt = KeyArt::context(modelKey, false, false);
    const QString suffix = KeyArt::familySuffix(modelKey, keyArt.family);
    if (folder.isEmpty() || suffix.isEmpty())
        return image;
    const QString base = folder + QLatin1Char('/') + image + suffix;
    if (QFile::exists(QDir::toNativeSeparators(base + QStringLiteral(".png")))
        || QFile::exists(QDir::toNativeSeparators(base + QStringLiteral(".gif"))))
        return image + suffix;
    return image;
}

QString KXCellPicture::changeDeviceImage(QString &image, QString uuid)
{
    image = changeDeviceImageFor(image, uuid);
    return image;
}

// Works in two steps: an empty image first becomes the art of the action's kind, then the result,
// given or filled in, goes through KeyArt::knobImage. The settings and controller come from the
// caller, but the device and the pages are still those of this cell's record.
QString KXCellPicture::processImageFor(const QString &image, const QString &uuid, const QJsonObject &settings,
                                       const QString &controllerKind)
{
    const bool knob = controllerKind == QLatin1String("Knob");
    QString result = image;
    if (result.isEmpty()) {
        const KeyArt::Context keyArt = KeyArt::context(record().getCurrentDeviceUUID(), knob, isReturnGrey());
        KeyArt::KindInputs inputs;
        inputs.mediaIndex = actionIndexOf(settings);
        // Both indexes come from the same "actionIdx" entry.
        inputs.brightnessIndex = inputs.mediaIndex;
        inputs.profileUUID = settings.value(QLatin1String("ProfileUUID")).toString();
        // The page list is fetched from the profile manager for the page-change action only, as no
        // other kind gets a page position.
        if (uuid == ActionKinds::kPageChange) {
            const QJsonArray pages = KXProfileManager::instance()
                                         ->getProfilePages(record().getCurrentMainProfileName(),
                                                           record().getCurrentMainProfilePath())
                                         .value(QLatin1String("Pages"))
                                         .toArray();
            inputs.pagePosition = KeyArt::pagePosition(pages, record().getCurrentProfileName());
        }
        result = KeyArt::kindImage(keyArt, uuid, inputs);
    }
    // A second context is built because this step runs with the grey flag off, whatever
    // isReturnGrey said above.
    const KeyArt::Context keyArt = KeyArt::context(record().getCurrentDeviceUUID(), knob, false);
    return KeyArt::knobImage(keyArt, uuid, result, microphoneMuted);
}

QString KXCellPicture::getProcessImage(QString &image, QString uuid)
{
    image = processImageFor(image, uuid, record().subjectSettings(), record().getController());
    return image;
}

QString KXCellPicture::getMultimediaActionImage(int mediaIndex)
{
    const KeyArt::Context keyArt = KeyArt::context(record().getCurrentDeviceUUID(),
                                                   record().getController() == QLatin1String("Knob"), isReturnGrey());
    return KeyArt::multimediaImage(keyArt, mediaIndex);
}

QString KXCellPicture::getDeviceBrightnessActionImage(int brightnessIndex)
{
    const KeyArt::Context keyArt = KeyArt::context(record().getCurrentDeviceUUID(),
                                                   record().getController() == QLatin1String("Knob"), isReturnGrey());
    return KeyArt::brightnessImage(keyArt, brightnessIndex);
}

QString KXCellPicture::getDevicePageChangeActionImage()
{
    const KeyArt::Context keyArt = KeyArt::context(record().getCurrentDeviceUUID(),
                                                   record().getController() == QLatin1String("Knob"), isReturnGrey());
    const QJsonArray pages = KXProfileManager::instance()
                                 ->getProfilePages(record().getCurrentMainProfileName(),
                                                   record().getCurrentMainProfilePath())
                                 .value(QLatin1String("Pages"))
                                 .toArray();
    // The position is that of the current page within the main profile's "Pages", so both names
    // must come from the same record.
    return KeyArt::pageChangeImage(keyArt, KeyArt::pagePosition(pages, record().getCurrentProfileName()));
}

QString KXCellPicture::getSystemvolumeActionImage()
{
    // The grey flag is fixed to false here and in getSwitchProfileActionImage, unlike in the three
    // getters above.
    const KeyArt::Context keyArt = KeyArt::context(record().getCurrentDeviceUUID(),
                                                   record().getController() == QLatin1String("Knob"), false);
    return KeyArt::systemVolumeImage(keyArt);
}

QString KXCellPicture::getSwitchProfileActionImage()
{
    const KeyArt::Context keyArt = KeyArt::context(record().getCurrentDeviceUUID(),
                                                   record().getController() == QLatin1String("Knob"), false);
    return KeyArt::switchProfileImage(keyArt, record().getActionProfileUUID());
}
