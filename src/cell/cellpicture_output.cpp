/*
 * Turns the cell's composed picture into device records and queues them in the order the sends
 * began. A send takes a ticket, has a builder make an ImageStruct for the released or the pressed
 * look, and passes it to queueKeyImageRecord, which checks send state and ticket under the host's
 * send lock. A warning or OK mark replaces either look. The bytes are made at once (data) or later
 * by the writer (encodeData). Builders take motionGraphMutex around the animation frame; where
 * both locks are held, the send lock comes first. Clearing, full-screen pictures and pair sends
 * use no tickets.
 */
#include "cell/cellpicture.h"
#include "cell/cellpluginsystem.h"
#include "common/kxservices.h"

#include "common/actionkindnames.h"
#include "common/lockedcache.h"

#include "cell/celloutputrules.h"
#include "common/kxpacketcounters.h"
#include "common/utilities_json.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_imageencoding.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

// The device half of the cell's picture: records for the keypad, encoded for its model, queued
// through KXDevice. Nothing here composes; getThisImage does.

namespace {

using ActionKinds::kCarousel;
const QLatin1String kSecondaryScreen("SecondaryScreen");

// Rounded key corners of the knob-light family's keys.
constexpr double kFamily8CornerRadius = 10.0;

// Rounded pictures made lately, by the picture each was made of: a key's picture rounds to the
// same image every time, so the pressed look kept for that image is drawn once, not at each press.
LockedCache<qint64, QImage> &roundedPictures()
{
    // One cache serves every cell; it is built at the first call, which C++ makes thread-safe.
    static LockedCache<qint64, QImage> pictures(4 * 1024);
    return pictures;
}

} // namespace

QImage KXCellPicture::warnImg;
QImage KXCellPicture::OKImg;

KXCellPicture::KXCellPicture(KXCellPictureHost &host, KXCellRecord &record)
    : pictureHost(host)
    , cellRecord(record)
{
    // The mark pictures are static, so the first cell loads them for all. After a failed load the
    // image is still null and the next cell tries again.
    if (warnImg.isNull())
        warnImg.load(QStringLiteral(":/images/568_1.png"));
    if (OKImg.isNull())
        OKImg.load(QStringLiteral(":/images/Quilu54_1.png"));
}

void KXCellPicture::setSendImageState(SendImageState state)
{
    // Only the flag changes: nothing is sent or withdrawn here. The send methods read it before
    // composing, and queueKeyImageRecord reads it again just before queueing.
    sendImageState = state;
}

KXCellPicture::SendImageState KXCellPicture::getActionSendImageState() const
{
    return sendImageState;
}

void KXCellPicture::clearThisImgStatus()
{
    // The marked picture stays on the key until the next send, since nothing is queued here.
    showWarnMark = false;
    showOkMark = false;
}

void KXCellPicture::fillKeyRecordAddress(ImageStruct &record, const QString &model) const
{
    // Both conditions are needed for an area image; a secondary screen of another model is
    // addressed as a plain key. The parameter hides the method record(), hence this->record().
    if (this->record().getController() == kSecondaryScreen && ModelGroups::isSorzu9Family(model)) {
        record.kind = ImageStruct::AreaKeyImage;
        record.rect = this->record().getTmpBackgroundImageRect();
    } else {
        record.kind = ImageStruct::KeyImage;
    }
    record.index = this->record().getLocation();
}

// onDisplay tells apart two null results: false means no carousel is showing and the caller
// composes the usual picture, true means the carousel item itself has no picture.
QImage KXCellPicture::carouselItemImage(bool *onDisplay)
{
    *onDisplay = false;
    const int count = int(record().getMultiActionData().size());
    if (count == 0 || record().getThisActionUUID() != kCarousel || pictureHost.carouselStep() <= 0)
        return QImage();
    *onDisplay = true;
    // Steps count from 1 and wrap around. With 3 items, step 1 gives item 0, step 3 gives item 2
    // and step 4 gives item 0 again.
    const int item = (pictureHost.carouselStep() - 1) % count;
    QMutexLocker selection(&itemSelectionMutex);
    // Declared after the locker, so the scope ends before the mutex is released and no other
    // holder of the mutex meets this temporary selection.
    const KXCellRecord::SubjectScope subject(record(), item);
    return getMultiActionItemImage_DontSet(item);
}

// Fills exactly one of data and encodeData. A null picture under OnWriter fills neither, and
// queueKeyImageRecord then refuses the record.
void KXCellPicture::encodeKeyPicture(ImageStruct &record, const QString &model, const QString &serial,
                                     const QImage &picture, int limit, Encoding encoding) const
{
    if (encoding == Encoding::Now) {
        record.data = Utilities::getImageByteArrayData(model, serial, picture, limit);
        return;
    }
    if (picture.isNull())
        return;
    // The ticket is filled in when the record is queued (queueKeyImageRecord).
    record.encodeData = [model, serial, picture, limit] {
        // Everything is captured by value because this runs after the caller has returned; copying
        // a QImage shares its pixels, so the capture is cheap.
        return Utilities::getImageByteArrayData(model, serial, picture, limit);
    };
}

// Returns true only when the device took the records. Refusals come from an empty record, a
// missing or closed device, a held cell, an older ticket or the device itself.
bool KXCellPicture::queueKeyImageRecord(const ImageStruct &built, quint64 ticket)
{
    KXDevice *device = record().getCurrentDevice();
    if ((built.data.isEmpty() && !built.encodeData) || !device || !device->isHidDeviceOpen())
        return false;
    ImageStruct record = built;
    if (record.encodeData) {
        // The counter is captured as a shared pointer, not through this, so a waiting record can
        // still read it after the cell is gone.
        const std::shared_ptr<std::atomic<quint64>> newest = newestQueuedPicture;
        // With tickets 5 and 6 both waiting, the writer finds 6 > 5 at the first record and
        // returns no bytes, then encodes the second. The encoding work for 5 is saved.
        record.encodeData = [encode = std::move(record.encodeData), newest, ticket] {
            // A newer picture of this key waits behind this one: this one is stale.
            return newest->load() > ticket ? QByteArray() : encode();
        };
    }
    QList<ImageStruct> records{record};
    if (this->record().getController() != kSecondaryScreen)
        records.append(device->keyImageTailRecord());

    // The state test, the ticket test and the queueing share one lock; otherwise a newer picture
    // could slip in between the test and the queueing and be overwritten by this older one.
    QMutexLocker lock(&pictureHost.sendLock());
    // The cell may have been held while its picture was being composed.
    if (getActionSendImageState() != SendImageOn)
        return false;
    // Composing can finish out of order: once ticket 7 is queued, a slower ticket 6 ends here.
    if (ticket < lastQueuedTicket)
        return false; // a newer picture of this cell is already on its way
    lastQueuedTicket = ticket;
    if (!device->queueRecords(records, 0))
        return false;
    // Stored only after the device accepted the record; storing it earlier would make older
    // waiting pictures drop themselves in favour of one that never got queued.
    if (record.encodeData)
        newestQueuedPicture->store(ticket);
    return true;
}

void KXCellPicture::sendThisPixmap()
{
    sendCurrentPicture(nullptr);
}

// A null result means that no still was kept for the window, not that nothing was sent: the
// ordinary path may have queued a picture.
QImage KXCellPicture::sendThisPixmapKeepingStill()
{
    QImage still;
    sendCurrentPicture(&still);
    return still;
}

void KXCellPicture::sendCurrentPicture(QImage *keptStill)
{
    if (getActionSendImageState() != SendImageOn)
        return;
    // Taken before composing, so that tickets follow the order in which sends began and not how
    // long each picture took.
    const quint64 ticket = ++sendTicket;
    KXDevice *device = record().getCurrentDevice();
    if (keptStill && device && composesAlikeForBoth()) {
        // The still picture as getThisImageDataStruct composes it, kept for the window.
        const QImage picture = getThisImage(true);
        if (!picture.isNull()) {
            *keptStill = picture;
            const QString model = device->getCurrentDeviceUUID();
            // Rounding changes the image it is given, so it works on a copy and the still kept for
            // the window keeps its square corners. The untouched copy has the same cacheKey, which
            // the cache of rounded pictures needs.
            QImage keypadPicture = picture;
            roundForKeypad(keypadPicture, model);
            ImageStruct record;
            fillKeyRecordAddress(record, model);
            encodeKeyPicture(record, model, device->getSerialNumber(), keypadPicture, CellOutput::kStillByteLimit,
                             Encoding::OnWriter);
            if (queueKeyImageRecord(record, ticket))
                packetsNumber += 3;
            return;
        }
    }
    // Reached when no still is wanted, when the two pictures may differ, or when composing the
    // still gave a null image.
    const ImageStruct record = pictureHost.isPressedNow() ? getThisScaledImageDataStruct(Encoding::OnWriter)
                                                          : getThisImageDataStruct(Encoding::OnWriter);
    if (queueKeyImageRecord(record, ticket))
        packetsNumber += 3;
}

void KXCellPicture::roundForKeypad(QImage &picture, const QString &model)
{
    if (picture.isNull() || !DeviceFamilies::isZatrek77Pro(model))
        return;
    // Read before drawing: changing a QImage gives it a new cacheKey, and the rounded result must
    // be filed under the key of its source.
    const qint64 source = picture.cacheKey();
    if (roundedPictures().find(source, &picture))
        return;
    addRoundedCorners(picture, kFamily8CornerRadius, kFamily8CornerRadius);
    roundedPictures().keep(source, picture, picture.sizeInBytes());
}

void KXCellPicture::sendThisPixmap(QImage &image)
{
    // A held cell leaves the device to whoever holds it (a screen saver, a plugin's full-screen
    // picture), also when the device would draw the picture by itself.
    if (getActionSendImageState() != SendImageOn)
        return;
    KXDevice *device = record().getCurrentDevice();
    // A device that takes the image itself ends the send here, with no ticket used and no record
    // built.
    if (device && device->trySendImage(image))
        return;
    const quint64 ticket = ++sendTicket;
    // While the key is pressed the given image is not used; the pressed look is built from the
    // cell's own composed picture.
    const ImageStruct record = pictureHost.isPressedNow() ? getThisScaledImageDataStruct(Encoding::OnWriter)
                                                          : getThisImageDataStruct(image, Encoding::OnWriter);
    queueKeyImageRecord(record, ticket);
}

ImageStruct KXCellPicture::getThisImageDataStruct(Encoding encoding)
{
    // Both marks are handled before motionGraphMutex is taken, because SendWarnOrOk locks that
    // mutex itself.
    if (showWarnMark)
        return SendWarnOrOk(true, false, encoding);
    if (showOkMark)
        return SendWarnOrOk(false, false, encoding);

    // Held to the end, so the frame index checked here still fits the cache when the encoded frame
    // is stored below.
    QMutexLocker frameLock(&motionGraphMutex);
    const int frame = motionGraphFrameIndex;
    // A frame index of -1, or one past the end of the cache, means a still picture. With 10 cached
    // frames, 0 to 9 are valid.
    const bool frameValid = frame >= 0 && frame < motionFrameCache.frameImages.size();
    QImage picture;
    bool freshFrame = false;
    bool carousel = false;
    const QImage carouselItem = carouselItemImage(&carousel);
    if (carousel) {
        picture = carouselItem;
    } else if (!frameValid) {
        picture = getThisImage(true);
    } else if (motionFrameCache.frameImages.at(frame).isEmpty()) {
        picture = getThisImage(true);
        // An empty entry marks a frame not encoded yet: it is composed now and its bytes are
        // stored for the next round.
        freshFrame = true;
    }
    // Otherwise the frame is in the cache: nothing is composed.

    KXDevice *device = record().getCurrentDevice();
    const QString model = device ? device->getCurrentDeviceUUID() : QString();
    roundForKeypad(picture, model);

    ImageStruct record;
    if (!device)
        return record;
    const QString serial = device->getSerialNumber();
    fillKeyRecordAddress(record, model);
    // The picture is null either because the frame's bytes are already cached, which are then sent
    // as they are, or because composing gave nothing, in which case it is tried once more.
    if (picture.isNull()) {
        if (frameValid && !motionFrameCache.frameImages.at(frame).isEmpty()) {
            record.data = motionFrameCache.frameImages.at(frame);
        } else {
            const QImage again = getThisImage(true);
            if (!again.isNull())
                record.data = Utilities::getImageByteArrayData(model, serial, again, CellOutput::kFrameByteLimit);
        }
    } else if (freshFrame) {
        // A new frame is encoded here even when OnWriter was asked for, since the cache needs the
        // finished bytes. Only stills and carousel items follow the encoding argument.
        record.data = Utilities::getImageByteArrayData(model, serial, picture, CellOutput::kFrameByteLimit);
        motionFrameCache.frameImages[frame] = record.data;
    } else {
        encodeKeyPicture(record, model, serial, picture, CellOutput::kStillByteLimit, encoding);
    }
    return record;
}

// Encodes the caller's image as it is, without rounding or marks. A null image or a missing device
// gives an empty record, which queueKeyImageRecord refuses.
ImageStruct KXCellPicture::getThisImageDataStruct(QImage &image, Encoding encoding)
{
    ImageStruct record;
    KXDevice *device = this->record().getCurrentDevice();
    if (image.isNull() || !device)
        return record;
    const QString model = device->getCurrentDeviceUUID();
    fillKeyRecordAddress(record, model);
    bool animating = false;
    {
        // The lock covers only the reading of the animation state; encoding runs after it is
        // released.
        QMutexLocker frameLock(&motionGraphMutex);
        animating = motionGraphFrameIndex != -1 || !tmpMotionGraphImage.isNull();
    }
    encodeKeyPicture(record, model, device->getSerialNumber(), image,
                     animating ? CellOutput::kFrameByteLimit : CellOutput::kStillByteLimit, encoding);
    return record;
}

ImageStruct KXCellPicture::getThisScaledImageDataStruct(Encoding encoding)
{
    if (showWarnMark)
        return SendWarnOrOk(true, true, encoding);
    if (showOkMark)
        return SendWarnOrOk(false, true, encoding);

    bool carousel = false;
    QImage picture = carouselItemImage(&carousel);
    if (!carousel)
        picture = getThisImage(true);
    KXDevice *device = record().getCurrentDevice();
    const QString model = device ? device->getCurrentDeviceUUID() : QString();
    roundForKeypad(picture, model);

    ImageStruct record;
    if (!device || picture.isNull())
        return record;
    fillKeyRecordAddress(record, model);
    // The keyboards show the plugin's hold picture where it has one.
    QString holdFolder;
    QString holdName;
    if (ModelGroups::isYiflan8ProFamily(model))
        holdPictureOf(&holdFolder, &holdName);
    bool animating = false;
    {
        QMutexLocker frameLock(&motionGraphMutex);
        animating = motionGraphFrameIndex != -1 || !tmpMotionGraphImage.isNull();
    }
    const int limit = animating ? CellOutput::kFrameByteLimit : CellOutput::kStillByteLimit;
    const bool screenBehindKeys = ModelGroups::isFeflev961Family(model);
    // Captures copies and never the cell, because the writer may run it after this method has
    // returned. The hold picture wins; a null one falls back to the drawn pressed look.
    const auto pressedLook = [picture, screenBehindKeys, holdFolder, holdName] {
        const QImage hold = CellOutput::holdPicture(CellOutput::holdPicturePath(holdFolder, holdName));
        return hold.isNull() ? CellOutput::pressedKeyImage(picture, screenBehindKeys) : hold;
    };
    const QString serial = device->getSerialNumber();
    if (encoding == Encoding::OnWriter) {
        // The pressed look is drawn (or the hold picture read) by the writer as it encodes: a
        // press reaches its plugin and the rest of its work without waiting for the look.
        record.encodeData = [model, serial, limit, pressedLook] {
            return Utilities::getImageByteArrayData(model, serial, pressedLook(), limit);
        };
        return record;
    }
    encodeKeyPicture(record, model, serial, pressedLook(), limit, encoding);
    return record;
}

void KXCellPicture::holdPictureOf(QString *pluginFolder, QString *name)
{
    // A state index past the end reads as the first state; drawing never rewrites the action.
    int state = record().getState();
    // With two states, index 2 becomes 0. Index 0 passes unchanged even when the list is empty.
    if (state != 0 && state >= record().getStates().size())
        state = 0;
    *name = getImage(state, false);
    *pluginFolder = KXServices::get<CellPluginSystem>().findPluginPathByUUID(record().getActionUUID());
}

QImage KXCellPicture::changeDeviceScaledImage()
{
    QString pluginFolder;
    QString name;
    holdPictureOf(&pluginFolder, &name);
    return CellOutput::holdPicture(CellOutput::holdPicturePath(pluginFolder, name));
}

// Despite the name nothing is sent here: it composes the picture, paints the mark on it and
// returns the record for the caller to queue.
ImageStruct KXCellPicture::SendWarnOrOk(bool alert, bool scaled, Encoding encoding)
{
    ImageStruct record;
    QImage picture = getThisImage(true);
    KXDevice *device = this->record().getCurrentDevice();
    if (picture.isNull() || !device)
        return record;
    picture = CellOutput::markedImage(picture, alert ? warnImg : OKImg, scaled);
    const QString model = device->getCurrentDeviceUUID();
    fillKeyRecordAddress(record, model);
    int limit = CellOutput::kStillByteLimit;
    {
        QMutexLocker frameLock(&motionGraphMutex);
        if (motionGraphFrameIndex != -1 || !tmpMotionGraphImage.isNull())
            limit = CellOutput::kFrameByteLimit;
    }
    encodeKeyPicture(record, model, device->getSerialNumber(), picture, limit, encoding);
    return record;
}

QImage KXCellPicture::getReplicaImage()
{
    const QImage picture = getThisImage(false);
    // The warning mark wins when both flags are set, the same order the device records use.
    if (showWarnMark)
        return CellOutput::markedImage(picture, warnImg, false);
    if (showOkMark)
        return CellOutput::markedImage(picture, OKImg, false);
    return picture;
}

// A null result tells the caller that nothing is left to clear. For a secondary screen that is so
// because the picture has just been sent again.
KXDevice *KXCellPicture::deviceToClear()
{
    // A secondary screen is never blank: it gets its current picture again.
    if (record().getController() == kSecondaryScreen) {
        sendThisPixmap();
        return nullptr;
    }
    KXDevice *device = record().getCurrentDevice();
    return device && device->isHidDeviceOpen() ? device : nullptr;
}

void KXCellPicture::clearThisPixmap()
{
    KXDevice *device = deviceToClear();
    if (!device)
        return;
    const QString model = device->getCurrentDeviceUUID();
    if (ModelGroups::isYiflan8ProFamily(model)) {
        // The cast keeps only the low 8 bits, so a location has to lie within 0 to 255 to reach
        // its own key. This family also needs the refresh after the clear.
        device->clearKeyImage(quint8(record().getLocation()));
        device->refreshScreen();
    } else if (DeviceFamilies::isBajem90(model)) {
        pictureHost.scheduleLateKeyClear();
    } else {
        device->clearKeyImage(quint8(record().getLocation()));
    }
}

void KXCellPicture::clearAllPixmap()
{
    KXDevice *device = deviceToClear();
    if (!device)
        return;
    if (ModelGroups::isYiflan8ProFamily(device->getCurrentDeviceUUID())) {
        device->clearScreen();
        device->refreshScreen();
    } else {
        device->clearAllKeys();
    }
}

void KXCellPicture::setActionFullScreen(QString dataUri)
{
    KXDevice *device = record().getCurrentDevice();
    if (!device)
        return;
    ImageStruct record;
    // The record uses the full-screen index instead of the cell's location, and the cell's send
    // state is not consulted, so a held cell can still send it.
    record.kind = ImageStruct::KeyImage;
    record.index = CellOutput::kFullScreenKeyIndex;
    record.data = rotateAndConvertQByteArray(Utilities::getImageFromDataURIScheme(dataUri));
    if (record.data.isEmpty() || !device->isHidDeviceOpen())
        return;
    QList<ImageStruct> records{record};
    if (this->record().getController() != kSecondaryScreen)
        records.append(device->keyImageTailRecord());
    device->queueRecords(records, 0);
}

void KXCellPicture::exchangeTmpDisplayData(KXCellPicture *first, KXCellPicture *second)
{
    if (!first || !second)
        return;
    // Both texts are read before either is written; the first setter would otherwise overwrite a
    // value that is still needed.
    const QString firstText = first->record().getTmpDisplayString();
    const QString secondText = second->record().getTmpDisplayString();
    first->record().setTmpDisplayStringUnannounced(secondText);
    first->tryToStartMotionGraphMovie();
    second->record().setTmpDisplayStringUnannounced(firstText);
    second->tryToStartMotionGraphMovie();
    const QByteArray firstData = first->record().getTmpDisplayImageData();
    first->record().setTmpDisplayImageData(second->record().getTmpDisplayImageData());
    second->record().setTmpDisplayImageData(firstData);
    const int firstTarget = first->record().getTarget();
    first->record().setTarget(second->record().getTarget());
    second->record().setTarget(firstTarget);
}

void KXCellPicture::sendPairImages(KXCellPicture *first, KXCellPicture *second)
{
    // Held while both records are built and queued, so no send under the same lock comes between
    // the two halves.
    QMutexLocker lock(&first->pictureHost.sendLock());
    const ImageStruct firstRecord = first->getThisImageDataStruct();
    const ImageStruct secondRecord = second->getThisImageDataStruct();
    KXDevice *device = first->record().getCurrentDevice();
    if (!device || !device->isHidDeviceOpen())
        return;
    QList<ImageStruct> records;
    // Only data is tested, so a record carrying just encodeData would be left out; the records
    // must be encoded at once. A held cell drops out without stopping the other.
    if (!firstRecord.data.isEmpty() && first->sendImageState == SendImageOn)
        records.append(firstRecord);
    if (!secondRecord.data.isEmpty() && second->sendImageState == SendImageOn)
        records.append(secondRecord);
    if (records.isEmpty())
        return;
    // One tail record closes the pair, and the first cell's controller decides for both. With no
    // picture left, the return above keeps a lone tail from being sent.
    if (first->record().getController() != QLatin1String("SecondaryScreen"))
        records.append(device->keyImageTailRecord());
    device->queueRecords(records, 0);
}
