/*
 * Produces the picture of one item of a multi action, ready for the device, for a device-sized
 * image that is not sent, for the screen or as a rounded pixmap. The getters at the end differ in
 * the kind they pass to a shared routine. That routine settles on a picture reference, tries a
 * chain of sources until one loads, and then scales and decorates the result for the kind. An item
 * whose plugin cannot be found gets a placeholder picture, while one whose sources all fail gives
 * a null image.
 */
#include "cell/cellpicture.h"
#include "cell/cellpluginsystem.h"
#include "common/kxservices.h"

#include "common/actionkindnames.h"

#include "cell/cellimagecompose.h"
#include "common/utilities_json.h"

#include <QDir>
#include <QFileInfo>

namespace {

using ActionKinds::kKnobGroup;
using ActionKinds::kToggle;
const QLatin1String kImage("Image");

// The "Image" of state `state` of an item record; present tells whether the key exists.
QString itemStateImage(const QJsonObject &item, int state, bool *present)
{
    const QJsonArray states = item.value(QLatin1String("States")).toArray();
    *present = false;
    // An index outside the list reports the key as absent, which lets the caller look elsewhere.
    // An existing key with empty text reports present and so blocks that search.
    if (state < 0 || state >= states.size())
        return QString();
    const QJsonObject object = states.at(state).toObject();
    *present = object.contains(kImage);
    return object.value(kImage).toString();
}

// The aspect ratio is not kept: a 200x100 picture fitted to 100x100 is squeezed. The result has
// one pixel format whatever the source had, so the painting and corner steps need not deal with
// others.
QImage scaledTo(const QImage &picture, QSize size)
{
    QImage result = picture.size() == size ? picture
                                           : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (result.format() != QImage::Format_ARGB32_Premultiplied)
        result = result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return result;
}

} // namespace

QImage KXCellPicture::itemImage(int i, ItemImageKind kind, const QString &controllerKind)
{
    const int count = int(record().getMultiActionData().size());
    // A negative index is refused for sending alone. The other kinds go on with an empty item,
    // whose empty UUID leads to the missing plugin picture.
    if (i >= count || (i < 0 && kind == ItemImageKind::Send))
        return QImage();
    const QJsonObject item = i >= 0 ? record().getMultiActionData().at(i).toObject() : QJsonObject();
    const QJsonObject settings = item.value(QLatin1String("Settings")).toObject();
    const int state = item.value(QLatin1String("State")).toInt(0);
    const QString uuid = item.value(QLatin1String("UUID")).toString();
    CellPluginSystem &plugins = KXServices::get<CellPluginSystem>();
    const QString folder = uuid.isEmpty() ? QString() : plugins.findPluginPathByUUID(uuid);

    QImage picture;
    bool finished = false;
    // Three cases count as missing: no known folder, a folder that is not on disk, and a plugin
    // removed for this device. The placeholder skips the search below but is still scaled and
    // decorated.
    if (folder.isEmpty() || !QFileInfo::exists(folder)
        || (plugins.isPluginRemoved(record().getCurrentDeviceUUID(), uuid))) {
        picture = CellImageCompose::missingPluginPicture();
        finished = true;
    }

    if (!finished) {
        bool present = false;
        QString reference = itemStateImage(item, state, &present);
        // The device picture of a knob group or toggle item without a picture of its own
        // follows the item its "Index" names.
        if (!present && kind == ItemImageKind::Send) {
            const int index = record().getThisSettings().value(QLatin1String("Index")).toInt(0);
            int followed = -1;
            // A toggle counts from 1 and a knob group from 0, so Index 2 follows item 1 in the
            // first and item 2 in the second.
            if (record().getThisActionUUID() == kToggle && index >= 1 && index <= count)
                followed = index - 1;
            else if (record().getThisActionUUID() == kKnobGroup && index >= 0 && index < count)
                followed = index;
            if (followed != -1) {
                const QJsonObject other = record().getMultiActionData().at(followed).toObject();
                // Only the reference comes from the followed item. The UUID, settings and plugin
                // folder used below remain those of item i.
                reference = itemStateImage(other, other.value(QLatin1String("State")).toInt(0), &present);
            }
        }
        reference = changeDeviceImageFor(reference, uuid);
        reference = processImageFor(reference, uuid, settings, controllerKind);

        // An open-apps item without a picture takes the one stored with the application that
        // "appId" selects. An appId outside the list yields an empty reference.
        if (reference.isEmpty() && uuid == ActionKinds::kOpenApps) {
            reference = QDir::toNativeSeparators(settings.value(QLatin1String("applications"))
                                                     .toArray()
                                                     .at(settings.value(QLatin1String("appId")).toInt(0))
                                                     .toObject()
                                                     .value(QLatin1String("image"))
                                                     .toString());
            // The path comes from the item's settings, so it must pass the folder check before it
            // is read. If it does not, the picture stays null and the general search goes on.
            if (CellImageCompose::isReadableLocation(reference, readableFolders(folder)))
                picture = CellImageCompose::readPicture(reference);
        }
        // An embedded picture has no fallback: if it cannot be decoded, the null image is returned
        // below.
        if (reference.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive)) {
            picture = CellImageCompose::decodePicture(Utilities::getImageFromDataURIScheme(reference));
        } else {
            // An application picture read above is kept as it is.
            if (picture.isNull())
                picture = loadStatePicture(reference, folder, false, false);
            // Tries the reference as a file among the profile's own images. The on-screen kind
            // passes this step by and goes straight to the plugin's default.
            if (picture.isNull() && kind != ItemImageKind::OnScreen) {
                const QString custom = KXCellRecord::imagesFilePath(record().getCurrentProfilePath(), reference);
                if (!custom.isEmpty())
                    picture = CellImageCompose::readPicture(custom);
            }
            if (picture.isNull()) {
                // The plugin's default; normaliseActionPictures stores it in the item.
                const QJsonArray defaults =
                    plugins.findActionDataFromPluginByUUID(uuid).value(QLatin1String("States")).toArray();
                if (state >= 0 && state < defaults.size()) {
                    QString fallback = defaults.at(state).toObject().value(kImage).toString();
                    fallback = changeDeviceImageFor(fallback, uuid);
                    // The default passes through the same device change as the item's own
                    // reference, but through processImageFor just when it is meant for the device.
                    if (kind == ItemImageKind::Send)
                        fallback = processImageFor(fallback, uuid, settings, controllerKind);
                    picture = loadStatePicture(fallback, folder, false, false);
                }
            }
        }
        // Leaves before the scaling and painting steps, so callers must expect a null image.
        if (picture.isNull())
            return picture;
    }

    switch (kind) {
    case ItemImageKind::Send:
    case ItemImageKind::DontSet: {
        const QSize target = deviceImageSize(controllerKind, kind == ItemImageKind::Send);
        picture = scaledTo(picture, target);
        // Painted after scaling, so the text is drawn at the device's resolution and is not
        // stretched with the picture. Every negative index is passed on as -1.
        paintTitle(picture, i >= 0 ? i : -1, true);
        if (kind == ItemImageKind::Send)
            paintProgress(picture, uuid, controllerKind, settings);
        break;
    }
    case ItemImageKind::OnScreen: picture = scaledTo(picture, pictureHost.replicaSize()); break;
    case ItemImageKind::Pixmap: {
        // The pixmap is a square with the height of the replica: a 120x72 replica gives 72x72.
        const int side = pictureHost.replicaSize().height();
        picture = scaledTo(picture, QSize(side, side));
        // The radius depends on the width, so it is worked out after scaling.
        const int radius = CellImageCompose::itemCornerRadius(record().getCurrentDeviceUUID(), controllerKind,
                                                              picture.width());
        CellImageCompose::roundCorners(picture, radius, radius);
        break;
    }
    }
    return picture;
}

QImage KXCellPicture::getMultiActionSendItemImage(int i)
{
    return itemImage(i, ItemImageKind::Send, record().getController());
}

// Device-sized and titled like the sent picture, but without the progress painting.
QImage KXCellPicture::getMultiActionItemImage_DontSet(int i)
{
    return itemImage(i, ItemImageKind::DontSet, record().getController());
}

QImage KXCellPicture::getMultiActionItemImage(int i)
{
    return itemImage(i, ItemImageKind::OnScreen, record().getController());
}

// A QPixmap belongs to the GUI thread in Qt, so call this there. A null item image becomes a null
// pixmap.
QPixmap KXCellPicture::getMultiActionItemPixmap(int i)
{
    return QPixmap::fromImage(itemImage(i, ItemImageKind::Pixmap, record().getController()));
}
