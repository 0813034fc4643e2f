/*
 * Keeps one device's background pictures, videos and placements in one of two storages, chosen by
 * the model on each call. With profile storage a method reads the selected profile into a private
 * copy, changes that copy's manifest and writes it back with saveProfile; otherwise the Utilities
 * functions and the device's settings group are used. Keys are put together from an area name and
 * fixed parts, so the writing, clearing and reading methods must spell them alike. Profile
 * manifests hold bare file names, which profileFile turns into paths, while settings values are
 * used just as they are stored.
 */
#include "upload/backgroundstore.h"

#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/utilities_profileselection.h"
#include "edition/devicedatasheet.h"
#include "profile/kxprofilemanager.h"
#include "common/kxsettings.h"
#include "common/pendingwrites.h"
#include "common/utilities_safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStringList>
#include <QtDebug>

namespace {

// Indexed by BackgroundStore::Area, so the order must follow that enum. The words are part of the
// stored keys: changing one would leave existing records unread.
const char *const kAreaNames[3] = {"Bottom", "Top", "Full"};

QString areaName(int area)
{
    // There is no range check; the area must be 0, 1 or 2.
    return QString::fromLatin1(kAreaNames[area]);
}

// The ten stored numbers of a placement, in the order they are written.
QList<QPair<QString, int>> placementValues(const QString &area, const VedioFloatPair &pair)
{
    // The area name ends the first eight keys but begins the last two: for "Full" these are
    // VEDIO_devpos_x_Full and Full_leftValue_VEDIO_DEV. placementFrom must look up the same names.
    return {{QStringLiteral("VEDIO_devpos_x_") + area, pair.devpos_x},
            {QStringLiteral("VEDIO_devpos_y_") + area, pair.devpos_y},
            {QStringLiteral("VEDIO_scale_w_") + area, pair.scale_w},
            {QStringLiteral("VEDIO_scale_h_") + area, pair.scale_h},
            {QStringLiteral("VEDIO_clipping_x_") + area, pair.clipping_x},
            {QStringLiteral("VEDIO_clipping_y_") + area, pair.clipping_y},
            {QStringLiteral("VEDIO_clipping_w_") + area, pair.clipping_w},
            {QStringLiteral("VEDIO_clipping_h_") + area, pair.clipping_h},
            {area + QStringLiteral("_leftValue_VEDIO_DEV"), pair.leftValue},
            {area + QStringLiteral("_rightValue_VEDIO_DEV"), pair.rightValue}};
}

// A placement from stored numbers (absent ones give 0); never narrowed.
template <typename Lookup>
VedioFloatPair placementFrom(const QString &area, Lookup value)
{
    // The lookup is any callable that takes a key and returns a number, so settings and manifest
    // share this code. The int conversion drops a fraction: 12.9 becomes 12.
    VedioFloatPair pair;
    pair.devpos_x = int(value(QStringLiteral("VEDIO_devpos_x_") + area));
    pair.devpos_y = int(value(QStringLiteral("VEDIO_devpos_y_") + area));
    pair.clipping_x = int(value(QStringLiteral("VEDIO_clipping_x_") + area));
    pair.clipping_y = int(value(QStringLiteral("VEDIO_clipping_y_") + area));
    pair.clipping_w = int(value(QStringLiteral("VEDIO_clipping_w_") + area));
    pair.clipping_h = int(value(QStringLiteral("VEDIO_clipping_h_") + area));
    pair.scale_w = int(value(QStringLiteral("VEDIO_scale_w_") + area));
    pair.scale_h = int(value(QStringLiteral("VEDIO_scale_h_") + area));
    pair.leftValue = int(value(area + QStringLiteral("_leftValue_VEDIO_DEV")));
    pair.rightValue = int(value(area + QStringLiteral("_rightValue_VEDIO_DEV")));
    // The region is not among the stored numbers, so a placement that was read back carries -1
    // here.
    pair.region = -1;
    return pair;
}

bool isPlainFileName(const QString &value)
{
    // "clip.mp4" passes; "a/clip.mp4", "..", and the empty string do not. Both slash kinds are
    // refused on every platform, because a profile's manifest may have been written on another
    // one.
    return !value.isEmpty() && !value.contains(QLatin1Char('/')) && !value.contains(QLatin1Char('\\'))
           && value != QLatin1String(".") && value != QLatin1String("..");
}

// Copies a source over a destination; the source may already be the destination (re-applying the
// same background), which then stays as it is.
bool copyInto(const QString &source, const QString &destination)
{
    // The canonical path is empty for a file that does not exist. Without the empty check, a
    // missing source and a missing destination would compare equal and count as a successful copy.
    const QString sourceCanonical = QFileInfo(source).canonicalFilePath();
    if (!sourceCanonical.isEmpty() && sourceCanonical == QFileInfo(destination).canonicalFilePath())
        return true;
    // Never through a link leading out of the data; the new file takes the old one's place in one step.
    const QString temporary = destination + QStringLiteral(".part");
    // A partial file left by an interrupted run is removed before the copy.
    QFile::remove(temporary);
    if (!Utilities::copyFileSafely(source, temporary).ok)
        return false;
    if (Utilities::renameSafely(temporary, destination).ok)
        return true;
    // The copy succeeded but could not take its final name, so the temporary file is dropped and
    // the caller is told that nothing was stored.
    QFile::remove(temporary);
    return false;
}

QString suffixOf(const QString &source)
{
    // A dot counts only after the last slash. "/v/a.b.mp4" gives "mp4", while in "/a.b/clip" the
    // dot at 2 lies before the slash at 4 and the result is empty. Only forward slashes are looked
    // for.
    const int dot = source.lastIndexOf(QLatin1Char('.'));
    const int slash = source.lastIndexOf(QLatin1Char('/'));
    return dot > slash ? source.mid(dot + 1) : QString();
}

} // namespace

BackgroundStore::BackgroundStore(const QString &model, const QString &serial)
    : m_model(model)
    , m_serial(serial)
{
}

bool BackgroundStore::isFeflev961Family(const QString &model)
{
    return model == QLatin1String("Feflev961") || model == QLatin1String("Givram562E")
           || model == QLatin1String("ZETOLGivram562");
}

bool BackgroundStore::usesProfileStorage(const QString &model)
{
    static const QStringList listed = {QStringLiteral("Bajem90E"), QStringLiteral("Kvokve674"),
                                       QStringLiteral("Vahem247"), QStringLiteral("QuoflitVahem247"),
                                       QStringLiteral("Bajem90")};
    // The checks run from cheap to costly: the datasheet is asked only when neither name list
    // knows the model. Changing the answer for a model moves where its backgrounds are looked up,
    // and nothing here carries old records over.
    return isFeflev961Family(model) || listed.contains(model)
           || DeviceDatasheet::getOriginType(model) == DeviceOriginType::Bajem90Family;
}

QString BackgroundStore::group() const
{
    return Utilities::perDeviceName(m_model, m_serial);
}

BackgroundStore::Profile BackgroundStore::profile(const QString &name, const QString &path) const
{
    // The result stays invalid unless the manager finds the profile, and callers must check this
    // before using the manifest. The manifest is a working copy: changes to it reach the profile
    // only through saveProfile.
    Profile result;
    if (name.isEmpty() || path.isEmpty())
        return result;
    const ProfileData data = KXProfileManager::instance()->getProfileData(name, path);
    if (!data.isValid())
        return result;
    result.name = data.kxProfileName;
    result.path = data.kxProfilePath;
    result.manifest = data.manifest.object();
    result.valid = true;
    return result;
}

BackgroundStore::Profile BackgroundStore::selectedProfile() const
{
    QString name;
    QString path;
    // getDeviceConfig fills name and path. If either stays empty, profile() returns an invalid
    // result, so a device without a selected profile needs no check here.
    Utilities::getDeviceConfig(m_model, name, path, m_serial);
    return profile(name, path);
}

void BackgroundStore::saveProfile(const Profile &profile) const
{
    if (!profile.valid)
        return;
    // The profile is fetched again so that only its manifest is replaced and the rest keeps its
    // current state. The whole manifest object is overwritten, so reading, changing and saving
    // should stay close together.
    ProfileData data = KXProfileManager::instance()->getProfileData(profile.name, profile.path);
    if (!data.isValid())
        return;
    data.manifest.setObject(profile.manifest);
    KXProfileManager::instance()->saveProfileData(data);
}

QString BackgroundStore::profileImagesFolder(const Profile &profile) const
{
    return QDir(profile.path).filePath(QStringLiteral("Images"));
}

QString BackgroundStore::profileFile(const Profile &profile, const QString &value) const
{
    if (!profile.valid || !isPlainFileName(value))
        return QString();
    return profileImagesFolder(profile) + QLatin1Char('/') + value;
}

void BackgroundStore::removeProfileFile(const Profile &profile, const QString &value) const
{
    const QString file = profileFile(profile, value);
    // An empty value means there was no file and passes silently; a value with a path in it is
    // logged and left alone. The folder is handed over as the limit within which the deletion must
    // stay.
    if (!file.isEmpty())
        Utilities::deleteStoredPath(file, profileImagesFolder(profile));
    else if (!value.isEmpty())
        qWarning() << "Background record: not deleting" << value << "(not a plain file name)";
}

QString BackgroundStore::saveFullScreenVideo(const VedioFloatPair &pair, const QString &source, const QString &name)
{
    // For the other models the Utilities function does the whole job, copy and placement included.
    if (!profileStorage())
        return Utilities::SaveVedioJson_FullScreen(m_model, m_serial, pair, source, name);
    Profile selected = selectedProfile();
    if (!selected.valid)
        return QString();
    QString result;
    const QString key = QStringLiteral("FullPixMap_VEDIO_DEV");
    if (!source.isEmpty() && !name.isEmpty() && isPlainFileName(name)) {
        // The name "clip" with the source "/v/a.mp4" becomes "clip_VEDIO_TOP_DEV.mp4".
        const QString fileName = name + QStringLiteral("_VEDIO_TOP_DEV.") + suffixOf(source);
        const QString destination = profileFile(selected, fileName);
        const QString old = selected.manifest.value(key).toString();
        Utilities::makeFoldersSafely(profileImagesFolder(selected));
        // The old video goes only after the new one is in place, so a failed copy leaves the
        // previous record and its file as they were. When old and new names are equal, the copy
        // has already replaced the old file, and removing it would delete the new video.
        if (copyInto(source, destination)) {
            if (old != fileName)
                removeProfileFile(selected, old);
            selected.manifest.insert(key, fileName);
            result = destination;
        }
    }
    // The placement is stored even when no video was given or its copy failed; the empty result
    // tells the caller that no new file was recorded.
    for (const auto &entry : placementValues(QStringLiteral("Full"), pair))
        selected.manifest.insert(entry.first, entry.second);
    saveProfile(selected);
    return result;
}

QString BackgroundStore::saveAreaVideo(const VedioFloatPair &pair, const QString &source, const QString &name, bool top)
{
    return Utilities::SaveVedioJson(m_model, m_serial, pair, source, name, top);
}

void BackgroundStore::saveImages(const VedioFloatPair_IMAGE &position, const QPixmap &uiTop, const QPixmap &uiBottom,
                                 const QImage &device, const QString &name, bool isVideo)
{
    if (!profileStorage()) {
        Utilities::SaveVedioJson_Image(m_model, m_serial, position, uiTop, uiBottom, device, QImage(), name, false,
                                       false);
        return;
    }
    Profile selected = selectedProfile();
    // The name becomes part of file names in the Images folder, so one containing a path is
    // refused before anything is deleted.
    if (!selected.valid || !isPlainFileName(name))
        return;
    // The user's change: pictures that cannot be written now wait with the manifest.
    KXPendingWrites &pending = KXPendingWrites::instance();
    pending.makeFolders(profileImagesFolder(selected));
    // Works on the shared manifest copy, so saving the second area also keeps what the first one
    // changed.
    auto saveArea = [&](const QPixmap &ui, const QString &area, const QString &fileArea) {
        // A null picture means that this area is not being changed: its files, keys and position
        // stay.
        if (ui.isNull())
            return;
        const QString uiKey = area + QStringLiteral("PixMap_UI");
        const QString devKey = area + QStringLiteral("PixMap_DEV");
        // The old files must go before the new ones are written. Saving again under the same name
        // gives the same file names, and deleting afterwards would remove the new pictures.
        removeProfileFile(selected, selected.manifest.value(uiKey).toString());
        removeProfileFile(selected, selected.manifest.value(devKey).toString());
        // With the name "bg", the Top area stores "bg_UI_TOP.jpg" under TopPixMap_UI and
        // "bg_DEV_TOP.jpg" under TopPixMap_DEV. Keys and file names spell the area differently,
        // hence the two parameters.
        const QString uiName = name + QStringLiteral("_UI_") + fileArea + QStringLiteral(".jpg");
        const QString devName = name + QStringLiteral("_DEV_") + fileArea + QStringLiteral(".jpg");
        if (pending.writeImage(profileFile(selected, uiName), ui.toImage()).isKept())
            selected.manifest.insert(uiKey, uiName);
        else
            selected.manifest.remove(uiKey);
        // Without a device file the old name must go too, or it would name a deleted file.
        if (!isVideo && pending.writeImage(profileFile(selected, devName), device).isKept())
            selected.manifest.insert(devKey, devName);
        else
            selected.manifest.remove(devKey);
        selected.manifest.insert(QStringLiteral("constructImageData_x_") + area, position.x);
        selected.manifest.insert(QStringLiteral("constructImageData_y_") + area, position.y);
        // Saved after each area, so that the manifest on record does not keep naming files deleted
        // above while the next area is handled.
        saveProfile(selected);
    };
    saveArea(uiTop, QStringLiteral("Top"), QStringLiteral("TOP"));
    saveArea(uiBottom, QStringLiteral("Bottom"), QStringLiteral("BOTTOM"));
}

void BackgroundStore::clearArea(bool top)
{
    const QString area = top ? QStringLiteral("Top") : QStringLiteral("Bottom");
    KXSettings::Group settings = KXSettings::instance().group(group());
    for (const QString &suffix :
         {QStringLiteral("PixMap_UI"), QStringLiteral("PixMap_DEV"), QStringLiteral("PixMap_VEDIO_DEV")}) {
        // The file comes first because its path is known only from the value that the next line
        // removes.
        Utilities::removeBackgroundRecordFile(settings.value(area + suffix).toString());
        settings.remove(area + suffix);
    }
}

void BackgroundStore::clearFullData()
{
    KXSettings::Group settings = KXSettings::instance().group(group());
    // Works on the settings group for every model. The device pictures of Top and Bottom stay, as
    // do their videos; clearArea handles those.
    for (const QString &key :
         {QStringLiteral("TopPixMap_UI"), QStringLiteral("BottomPixMap_UI"), QStringLiteral("FullPixMap_VEDIO_DEV")}) {
        Utilities::removeBackgroundRecordFile(settings.value(key).toString());
        settings.remove(key);
    }
}

void BackgroundStore::clearFullVideo()
{
    const QString key = QStringLiteral("FullPixMap_VEDIO_DEV");
    if (!profileStorage()) {
        KXSettings::Group settings = KXSettings::instance().group(group());
        Utilities::removeBackgroundRecordFile(settings.value(key).toString());
        settings.remove(key);
        return;
    }
    Profile selected = selectedProfile();
    if (!selected.valid)
        return;
    // The name is read before its key is removed, as it is still needed to delete the file.
    const QString old = selected.manifest.value(key).toString();
    selected.manifest.remove(key);
    removeProfileFile(selected, old);
    saveProfile(selected);
}

BackgroundStore::Stored BackgroundStore::read(const QString &profileName, const QString &profilePath) const
{
    Stored stored;
    // Videos of the Top and Bottom areas, and everything of the settings storage.
    KXSettings::Group settings = KXSettings::instance().group(group());
    // A key that was never stored reads as 0, so a device without records gets placements of zeros
    // and empty paths.
    auto settingsNumber = [&](const QString &key) { return settings.value(key, 0).toDouble(); };
    // This runs before the storage is chosen because Top and Bottom videos are in the settings
    // file even for models with profile storage.
    for (int area : {int(Bottom), int(Top)}) {
        stored.video[area] = settings.value(areaName(area) + QStringLiteral("PixMap_VEDIO_DEV")).toString();
        stored.placement[area] = placementFrom(areaName(area), settingsNumber);
    }
    if (!profileStorage()) {
        stored.video[Full] = settings.value(QStringLiteral("FullPixMap_VEDIO_DEV")).toString();
        stored.placement[Full] = placementFrom(QStringLiteral("Full"), settingsNumber);
        for (int area = 0; area < 3; ++area) {
            stored.ui[area] = settings.value(areaName(area) + QStringLiteral("PixMap_UI")).toString();
            stored.device[area] = settings.value(areaName(area) + QStringLiteral("PixMap_DEV")).toString();
            stored.position[area] =
                QPointF(float(settingsNumber(QStringLiteral("constructImageData_x_") + areaName(area))),
                        float(settingsNumber(QStringLiteral("constructImageData_y_") + areaName(area))));
        }
        return stored;
    }
    // Only an empty name selects the device's own profile. A name given without a path leads to an
    // invalid profile, not to the selected one.
    const Profile chosen = profileName.isEmpty() ? selectedProfile() : profile(profileName, profilePath);
    // Without a profile the caller still gets the Top and Bottom videos read above; the other
    // members keep their defaults.
    if (!chosen.valid)
        return stored;
    const QJsonObject &manifest = chosen.manifest;
    auto manifestNumber = [&](const QString &key) { return manifest.value(key).toDouble(0); };
    stored.placement[Full] = placementFrom(QStringLiteral("Full"), manifestNumber);
    // profileFile gives an empty string for a missing or refused value, so a bad manifest entry
    // reads like an area without a file.
    stored.video[Full] = profileFile(chosen, manifest.value(QStringLiteral("FullPixMap_VEDIO_DEV")).toString());
    for (int area = 0; area < 3; ++area) {
        stored.ui[area] = profileFile(chosen, manifest.value(areaName(area) + QStringLiteral("PixMap_UI")).toString());
        stored.device[area] = profileFile(chosen,
                                          manifest.value(areaName(area) + QStringLiteral("PixMap_DEV")).toString());
        stored.position[area] = QPointF(float(manifestNumber(QStringLiteral("constructImageData_x_") + areaName(area))),
                                        float(
                                            manifestNumber(QStringLiteral("constructImageData_y_") + areaName(area))));
    }
    return stored;
}
