/*
 * Composes the picture of a cell, for the screen and for the device. Temporary pictures and motion
 * frames come first, then pictures of special action kinds, then the state's own picture, the
 * plugin's default and at last a general default; the first that exists is shown. getThisImage
 * does this in full, getThisPixmap in a shorter form, and both find files through
 * loadStatePicture. normaliseActionPictures goes the other way and writes replacements for missing
 * pictures into the record. The motion frame is shared state and is read under motionGraphMutex.
 */
#include "cell/cellpicture.h"
#include "cell/cellpluginsystem.h"
#include "common/kxservices.h"

#include "common/actionkindnames.h"

#include "cell/cellimagecompose.h"
#include "common/pendingwrites.h"
#include "common/utilities_json.h"
#include "common/utilities_paths.h"
#include "devicemodel/utilities_imagesize.h"
#include "devicemodel/utilities_keylayout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>

#include <utility>

namespace {

using ActionKinds::kKnobGroup;
using ActionKinds::kRoutine;
using ActionKinds::kToggle;
using ActionKinds::kTrigger;
using ActionKinds::kWheel;
const QLatin1String kImage("Image");
const QLatin1String kStates("States");

// Such a reference carries the picture itself, so it must be decoded and never treated as a file
// path.
bool isDataUri(const QString &reference)
{
    return reference.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive);
}

QByteArray missingPluginBytes()
{
    // The resource is read once, on the first call, and kept; if it cannot be opened, the empty
    // result is kept too.
    static const QByteArray bytes = [] {
        QFile file(QStringLiteral(":/images/pluginRemoved.png"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    return bytes;
}

// The "Image" of element index of a manifest's or a record's state list ("" when none).
QString stateImageAt(const QJsonArray &states, int index)
{
    if (index < 0 || index >= states.size())
        return QString();
    return states.at(index).toObject().value(kImage).toString();
}

// The icon of the application "appId" of an application launcher's settings.
QString launcherImage(const QJsonObject &settings)
{
    const QJsonArray applications = settings.value(QLatin1String("applications")).toArray();
    const int appId = settings.value(QLatin1String("appId")).toInt(0);
    // A stored appId can outlive its entry in the list: appId 2 with two applications gives an
    // empty path.
    if (appId < 0 || appId >= applications.size())
        return QString();
    return QDir::toNativeSeparators(applications.at(appId).toObject().value(QLatin1String("image")).toString());
}

} // namespace

// ---- Helpers shared by the composing files ------------------------------------------------------

QSize KXCellPicture::deviceImageSize(const QString &controllerKind, bool withStripFlag) const
{
    // The last argument is 1 only if the caller wants the strip flag and the cell is a touch strip
    // item.
    return Utilities::getDeviceSize(record().getCurrentDeviceUUID(), controllerKind, pictureHost.replicaSize(),
                                    withStripFlag && pictureHost.isTouchStripItem() ? 1 : 0);
}

int KXCellPicture::doubledTitleLocation() const
{
    return Utilities::getLocationByCoordinates(record().getCurrentDeviceUUID(), 3, 0);
}

// The path stored in the record is preferred for the cell's own action; other actions, such as the
// items of a multi-action, are looked up in the plugin system. An empty uuid gives an empty
// folder, which callers take as no plugin.
QString KXCellPicture::pluginFolderOf(const QString &uuid) const
{
    if (uuid.isEmpty())
        return QString();
    if (uuid == record().getThisActionUUID() && !record().getPluginFilePath().isEmpty())
        return record().getPluginFilePath();
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    return plugins.findPluginPathByUUID(uuid);
}

QStringList KXCellPicture::readableFolders(const QString &pluginFolder) const
{
    // The data folder first: the pictures a user sets live there, and one folder that holds a
    // picture is enough.
    return {Utilities::getAppDataLocation(), record().getCurrentProfilePath(), pluginFolder};
}

// Tries the places in a fixed order and stops at the first picture that loads: the page's images,
// content still waiting to be written there, the reference as a path of its own, then the plugin
// folder. A null image means that none of them had it. withCustomFolder switches the first two on,
// withDoubleDensity adds the @2x names.
QImage KXCellPicture::loadStatePicture(const QString &reference, const QString &pluginFolder, bool withCustomFolder,
                                       bool withDoubleDensity) const
{
    if (reference.isEmpty())
        return QImage();
    using namespace CellImageCompose;
    QImage picture;
    if (withCustomFolder) {
        const QString custom = KXCellRecord::imagesFilePath(record().getCurrentProfilePath(), reference);
        if (!custom.isEmpty())
            picture = readPicture(custom);
        // A picture the user set that waits to be saved shows as it will be on disk.
        QByteArray waiting;
        if (picture.isNull() && !custom.isEmpty() && KXPendingWrites::instance().waitingContent(custom, &waiting))
            picture.loadFromData(waiting);
    }
    const QStringList allowed = readableFolders(pluginFolder);
    // readPicture takes regular files only: no look at the file before it.
    if (picture.isNull() && isReadableLocation(reference, allowed))
        picture = readPicture(reference);
    if (picture.isNull() && !pluginFolder.isEmpty()) {
        const QString inPlugin = QDir::toNativeSeparators(pluginFolder + QLatin1Char('/') + reference);
        // The joined path is checked rather than the reference, since ".." parts in the reference
        // could lead out of the plugin folder.
        if (isReadableLocation(inPlugin, {pluginFolder})) {
            picture = readPictureTryingExtensions(inPlugin);
            if (picture.isNull() && withDoubleDensity) {
                picture = readPictureTryingExtensions(inPlugin + QStringLiteral("@2x"));
                const QFileInfo info(inPlugin);
                if (picture.isNull() && !info.suffix().isEmpty())
                    picture = readPicture(info.path() + QLatin1Char('/') + info.completeBaseName()
                                          + QStringLiteral("@2x.") + info.suffix());
            }
        }
    }
    return picture;
}

QImage KXCellPicture::withStripBorder(const QImage &image) const
{
    // An item index of -1 means that the cell itself is meant; otherwise the border settings are
    // those of the selected multi-action item.
    const QJsonObject settings = record().getMultiActionItemIndex() == -1
                                     ? record().getThisSettings()
                                     : record().getMultiActionItemSettingsData(record().getMultiActionItemIndex());
    const QJsonValue colourValue = settings.value(QLatin1String("borderColor"));
    // A colour that is missing or not a text becomes white; a missing width or style becomes 0.
    const QColor colour(colourValue.isString() ? colourValue.toString() : QStringLiteral("#ffffff"));
    return CellImageCompose::addBorder(image, settings.value(QLatin1String("borderWidth")).toInt(0), colour,
                                       settings.value(QLatin1String("borderStyle")).toInt(0));
}

// ---- The composed picture -----------------------------------------------------------------------

QImage KXCellPicture::getThisImage(bool device)
{
    const QString modelKey = record().getCurrentDeviceUUID();
    const QString uuid = record().getThisActionUUID();
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();

    // Checked before everything else, so a removed plugin shows its mark even while a temporary
    // picture is set.
    if (plugins.isPluginRemoved(modelKey, uuid))
        return getTmpDisplayImage(missingPluginBytes());
    if (!record().getTmpBackgroundImage().isEmpty())
        return getTmpDisplayImage(record().getTmpBackgroundImage());
    if (device) {
        QImage frame;
        {
            // The lock covers only the copy of the frame, which is cheap as QImage shares its
            // data; the composing runs without it, so the mutex is not held meanwhile.
            QMutexLocker locker(&motionGraphMutex);
            frame = tmpMotionGraphImage;
        }
        if (!frame.isNull())
            return getTmpDisplayImage(frame);
    }
    if (!record().getTmpDisplayImageData().isEmpty())
        return getTmpDisplayImage(record().getTmpDisplayImageData());

    // An index outside the states reads as state 0; it is stored so when the action is placed.
    int state = record().getState();
    const QJsonArray states = record().getStates();
    // With two states, an index of 5 becomes 0 for this call; the record is not changed here.
    if (state != 0 && state >= states.size())
        state = 0;

    const int itemCount = int(record().getMultiActionData().size());
    const int index = record().getThisSettings().value(QLatin1String("Index")).toInt(0);
    if (device && uuid == kKnobGroup && index >= 0 && itemCount > 0) {
        const QImage item = getMultiActionSendItemImage(index);
        if (!item.isNull())
            return item;
    }
    if (device && uuid == kToggle && itemCount > 0) {
        // The toggle shows the item it will run next: the one before "Index", wrapping round.
        const QImage item = getMultiActionSendItemImage((index + itemCount - 1) % itemCount);
        if (!item.isNull())
            return item;
    }

    QImage picture;
    if (uuid == kWheel) {
        const QImage wheel = getActionWheelImage(false);
        if (!wheel.isNull())
            return wheel;
    } else if (uuid == kTrigger) {
        if (device) {
            const QImage trigger = getActionTriggerImage(false);
            if (!trigger.isNull())
                return trigger;
        } else {
            // For the screen the host is only told to refresh its targets, and the trigger then
            // gets its picture like an ordinary action.
            pictureHost.refreshTriggerTargets();
        }
    }

    // Both calls rewrite reference in place, and the order counts: the family variant is sought
    // for the cell's own picture, while an empty reference passes through unchanged and is then
    // filled with the kind's art.
    QString reference = getImage(state, false);
    changeDeviceImage(reference, uuid);
    getProcessImage(reference, uuid);
    const QString pluginFolder = pluginFolderOf(uuid);

    bool routineStep = false;
    // Reached only if the launcher has no picture of its own after the calls above. The
    // application's icon also becomes the reference, so the lookups below go on with it if it was
    // not read here.
    if (uuid == ActionKinds::kOpenApps && reference.isEmpty()) {
        reference = launcherImage(record().subjectSettings());
        if (CellImageCompose::isReadableLocation(reference, readableFolders(pluginFolder)))
            picture = CellImageCompose::readPicture(reference);
    } else if (uuid == kRoutine && device && record().getThisSettings().value(QLatin1String("Step")).toInt(0) == 1
               && itemCount > 0) {
        // The remainder keeps the index within the list: "Index" 4 with three items shows item 1.
        picture = getMultiActionItemImage(index % itemCount);
        // Set even if the item has no picture, which keeps the routine's own picture and the
        // defaults from taking its place.
        routineStep = true;
    }

    if (isDataUri(reference)) {
        picture = CellImageCompose::decodePicture(Utilities::getImageFromDataURIScheme(reference));
    } else if (!routineStep) {
        // The plugin's manifest states are looked up only when the cell's own picture is missing.
        QJsonArray manifestStates;
        bool manifestRead = false;
        // Looks the manifest up on first use and keeps the answer; the separate flag is needed
        // because an empty list is a valid answer too.
        auto defaults = [&]() -> const QJsonArray & {
            if (!manifestRead) {
                manifestRead = true;
                manifestStates = plugins.findActionDataFromPluginByUUID(uuid).value(kStates).toArray();
            }
            return manifestStates;
        };
        if (reference.isEmpty() && state >= 0 && state < defaults().size())
            reference = stateImageAt(defaults(), state);
        if (picture.isNull())
            picture = loadStatePicture(reference, pluginFolder, true, true);
        // The plugin's default for the state; normaliseActionPictures stores it.
        if (picture.isNull() && !defaults().isEmpty() && state >= 0 && state < states.size()) {
            const QString fallback = stateImageAt(defaults(), state);
            if (!fallback.isEmpty())
                picture = loadStatePicture(fallback, pluginFolder, false, false);
        }
        // A cell without an action keeps a null picture and so stays empty.
        if (picture.isNull() && !uuid.isEmpty())
            picture = CellImageCompose::defaultActionPicture();
    }

    if (!picture.isNull()) {
        const QSize target = CellImageCompose::keyImageSize(modelKey, record().getLocation(), doubledTitleLocation(),
                                                            deviceImageSize(record().getController()));
        QImage background;
        if (pictureHost.isTouchStripItem()) {
            // The background image is taken only from a state that has an "Image" entry; otherwise
            // the layer is made from the colour and transparency alone.
            QString backgroundReference;
            if (record().getThisState() >= 0 && record().getThisState() < record().getThisStates().size()) {
                const QJsonObject stateObject = record().getThisStates().at(record().getThisState()).toObject();
                if (stateObject.contains(kImage))
                    backgroundReference = stateObject.value(QLatin1String("backGroundImage")).toString();
            }
            const QString backgroundPath = KXCellRecord::imagesFilePath(record().getCurrentProfilePath(),
                                                                        backgroundReference);
            background = CellImageCompose::stripBackgroundLayer(target, record().getbackgroundColor(-1),
                                                                record().getbackgroundTransparency(-1),
                                                                backgroundPath.isEmpty()
                                                                    ? QImage()
                                                                    : CellImageCompose::readPicture(backgroundPath));
        }
        getFixedProportionImage(picture, target, background);
        // Scaling comes before the title and the progress bar, so that these are drawn at the
        // final size and not stretched with the picture.
        if (picture.size() != target)
            picture = picture.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        drawTextToImage(picture, true);
        progressBar(picture, QString());
    }
    // Done last, so the border lies over the title and the progress bar. It stands outside the
    // null check, so a strip item without a picture passes through it as well.
    if (pictureHost.isTouchStripItem())
        picture = withStripBorder(picture);
    return picture;
}

// A shorter getThisImage: motion frames, multi-action items, the strip background, the border and
// the progress bar are left out, and the picture is stretched to the device size without keeping
// its proportions. The removed-plugin and temporary pictures come in the same order as there.
QPixmap KXCellPicture::getThisPixmap()
{
    const QString uuid = record().getThisActionUUID();
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    if (plugins.isPluginRemoved(record().getCurrentDeviceUUID(), uuid))
        return getPluginRemovedPixmap();
    if (!record().getTmpBackgroundImage().isEmpty())
        return getTmpDisplayPixmap(record().getTmpBackgroundImage());
    if (!record().getTmpDisplayImageData().isEmpty())
        return getTmpDisplayPixmap(record().getTmpDisplayImageData());

    // The same rule as in getThisImage: an index past the states reads as 0.
    int state = record().getState();
    if (state != 0 && state >= record().getStates().size())
        state = 0;
    QString reference = getImage(state, false);
    changeDeviceImage(reference, uuid);
    getProcessImage(reference, uuid);

    QImage picture;
    if (isDataUri(reference)) {
        picture = CellImageCompose::decodePicture(Utilities::getImageFromDataURIScheme(reference));
    } else {
        const QString pluginFolder = pluginFolderOf(uuid);
        const QJsonArray defaults = plugins.findActionDataFromPluginByUUID(uuid).value(kStates).toArray();
        if (reference.isEmpty())
            reference = stateImageAt(defaults, state);
        picture = loadStatePicture(reference, pluginFolder, true, true);
        if (picture.isNull() && state >= 0 && state < record().getStates().size())
            picture = loadStatePicture(stateImageAt(defaults, state), pluginFolder, false, false);
        if (picture.isNull() && !uuid.isEmpty())
            picture = CellImageCompose::defaultActionPicture();
    }
    // Nothing is drawn on an empty cell; the caller gets a null pixmap.
    if (picture.isNull())
        return QPixmap();
    QPixmap pixmap = QPixmap::fromImage(picture);
    const QSize target = deviceImageSize(record().getController());
    if (pixmap.size() != target)
        pixmap = pixmap.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    drawTextToPixmap(pixmap, true);
    return pixmap;
}

void KXCellPicture::getFixedProportionImage(QImage &image, QSize size, QImage background)
{
    image = CellImageCompose::fixedProportion(image, size, background);
}

// Uses the same target size as getThisImage, so the mark fills the key like any other picture.
QPixmap KXCellPicture::getPluginRemovedPixmap()
{
    QPixmap pixmap = QPixmap::fromImage(CellImageCompose::missingPluginPicture());
    const QSize target = CellImageCompose::keyImageSize(record().getCurrentDeviceUUID(), record().getLocation(),
                                                        doubledTitleLocation(),
                                                        deviceImageSize(record().getController()));
    if (!pixmap.isNull() && pixmap.size() != target)
        pixmap = pixmap.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return pixmap;
}

// True only if all conditions hold: the current page is not the main one, the cell's coordinates
// are in the grey list, and the current state has "isGrey" set to a real true. A text such as
// "true" does not count.
bool KXCellPicture::isReturnGrey()
{
    if (record().getCurrentProfileName() == record().getCurrentMainProfileName())
        return false;
    if (!record().getGreyCoordinateList().contains(record().getCoordinates()))
        return false;
    const QJsonArray states = record().getStates();
    const int state = record().getState();
    if (state < 0 || state >= states.size())
        return false;
    const QJsonValue grey = states.at(state).toObject().value(QLatin1String("isGrey"));
    return grey.isBool() && grey.toBool();
}

// Tells whether getThisImage would give the same picture for device true and false, so that one
// result can serve both. Marks, a pressed key, the kinds handled apart and a motion frame each
// rule this out. A new device-only branch in getThisImage needs its kind added here, or the two
// pictures would be mixed up.
bool KXCellPicture::composesAlikeForBoth()
{
    if (showWarnMark || showOkMark || pictureHost.isPressedNow())
        return false;
    // The kinds getThisImage composes otherwise for the keypad, and the carousel's steps.
    const QString uuid = record().getThisActionUUID();
    if (uuid == kKnobGroup || uuid == kToggle || uuid == kWheel || uuid == kTrigger || uuid == kRoutine
        || uuid == ActionKinds::kCarousel)
        return false;
    QMutexLocker frameLock(&motionGraphMutex);
    // A frame index of 0 with an empty cache is not valid, so a cell without frames passes this
    // test.
    const bool frameValid = motionGraphFrameIndex >= 0 && motionGraphFrameIndex < motionFrameCache.frameImages.size();
    return !frameValid && tmpMotionGraphImage.isNull();
}

void KXCellPicture::addRoundedCorners(QPixmap &pixmap, double xRadius, double yRadius)
{
    CellImageCompose::roundCorners(pixmap, xRadius, yRadius);
}

void KXCellPicture::addRoundedCorners(QImage &image, double xRadius, double yRadius)
{
    CellImageCompose::roundCorners(image, xRadius, yRadius);
}

QImage KXCellPicture::addBorderToImage(QImage image, int width, QColor colour, CellImageCompose::BorderStyle style)
{
    return CellImageCompose::addBorder(image, width, colour, int(style));
}

// ---- Putting pictures right once ----------------------------------------------------------------

void KXCellPicture::normaliseActionPictures()
{
    ActionData action = record().getActionData();
    if (action.UUID.isEmpty())
        return;
    bool changed = false;
    // Without states there is nothing to index; the index is left as the action brought it.
    if (!action.States.isEmpty() && action.State != 0 && action.State >= action.States.size()) {
        action.State = 0;
        // Stored at once, because the action may be read again from the record further down and
        // the corrected index would be lost.
        record().setActionData(action);
        changed = true;
    }

    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    auto manifestStates = [&plugins](const QString &uuid) {
        return plugins.findActionDataFromPluginByUUID(uuid).value(kStates).toArray();
    };
    // A state whose picture cannot be found anywhere takes the plugin's default for it.
    auto repair = [&](QJsonArray &states, int state, const QString &uuid, bool withCustomFolder) {
        if (state < 0 || state >= states.size())
            return false;
        QString reference = stateImageAt(states, state);
        // A data URI needs no file, and a launcher without a picture shows its application's icon,
        // so neither counts as missing.
        if (isDataUri(reference) || (uuid == ActionKinds::kOpenApps && reference.isEmpty()))
            return false;
        const QString folder = pluginFolderOf(uuid);
        // Without the plugin's folder its pictures would all seem missing, and valid references
        // would be overwritten.
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return false;
        const QJsonArray defaults = manifestStates(uuid);
        if (defaults.isEmpty())
            return false;
        const QString original = reference;
        // The search uses the family variant the key would show, but that name is never stored, so
        // the record stays independent of the device model.
        const QString processed = changeDeviceImageFor(reference, uuid);
        if (!loadStatePicture(processed, folder, withCustomFolder, true).isNull())
            return false;
        const QString fallback = stateImageAt(defaults, state);
        // Writing the same name again would change nothing, yet would cause a save on each call.
        // If the manifest has no picture for this state, fallback is empty and the entry is
        // emptied.
        if (fallback == original)
            return false;
        QJsonObject object = states.at(state).toObject();
        object.insert(kImage, fallback);
        states.replace(state, object);
        return true;
    };

    if (stateImageAt(action.States, action.State) == QLatin1String("state0.png")
        && record().getMultiActionItemIndex() == -1) {
        record().getCustomImagesAbsolutePath(QStringLiteral("state0.png")); // moves the older picture in
        // Read again because the call above may have changed the record; going on with the old
        // copy would undo that.
        action = record().getActionData();
    }

    // Empty pictures stay empty: composition shows the kind's art or the plugin's default.
    bool repaired = false;
    if (!stateImageAt(action.States, action.State).isEmpty())
        repaired |= repair(action.States, action.State, action.UUID, true);

    for (int i = 0; i < action.Actions.size(); ++i) {
        QJsonObject item = action.Actions.at(i).toObject();
        QJsonArray itemStates = item.value(kStates).toArray();
        const int itemState = item.value(QLatin1String("State")).toInt(0);
        if (stateImageAt(itemStates, itemState).isEmpty())
            continue;
        // An item's missing "State" reads as 0, and items without a picture were already passed
        // over above.
        if (repair(itemStates, itemState, item.value(QLatin1String("UUID")).toString(), true)) {
            item.insert(kStates, itemStates);
            // Qt's JSON values are copies, so the states must be put back into the item and the
            // item back into the list.
            action.Actions.replace(i, item);
            repaired = true;
        }
    }
    if (repaired)
        record().setActionData(action);
    changed |= repaired;
    // Saved only after a real change and only if the cell belongs to a page on disk; otherwise the
    // repair stays in the record.
    if (changed && !record().getCurrentProfilePath().isEmpty())
        record().storeAction();
}
