/*
 * Sends key pictures and backgrounds to the device and runs the thread that streams background
 * frames. Decoders and other callers put frames into frameQueue; the sender loop takes one per
 * pass, has the press effects painted over a copy and sends it, about every 31 ms. With no new
 * frame it repeats the last background while keys are held and for a short tail after release,
 * then sleeps on frameQueueCondition. Two locks divide the work: frameQueueMutex guards the queue,
 * the key state and the tail count, and deviceSendMutex() keeps one sender's records from mixing
 * with another's. The decoder threads are held in three slots, which are stopped and refilled
 * here.
 */
#include "device/kxdevicedisplaywidget.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/imagecoloradjuster.h"
#include "common/kxpacketcounters.h"
#include "common/kxradiobutton.h"
#include "common/utilities_settings.h"
#include "common/utilities_system.h"
#include "device/devicepacket.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxlightknolabel.h"
#include "devicemodel/devicefamilies.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_imageencoding.h"
#include "devicemodel/utilities_profileselection.h"
#include "kxlibrary/dataformatconversion.h"
#include "profile/kxprofilemanager.h"
#include "common/languageutilities.h"

#include <QColor>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>

// Both flags are static and so shared by all display widgets; a keyboard refresh that reaches its
// commit step clears them.
std::atomic<bool> KXDeviceDisplayWidget::usbConnected{false};
std::atomic<bool> KXDeviceDisplayWidget::isWakeup{false};

namespace {

// A decoder that delivers faster than the sender paces would let the queue grow without end;
// beyond this many frames the oldest are dropped.
constexpr int kFrameQueueLimit = 8;
// Length of one sender pass; a full queue of eight frames thus lasts about 8 x 31 = 248 ms.
constexpr int kFramePeriodMs = 31;

QImage blackBackground()
{
    QImage image(854, 480, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

QImage loadBackground(const QString &path)
{
    // A missing or unreadable file gives a null image, and so the black background.
    QImage image(path);
    return image.isNull() ? blackBackground() : image;
}

bool cellHasAction(KXActionCanvasLabel *cell)
{
    // A cell holds an action when its record names an action type.
    return cell && !cell->record().getThisActionUUID().isEmpty();
}

// The picture paths of a profile: its still background and its full-screen video.
void backgroundPaths(const QString &profileName, const QString &profilePath, QString *bottom, QString *full)
{
    // Without a profile there is nothing to look up (and nothing to log every pass).
    const QJsonObject manifest =
        profileName.isEmpty() || profilePath.isEmpty()
            ? QJsonObject()
            : KXProfileManager::instance()->getProfileData(profileName, profilePath).manifest.object();
    // Without a manifest entry the path ends at the Images folder itself, which does not load as a
    // picture and so turns into the black background.
    const QString images = profilePath + QStringLiteral("/Images/");
    *bottom = QDir::toNativeSeparators(images + manifest.value(QLatin1String("BottomPixMap_DEV")).toString());
    *full = QDir::toNativeSeparators(images + manifest.value(QLatin1String("FullPixMap_VEDIO_DEV")).toString());
}

} // namespace

// Six-key models refresh the first six view cells alone; a shorter list is used as it is.
QList<KXActionCanvasLabel *> KXDeviceDisplayWidget::refreshCells() const
{
    QList<KXActionCanvasLabel *> cells = viewCells();
    if (ModelGroups::isSixKeyModel(modelKey) && cells.size() > 6)
        cells = cells.mid(0, 6);
    return cells;
}

// Clears the device, sends the picture of each cell that has an action and sending switched on,
// and commits as the model family needs. The send mutex is held throughout, so background frames
// from the sender thread wait until the refresh is done.
void KXDeviceDisplayWidget::refreshDisplay()
{
    emit sigPrintLog(QStringLiteral("beginIN"));
    QMutexLocker lock(&deviceSendMutex());

    if (ModelGroups::isThreeModeModel(modelKey)) {
        // A view showing its screen-saver or GIF page switches to its keys first; that switch
        // sends mode 50 and comes back here. A view without a mode panel shows its keys.
        if (keystrokeModeButton && !keystrokeModeButton->isChecked()) {
            // Set before setChecked(), because slots connected to the button can run inside that
            // call. The mutex is still held there, so a direct way back into this function relies
            // on deviceSendMutex() allowing the same thread to lock again.
            modeEcho = true;
            keystrokeModeButton->setChecked(true);
            return;
        }
        // modeNumber remembers the mode already sent, so repeated refreshes do not send the
        // command again.
        if (kxCurrentDevice && modeNumber != 3) {
            kxCurrentDevice->addModeChangedCommand(50);
            modeNumber = 3;
        }
        modeSend = true;
    }

    qInfo() << Q_FUNC_INFO;
    emit sigPrintLog(QStringLiteral("refreshDisplay"));

    const bool deviceOpen = kxCurrentDevice && kxCurrentDevice->isHidDeviceOpen();
    // A tcpClient is enough to enter, and then kxCurrentDevice may be null; that is why its uses
    // below test it again.
    if (deviceOpen || tcpClient) {
        const bool keyboard = ModelGroups::isYiflan8ProFamily(modelKey);
        if (keyboard) {
            if (!disabledFunction && kxCurrentDevice) {
                kxCurrentDevice->clearAllKeyImages();
                kxCurrentDevice->commitDisplay();
            }
        } else {
            if (DeviceFamilies::isBajem90(modelKey))
                QThread::msleep(10);
            if (kxCurrentDevice)
                kxCurrentDevice->clearAllKeyImages();
            clearAllDisplay();
        }

        bool sent = false;
        for (KXActionCanvasLabel *cell : refreshCells()) {
            // The test comes before the movie is started, so a cell whose sending is off is
            // neither animated nor sent by a refresh.
            if (!cellHasAction(cell) || cell->picture().getActionSendImageState() != KXCellPicture::SendImageOn)
                continue;
            emit cell->sigTryToStartMotionGraphMovie();
            const ImageStruct record = KXServices::get<KeyImageSource>().keyImage(cell);
            if (record.data.isNull() || !kxCurrentDevice)
                continue;
            kxCurrentDevice->sendNow(record);
            sent = true;
        }

        // The knob lights resend the colours they hold.
        if (ModelGroups::isZatrek77ProModel(modelKey)) {
            for (KXLightKnoLabel *light : std::as_const(lightKnobLabels))
                light->sendDeviceLightChange(QColor());
        }

        if (kxCurrentDevice) {
            // Some models commit on every refresh and most others only if a picture was sent. The
            // keyboard family commits here for a pending usbConnected or a non-zero transferMode;
            // as usbConnected is then cleared, a later refresh with transferMode 0 does not commit
            // at this point again.
            if (ModelGroups::isAlwaysCommitModel(modelKey)) {
                kxCurrentDevice->commitDisplay();
            } else if (keyboard) {
                if (usbConnected)
                    kxCurrentDevice->commitDisplay();
                if (transferMode != 0)
                    kxCurrentDevice->commitDisplay();
                isWakeup = false;
                usbConnected = false;
            } else if (sent) {
                kxCurrentDevice->commitDisplay();
            }
        }
        emit sigPrintLog(QStringLiteral("beginOut"));
    }

    if (ModelGroups::isZatrek77ProModel(modelKey) && Utilities::isTouchBarMode(modelKey, serialNumber)) {
        // Runs from the event loop after this function has released the mutex. The strip is tested
        // when the timer fires, as it may have gone by then, and the timer's context drops the
        // call if this widget is destroyed first.
        QTimer::singleShot(40, this, [this] {
            if (touchBarWidget)
                touchBarWidget->showTouchBarWidget();
        });
    }
    qInfo() << Q_FUNC_INFO << "beginOut";
}

// Returns the header and hands back the encoded picture through imageBytes. The encoding has to
// come first, because the header carries the encoded size. PNG data is encoded without the model's
// quality and angle, which apply to JPG alone; width and height are those of the image passed in.
QByteArray KXDeviceDisplayWidget::constructImageData_BackGround(const QImage &image, int x, int y,
                                                                QByteArray &imageBytes, int area, bool png)
{
    if (png) {
        imageBytes = DataFormatConversion::QImageToQByteArray(image, "PNG", -1, false, 0, false, false);
    } else {
        imageBytes = Utilities::QImageToQByteArray(image, "JPG", Utilities::backgroundPictureQuality(modelKey), true,
                                                   Utilities::backgroundPictureAngle(modelKey), false, false);
    }
    return DevicePacket::backgroundPicture(imageBytes.size(), x, y, image.width(), image.height(), area, png);
}

void KXDeviceDisplayWidget::onSendData2Dev_Vedio(QImage image, float x, float y, KXDevice *dev)
{
    // The sender loop calls this on each sending pass, so a closed device or a null frame is
    // simply skipped and the loop goes on.
    if (!dev || !dev->isHidDeviceOpen() || image.isNull() || !image.constBits())
        return;
    QMutexLocker lock(&deviceSendMutex());
    QByteArray bytes;
    const QByteArray header = constructImageData_BackGround(image, int(x), int(y), bytes, 0, false);
    if (header.isEmpty() || bytes.isEmpty())
        return;
    // The header and its bytes go together: a key picture written between them would be taken
    // for the frame's bytes.
    dev->sendRecordsNowTogether({DevicePacket::record(header), DevicePacket::imageBytesRecord(bytes, 0)});
    // The program-wide estimate the animation pacing reads: bytes / 1024 + 3 per frame.
    packetsNumber += quint32(bytes.size() / 1024) + 3;
}

void KXDeviceDisplayWidget::SendData2Dev_BackGround(QImage image, float x, float y, bool top, KXDevice *device)
{
    if (!device || image.isNull())
        return;
    QMutexLocker lock(&deviceSendMutex());
    QByteArray bytes;
    // Area 1 is the top picture and 2 the other one; area 0 is what video frames use. The position
    // loses its fraction, so 10.9 becomes 10.
    const QByteArray header = constructImageData_BackGround(image, int(x), int(y), bytes, top ? 1 : 2, false);
    if (header.isEmpty() || bytes.isEmpty())
        return;
    // The device takes the picture only some time after its header; nothing else the device is
    // sent comes between the two.
    device->sendRecordsNowTogether({DevicePacket::record(header), DevicePacket::imageBytesRecord(bytes, 1)}, 50);
}

void KXDeviceDisplayWidget::SendTouchbarData(QImage image, float x, float y, bool area, KXDevice *device)
{
    // A strip whose sending is switched off keeps its pictures to itself.
    if (!device || image.isNull() || (touchBarWidget && !touchBarWidget->getSendImage()))
        return;
    QMutexLocker lock(&deviceSendMutex());
    QByteArray bytes;
    // Sent as PNG, unlike the video and background pictures; the flag picks area 1 or 0.
    const QByteArray header = constructImageData_BackGround(image, int(x), int(y), bytes, area ? 1 : 0, true);
    if (header.isEmpty() || bytes.isEmpty())
        return;
    device->sendRecordsNowTogether({DevicePacket::record(header), DevicePacket::imageBytesRecord(bytes, 1)});
}

void KXDeviceDisplayWidget::SendClear_BackGround(int area, KXDevice *device)
{
    if (!device || !device->isHidDeviceOpen())
        return;
    QMutexLocker lock(&deviceSendMutex());
    device->sendNow(DevicePacket::backgroundClearRecord(DevicePacket::backgroundClearAreaByte(area)));
}

// Applies temperature, then hue and saturation, then brightness to each pixel, and keeps its
// alpha. A parameter of 0 skips its own step; a null image gives a null result.
QImage KXDeviceDisplayWidget::adjustImageColors(const QImage &image, int temperature, int hue, int saturation,
                                                int brightness)
{
    if (image.isNull())
        return QImage();
    // This format stores each pixel as one QRgb, which the cast of the scan line below depends on.
    QImage result = image.convertToFormat(QImage::Format_ARGB32);

    double fr = 1.0, fg = 1.0, fb = 1.0;
    if (temperature != 0) {
        const int t = std::clamp(temperature, -50, 50);
        ImageColorAdjuster adjuster;
        // The clamp keeps the argument between 1000 and 12000: a temperature of -10 gives 6500 -
        // 1100 = 5400, and 40 gives 10900.
        adjuster.calculateTempScales(6500 + 110 * t);
        fr = adjuster.redScale;
        fg = adjuster.greenScale;
        fb = adjuster.blueScale;
    }
    // Brings negative shifts into 0 to 359, so the sum below stays valid for %: -10 becomes 350.
    const int shift = ((hue % 360) + 360) % 360;
    // -50 gives a factor of 0 and so grey, 5 gives 1.1 and 50 doubles the saturation.
    const double sf = 1.0 + std::clamp(saturation, -50, 50) / 50.0;
    const int add = std::clamp(brightness, -100, 100);

    for (int yy = 0; yy < result.height(); ++yy) {
        QRgb *line = reinterpret_cast<QRgb *>(result.scanLine(yy));
        for (int xx = 0; xx < result.width(); ++xx) {
            const QRgb pixel = line[xx];
            int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            if (temperature != 0) {
                r = std::clamp(int(r * fr), 0, 255);
                g = std::clamp(int(g * fg), 0, 255);
                b = std::clamp(int(b * fb), 0, 255);
            }
            int h, s, v;
            QColor::fromRgb(r, g, b).getHsv(&h, &s, &v);
            // Qt reports hue -1 for greys. It must stay -1, since shifting it would turn a pixel
            // without colour into one with a real hue.
            if (shift != 0 && h != -1)
                h = (h + shift) % 360;
            if (saturation != 0)
                s = std::clamp(int(s * sf), 0, 255);
            const QColor back = QColor::fromHsv(h, s, v, 255);
            r = back.red();
            g = back.green();
            b = back.blue();
            if (brightness != 0) {
                // Clamped because qRgba() keeps the low 8 bits alone: 250 + 20 = 270 would wrap to
                // 14, turning a bright channel dark.
                r = std::clamp(r + add, 0, 255);
                g = std::clamp(g + add, 0, 255);
                b = std::clamp(b + add, 0, 255);
            }
            line[xx] = qRgba(r, g, b, qAlpha(pixel));
        }
    }
    return result;
}

// Picks the grade by half-open ranges: 16:59 is unchanged, 17:00 already takes the evening grade,
// and 19:00 starts the night grade. The night crosses midnight, so it is the remaining case and
// not a range test of its own.
QImage KXDeviceDisplayWidget::timeOfDayGrade(const QImage &image, const QTime &time)
{
    if (time >= QTime(7, 0) && time < QTime(17, 0))
        return image;
    if (time >= QTime(17, 0) && time < QTime(19, 0))
        return adjustImageColors(image, -10, 10, 5, -20);
    return adjustImageColors(image, 40, -10, 0, -10);
}

void KXDeviceDisplayWidget::onQueueBackgroundFrame(QImage image, float x, float y, KXDevice *dev)
{
    Q_UNUSED(dev)
    QImage frame = image;
    if (frame.isNull())
        return;
    // Graded before the queue is locked, as the pixel loop would otherwise keep the sender waiting
    // for frameQueueMutex.
    if (Utilities::getTimeGradient(modelKey, serialNumber))
        frame = timeOfDayGrade(frame, QTime::currentTime());
    {
        QMutexLocker lock(&frameQueueMutex);
        frameQueue.append(sendVedio_IMAGEInfo{frame, x, y});
        while (frameQueue.size() > kFrameQueueLimit)
            frameQueue.removeFirst();
    }
    frameQueueCondition.wakeOne();
}

// Queues the image as it is, without the time-of-day grade. A null image is queued as well: it
// becomes the sender's background, and nothing is sent until another background replaces it.
void KXDeviceDisplayWidget::onAddImageBackGroundTread(QImage image, float x, float y, KXDevice *dev)
{
    Q_UNUSED(dev)
    {
        QMutexLocker lock(&frameQueueMutex);
        frameQueue.append(sendVedio_IMAGEInfo{image, x, y});
        while (frameQueue.size() > kFrameQueueLimit)
            frameQueue.removeFirst();
    }
    frameQueueCondition.wakeOne();
    qInfo().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
        QStringLiteral("frameQueue.enqueue(sendVedio_IMAGEInfo{image, x, y}); // 克隆帧并加入队列"),
        QStringLiteral("Frame copied and queued for the device"));
}

// Drops the waiting frames only; the sender keeps the last frame it took as its background.
void KXDeviceDisplayWidget::clearFrameQueue()
{
    QMutexLocker lock(&frameQueueMutex);
    frameQueue.clear();
}

void KXDeviceDisplayWidget::setKeysReleased(bool released)
{
    {
        QMutexLocker lock(&frameQueueMutex);
        keysReleased = released;
        // Every release gives the effect its tail of frames again.
        effectTailCount = 0;
    }
    // A press has to wake a sleeping sender so that the effect starts. A release needs no wake,
    // because the sender does not wait while keys are held and reaches the tail by itself.
    if (!released)
        frameQueueCondition.wakeOne();
}

void KXDeviceDisplayWidget::backgroundThreadRun()
{
    // One sender per widget: later calls do nothing while the pointer is set.
    if (backgroundThread)
        return;
    // The profile store is a QObject of the GUI thread: it must exist before the sender asks it.
    KXProfileManager::instance();
    backgroundThread = QThread::create([this] { backgroundSenderLoop(); });
    backgroundThread->start(QThread::InheritPriority);
}

// Runs on the sender thread until backgroundThreadStop is seen. Background, paths and position are
// locals of this thread, so they need no lock; the mutex covers just the waiting and the taking of
// a frame, not the slow loading, painting and sending.
void KXDeviceDisplayWidget::backgroundSenderLoop()
{
    QString profileName, profilePath;
    Utilities::getDeviceConfig(modelKey, profileName, profilePath, serialNumber);
    QString bottomPath, fullPath;
    backgroundPaths(profileName, profilePath, &bottomPath, &fullPath);
    QImage stillBackground = loadBackground(bottomPath);
    float lastX = 0, lastY = 0;
    QElapsedTimer pace;
    pace.start();

    for (;;) {
        bool frameTaken = false;
        {
            QMutexLocker lock(&frameQueueMutex);
            // Checked before the wait, so a stop that is already set is not slept through, and
            // again after it, so a woken thread ends without another frame. To be seen in time,
            // the flag has to be set under frameQueueMutex and followed by a wake.
            if (backgroundThreadStop)
                return;
            if (frameQueue.isEmpty() && keysReleased) {
                // A tail limit of 3 gives four passes after a release, with counts 0 to 3, before
                // the sender sleeps. Waking does not reset the count, so a single frame queued
                // later gets one pass and the sender sleeps again.
                if (effectTailCount > effectTailFrames) {
                    frameSenderWaiting = true;
                    // wait() gives up the mutex while sleeping, so others can queue frames. A wake
                    // without a frame does no harm to the loop: that pass just works with the old
                    // background.
                    frameQueueCondition.wait(&frameQueueMutex);
                    frameSenderWaiting = false;
                } else {
                    ++effectTailCount;
                }
            }
            if (backgroundThreadStop)
                return;
            if (!frameQueue.isEmpty()) {
                const sendVedio_IMAGEInfo frame = frameQueue.takeFirst();
                // The frame also becomes the new still background, repeated in later passes until
                // something replaces it.
                stillBackground = frame.image;
                lastX = frame.x;
                lastY = frame.y;
                frameTaken = true;
            }
        }

        const PagePosition position = pagePosition();
        QString newBottom, newFull;
        backgroundPaths(position.mainProfileName, position.mainProfilePath, &newBottom, &newFull);
        bool send = true;
        // A taken frame wins over a changed still picture. bottomPath keeps its old value then, so
        // the change is noticed again in the first pass without a frame. The newly loaded picture
        // goes out with the next sending pass, not this one.
        if (newBottom != bottomPath && !frameTaken) {
            bottomPath = newBottom;
            stillBackground = loadBackground(bottomPath);
            send = false;
        }
        // A changed video path blacks the background until the new video delivers. If the still
        // picture changed in the same pass, send is already false and that picture stays instead.
        if (newFull != fullPath) {
            fullPath = newFull;
            if (!frameTaken && send) {
                stillBackground = blackBackground();
                send = false;
            }
        }
        if (send) {
            // The press effects of the keys are painted over a copy.
            QImage frame = stillBackground.copy();
            frame = specialEffectFunction(frame);
            onSendData2Dev_Vedio(frame, lastX, lastY, kxCurrentDevice.data());
        }

        const qint64 elapsed = pace.elapsed();
        // Sleeps for what is left of the period: after 12 ms of work 19 ms remain, and from 31 ms
        // on there is no sleep. Time spent waiting for a frame counts too, so a frame that ends a
        // long wait is not delayed further.
        if (elapsed <= kFramePeriodMs - 1)
            QThread::msleep(static_cast<unsigned long>(kFramePeriodMs - elapsed));
        pace.restart();
    }
}

namespace {

// Ends a decoder: it sees the interruption after its current frame (or during its pause),
// finishes, and is deleted once control returns to the event loop.
void stopDecoder(QThread *&thread)
{
    if (!thread)
        return;
    if (thread->isRunning()) {
        thread->requestInterruption();
        // The wait must come before the deletion, as a QThread must not be destroyed while
        // running. It blocks the caller, so a decoder must not make blocking queued calls to the
        // thread that stops it.
        thread->wait();
    }
    thread->deleteLater();
    // The pointer is passed by reference, so this empties the widget's own slot and a second stop
    // does nothing.
    thread = nullptr;
}

} // namespace

void KXDeviceDisplayWidget::StopVideoDecoderThreadAndDelete(bool top)
{
    stopDecoder(top ? topVideoDecoderThread : bottomVideoDecoderThread);
}

void KXDeviceDisplayWidget::StopVideoDecoderThreadAndDeleteFull()
{
    stopDecoder(fullVideoDecoderThread);
    // Cleared after the decoder has ended; while still running it could queue more frames behind
    // the clearing.
    clearFrameQueue();
}

// Area numbers match setVideoDecoderThread(): 0 bottom, 1 top, 2 full. The slot keeps ownership,
// and the pointer must not be used after a stop, which deletes the thread.
QThread *KXDeviceDisplayWidget::getVideoDecoderThread(int area) const
{
    switch (area) {
    case 0: return bottomVideoDecoderThread;
    case 1: return topVideoDecoderThread;
    case 2: return fullVideoDecoderThread;
    default: return nullptr;
    }
}

// Takes over the thread for an area; a null thread stops the old decoder and leaves the slot
// empty, and setting the same thread again does not stop it. For an unknown area nothing is taken,
// so the thread stays with the caller.
void KXDeviceDisplayWidget::setVideoDecoderThread(int area, QThread *thread)
{
    QThread **slot = area == 0   ? &bottomVideoDecoderThread
                     : area == 1 ? &topVideoDecoderThread
                     : area == 2 ? &fullVideoDecoderThread
                                 : nullptr;
    if (!slot)
        return;
    // A slot is refilled only after its decoder stopped; one still there is ended first.
    if (*slot && *slot != thread)
        stopDecoder(*slot);
    *slot = thread;
    // Without a parent the thread is not deleted along with another object; stopDecoder() ends it
    // and deletes it.
    if (thread)
        thread->setParent(nullptr);
}
