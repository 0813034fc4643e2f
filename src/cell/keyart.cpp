#include "cell/keyart.h"

#include "common/actionkindnames.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"

namespace KeyArt {

namespace {

using ActionKinds::kHotkey;

QString img(const char *name)
{
    return QStringLiteral("Images/") + QLatin1String(name);
}

bool family8(const Context &cell)
{
    return cell.family == 8;
}

bool family8or11(const Context &cell)
{
    return cell.family == 8 || cell.family == 11;
}

// A key picture with a grey form and a family 8 or 11 form: grey wins over the family.
QString keyRule(const Context &cell, const QString &base)
{
    if (cell.grey)
        return base + QStringLiteral("_grey");
    if (family8or11(cell))
        return base + QStringLiteral("_Zatrek77pro");
    return base;
}

// Media keys by index: those with a family 8 or 11 form, and those with only a grey form.
const char *const kMediaKeyRule[] = {
    "btn_media_prev_track", "btn_media_play_pause", "btn_media_next_track",  "btn_media_stop",
    "btn_media_mute",       "btn_media_volume_up",  "btn_media_volume_down",
};
const char *const kMediaGreyOnly[] = {
    "btn_media_brightness_up",      "btn_media_brightness_down", "btn_media_contrast_up",
    "btn_media_contrast_down",      "btn_media_eject",           "btn_media_video_mirror",
    "btn_media_fast_forward",       "btn_media_rewind",          "btn_media_kbdbrightness_up",
    "btn_media_kbdbrightness_down", "btn_media_kbdbacklight",
};

} // namespace

Context context(const QString &modelKey, bool knob, bool grey)
{
    Context cell;
    cell.modelKey = modelKey;
    cell.family = modelKey.isEmpty() ? 0 : int(DeviceFamilies::familyOf(modelKey));
    cell.knob = knob;
    cell.grey = grey;
    return cell;
}

QString multimediaImage(const Context &cell, int index)
{
    const bool artModel = ModelGroups::isZatrek77ArtModel(cell.modelKey);
    if (index == 0 && cell.knob) {
        if (ModelGroups::isZatrek77VolumeKnobArtModel(cell.modelKey))
            return cell.grey ? img("Zatrek77_btn_media_volume_grey.png") : img("Zatrek77_btn_media_volume.png");
        // The knob screens of family 8 draw every knob in the ring art; the key's volume tile
        // there sat as a rounded key among them.
        if (family8(cell))
            return cell.grey ? img("Zatrek77_btn_media_volume_grey") : img("Zatrek77pro_btn_media_volume");
        return cell.grey ? img("btn_media_volume_grey") : img("btn_media_volume");
    }
    if ((index == 1 || index == 22) && cell.knob) {
        if (artModel)
            return cell.grey ? img("Zatrek77_btn_media_play_pause_grey") : img("Zatrek77_btn_media_play_pause");
        if (family8(cell))
            return cell.grey ? img("Zatrek77_btn_media_play_pause_grey") : img("Zatrek77pro_btn_media_play_pause");
        return keyRule(cell, img("btn_media_play_pause"));
    }
    if (index == 22)
        return keyRule(cell, img("btn_media_play_pause"));
    if (index >= 0 && index <= 6)
        return keyRule(cell, img(kMediaKeyRule[index]));
    if (index >= 7 && index <= 17) {
        const QString base = img(kMediaGreyOnly[index - 7]);
        return cell.grey ? base + QStringLiteral("_grey") : base;
    }
    if (index == 18) {
        if (artModel)
            return cell.grey ? img("Zatrek77_btn_media_volume_grey") : img("Zatrek77_btn_media_volume");
        if (family8or11(cell))
            return cell.grey ? img("Zatrek77_btn_media_volume_grey") : img("Zatrek77pro_btn_media_volume");
        return img("btn_media_volume");
    }
    return QString();
}

QString brightnessImage(const Context &cell, int index)
{
    if (index == 0 && cell.knob) {
        if (ModelGroups::isZatrek77ArtModel(cell.modelKey))
            return cell.grey ? img("Zatrek77_btn_keybrightness_increase_grey")
                             : img("Zatrek77_btn_keybrightness_increase");
        if (family8(cell))
            return cell.grey ? img("Zatrek77_btn_keybrightness_increase_grey")
                             : img("Zatrek77pro_btn_keybrightness_increase");
        return img("Krezek7_btn_keybrightness_increase");
    }
    if (index != 0 && index != 1)
        return QString();
    QString name = index == 0 ? img("btn_keybrightness_increase") : img("btn_keybrightness_decrease");
    if (family8or11(cell))
        name += QStringLiteral("_Zatrek77pro");
    if (cell.grey)
        name += QStringLiteral("_grey");
    return name;
}

QString pageChangeImage(const Context &cell, int page)
{
    if (page < 1 || page > 10)
        return cell.grey ? img("changePage_grey") : img("changePage");
    const QString number = QString::number(page);
    if (ModelGroups::isZatrek77ArtModel(cell.modelKey))
        return img("Zatrek77_changePage") + number + (cell.grey ? QStringLiteral("_grey") : QString());
    if (family8(cell))
        return img("Zatrek77pro_changePage") + number + (cell.grey ? QStringLiteral("_grey") : QString());
    return img("page_") + number;
}

QString systemVolumeImage(const Context &cell)
{
    if (ModelGroups::isZatrek77ArtModel(cell.modelKey))
        return img("Zatrek77_btn_media_volume");
    if (family8(cell))
        return img("Zatrek77pro_btn_media_volume");
    return img("btn_media_volume");
}

QString switchProfileImage(const Context &cell, const QString &profileUUID)
{
    if (cell.knob) {
        if (ModelGroups::isZatrek77ProfileKnobArtModel(cell.modelKey))
            return img("Zatrek77_btn_switchProfile_knob");
        if (family8(cell))
            return img("btn_switchProfile_knob_Zatrek77pro");
        if (ModelGroups::isYiflan8ProFamily(cell.modelKey))
            return img("btn_switchProfile_knob_yiflan8Pro");
        return img("btn_switchProfile_knob");
    }
    QString base;
    if (profileUUID == QLatin1String("PreviousScene"))
        base = img("prevProfile");
    else if (profileUUID.isEmpty())
        base = img("nextProfile");
    else
        base = img("btn_switchProfile");
    if (ModelGroups::isYiflan8ProFamily(cell.modelKey))
        return base + QStringLiteral("_yiflan8Pro");
    if (ModelGroups::isFeflev961Family(cell.modelKey) || family8(cell))
        return base + QStringLiteral("_Zatrek77pro");
    return base;
}

QString kindImage(const Context &cell, const QString &uuid, const KindInputs &inputs)
{
    if (uuid == ActionKinds::kMultimedia)
        return multimediaImage(cell, inputs.mediaIndex);
    if (uuid == ActionKinds::kBrightness)
        return brightnessImage(cell, inputs.brightnessIndex);
    if (uuid == ActionKinds::kPageChange)
        return pageChangeImage(cell, inputs.pagePosition);
    if (uuid == ActionKinds::kVolume)
        return systemVolumeImage(cell);
    if (uuid == ActionKinds::kProfileRotate)
        return switchProfileImage(cell, inputs.profileUUID);
    return QString();
}

QString familySuffix(const QString &modelKey, int family)
{
    if (ModelGroups::isYiflan8ProFamily(modelKey))
        return QStringLiteral("_yiflan8Pro");
    if (ModelGroups::isZatrek77PngModel(modelKey))
        return QStringLiteral("_png");
    if (ModelGroups::isFeflev961Family(modelKey) || family == 8)
        return QStringLiteral("_Zatrek77pro");
    return QString();
}

QString knobImage(const Context &cell, const QString &uuid, const QString &image, const std::function<bool()> &micMuted)
{
    if (!cell.knob)
        return image;
    const bool builtIn = image.startsWith(QLatin1String("Images/"));
    const bool muted = [&] { return uuid == ActionKinds::kMicrophone && micMuted && micMuted(); }();
    if (ModelGroups::isZatrek77ArtModel(cell.modelKey)) {
        if (uuid == kHotkey)
            return builtIn ? img("Zatrek77_btn_custom_trigger_hotkey") : image;
        if (uuid == ActionKinds::kMicrophone) {
            if (muted)
                return img("Zatrek77_micUnmuteDefaultAction_off");
            return builtIn ? img("Zatrek77_micUnmuteDefaultAction") : image;
        }
        return image;
    }
    if (family8(cell) && uuid == ActionKinds::kMicrophone) {
        if (muted)
            return img("Zatrek77Pro_micUnmuteDefaultAction_off");
        return builtIn ? img("Zatrek77Pro_micUnmuteDefaultAction") : image;
    }
    return image;
}

int pagePosition(const QJsonArray &pages, const QString &profileName)
{
    for (int i = 0; i < pages.size(); ++i) {
        if (pages.at(i).toString() == profileName)
            return i + 1;
    }
    return -1;
}

} // namespace KeyArt
