/*
 * Plays animated cell pictures on the device by loading them into a QMovie and asking the picture
 * host to send frame after frame. State pictures are paced by a countdown on the view's shared
 * tick, and pictures given by name through the overload run on a single-shot timer of the cell.
 * Both ways share one movie, frame index and frame cache, guarded by motionGraphMutex, which is
 * released around a send. Starting always stops the previous animation first, so a start that
 * gives up early leaves the cell stopped.
 */
#include "cell/cellpicture.h"
#include "cell/cellpluginsystem.h"
#include "common/kxservices.h"

#include "common/actionkindnames.h"

#include "cell/kxcellhost.h"
#include "common/kxpacketcounters.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_capabilities.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QJsonArray>
#include <QMovie>
#include <QTimer>

// A count of zero or less leaves both lists empty, so users check an index against the list sizes
// before they read.
MotionFrameCache::MotionFrameCache(int count)
    : frameCount(count)
{
    if (count > 0) {
        frameDelays = QList<int>(count, 0);
        frameImages = QList<QByteArray>(count);
    }
}

// ---- Motion-graph animation --------------------------------------------------------------------
//
// An animated state picture is pumped by the view's shared tick: each frame is composed and
// encoded once (the frame cache) and later rounds send the cached bytes. A plugin's animated
// picture runs on the cell's own frame timer instead (onMotionGraphFrameTick).

namespace {

using ActionKinds::kKnobGroup;
using ActionKinds::kTrigger;
using ActionKinds::kWheel;
const QLatin1String kGifDataPrefix("data:image/gif;base64,");
const QLatin1String kWebpDataPrefix("data:image/webp;base64,");
// Applies to the 32-key models while a full-screen video is running.
constexpr int kAnimatedCellCap = 10;

// The bytes of a picture file that a reader can decode and that lies inside `folder`.
QByteArray readablePictureInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return QByteArray();
    const QFileInfo info(path);
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    // Canonical paths resolve links and "..", so a link inside the folder that leads out of it is
    // refused. The added slash keeps "/a/Images2/x.gif" from passing as part of "/a/Images".
    if (!info.isFile() || canonicalFolder.isEmpty()
        || !info.canonicalFilePath().startsWith(canonicalFolder + QLatin1Char('/')))
        return QByteArray();
    // Checks that Qt recognises the picture format before the whole file is loaded into memory.
    if (!QImageReader(path).canRead())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

// Smallest countdown between two frames on the shared tick. It is static, so all cells share it;
// adaptMinimumFrameTicks moves it between 3 and 5 as the packet rate changes.
int KXCellPicture::minimumFrameTicks = 3;

// Any data URI of an image passes here, whatever its format, so callers still have to sort out the
// prefix. The file endings are matched in lower case alone.
bool KXCellPicture::isAnimatedImageName(const QString &name)
{
    return name.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".gif"))
           || name.endsWith(QLatin1String(".webp"));
}

// Rounds the delay to the nearest whole number of ticks in integer arithmetic. With a 10 ms tick,
// 44 ms gives 98 / 20 = 4 and 45 ms gives 100 / 20 = 5. A tick of zero or less gives 0 and avoids
// the division.
int KXCellPicture::frameCountdownTicks(int delayMs, int tickMs)
{
    if (tickMs <= 0)
        return 0;
    return (tickMs + 2 * delayMs) / (2 * tickMs);
}

// Raises the floor under heavy traffic and lowers it again at much smaller rates, so that it does
// not swing back and forth. From 3, a rate of 2300 gives 4 and 2900 gives 5. From 5, a rate of
// 1500 gives 4 and 1300 gives 3, while 1600 stays at 5.
int KXCellPicture::adaptMinimumFrameTicks(int current, int packetsPerSecond)
{
    switch (current) {
    case 3:
        if (packetsPerSecond > 2800)
            return 5;
        return packetsPerSecond > 2240 ? 4 : 3;
    case 4:
        // Falls back to 3 only by way of 5.
        return packetsPerSecond > 2240 ? 5 : 4;
    case 5:
        if (packetsPerSecond < 1380)
            return 3;
        return packetsPerSecond <= 1599 ? 4 : 5;
    // A value outside 3 to 5 is kept unchanged.
    default: return current;
    }
}

// Returns true once the movie, its buffer and an empty cache are in place; on failure the members
// stay as they were. Callers already hold motionGraphMutex, so it has to be a recursive mutex.
// Pacing is left to the caller, because the countdown is not touched here.
bool KXCellPicture::loadMotionGraphMovie(const QByteArray &imageBytes, const QString &origin)
{
    QMutexLocker locker(&motionGraphMutex);
    // The movie reads from this buffer for as long as it lives, so the buffer is kept beside it
    // and must be deleted after it.
    auto *buffer = new QBuffer(this);
    buffer->setData(imageBytes);
    buffer->open(QIODevice::ReadOnly);
    auto *movie = new QMovie(buffer, QByteArray(), this);
    // Keeps decoded frames in memory, as playback jumps back to the first frame in every round.
    movie->setCacheMode(QMovie::CacheAll);
    const int frames = movie->isValid() ? movie->frameCount() : 0;
    // One frame is a still picture: sending it again every round would only load the device.
    if (frames <= 1) {
        // A valid picture with a single frame is refused without a warning.
        if (!movie->isValid() || frames < 1)
            qWarning().noquote() << QStringLiteral("Undecodable animated picture") << origin;
        delete movie;
        delete buffer;
        return false;
    }
    motionGraphBuffer = buffer;
    motionGraphMovie = movie;
    motionFrameCache = MotionFrameCache(frames);
    // Both players add one before they use the index, so -1 makes frame 0 the first one shown.
    motionGraphFrameIndex = -1;
    return true;
}

// Does nothing when the pump is already connected, so a cell never advances twice per tick.
// Without a host or a tick the cell stays unconnected.
void KXCellPicture::connectMotionGraphPump()
{
    if (motionPumpConnection)
        return;
    KXCellHost *host = KXCellHost::of(record().getCurrentDevice());
    QTimer *tick = host ? host->animationTick() : nullptr;
    if (!tick)
        return;
    motionPumpTick = tick;
    // An interval of 0 would make the countdown arithmetic useless, so 10 ms stands in for it.
    motionPumpTickMs = tick->interval() > 0 ? tick->interval() : 10;
    // Bound to the picture: a cell that goes takes its picture and so its pump with it. Connected
    // while the cell animates, so that the view's tick can rest when nothing does.
    motionPumpConnection = QObject::connect(tick, &QTimer::timeout, this,
                                            [this] { pumpMotionGraphFrames(motionPumpTickMs); });
}

void KXCellPicture::disconnectMotionGraphPump()
{
    if (motionPumpConnection)
        QObject::disconnect(motionPumpConnection);
    // An empty handle tests false, which connectMotionGraphPump looks for before it connects
    // again.
    motionPumpConnection = QMetaObject::Connection();
}

// Starts the animation of the state the cell now shows. motionStartMutex is taken before
// motionGraphMutex, and that order has to be kept. Stopping comes first, so each early return
// below leaves no old movie running.
void KXCellPicture::tryToStartMotionGraphMovie()
{
    QMutexLocker startLock(&motionStartMutex);
    tryToStopMotionGraphMovie();
    QMutexLocker frameLock(&motionGraphMutex);

    QString uuid = record().getActionUUID();
    // A knob group animates as the item its "Index" selects, so the plugin lookups below use that
    // item's UUID. If there is no such item, the action's own UUID stays.
    if (record().getThisActionUUID() == kKnobGroup) {
        const int index = record().getThisSettings().value(QLatin1String("Index")).toInt(0);
        const QJsonObject item = index >= 0 && index < record().getMultiActionData().size()
                                     ? record().getMultiActionData().at(index).toObject()
                                     : QJsonObject();
        const QString itemUuid = item.value(QLatin1String("UUID")).toString();
        if (!itemUuid.isEmpty())
            uuid = itemUuid;
    }

    KXDevice *device = record().getCurrentDevice();
    const QString model = device ? device->getCurrentDeviceUUID() : QString();
    const QString firmware = device ? device->getFirmwareVersion() : QString();
    if (!Utilities::isSupportMotionGraphDevices(model, firmware, device ? device->getSerialNumber() : QString()))
        return;
    if (uuid == kTrigger || uuid == kWheel)
        return; // they animate by their own steps
    if (!device || !device->isHidDeviceOpen())
        return;

    // A state index past the end reads as the first state; starting never rewrites the action.
    int state = record().getState();
    if (state != 0 && state >= record().getStates().size())
        state = 0;
    QString name = getImage(state, true);
    name = changeDeviceImage(name, uuid);
    name = getProcessImage(name, uuid);
    // Neither the followed item nor the state gave a picture, so the plugin's default for this
    // state is used.
    if (name.isEmpty()) {
        const QJsonArray states = KXServices::get<CellPluginSystem>()
                                      .findActionDataFromPluginByUUID(uuid)
                                      .value(QLatin1String("States"))
                                      .toArray();
        if (state >= 0 && state < states.size())
            name = states.at(state).toObject().value(QLatin1String("Image")).toString();
    }
    // Names may come without an extension, and such a name is tried as a gif: "Images/wave"
    // becomes "Images/wave.gif".
    if (!name.isEmpty() && !name.contains(QLatin1Char('.')))
        name += QStringLiteral(".gif");
    if (!isAnimatedImageName(name))
        return;
    // Drops the last of two or more endings: "wave.gif.gif" becomes "wave.gif".
    if (name.count(QLatin1String(".gif")) >= 2)
        name.remove(name.lastIndexOf(QLatin1String(".gif")), 4);

    QByteArray bytes;
    if (name.startsWith(kGifDataPrefix, Qt::CaseInsensitive)) {
        bytes = QByteArray::fromBase64(name.mid(kGifDataPrefix.size()).toLatin1());
    } else {
        // The profile's own images come before the plugin's files, so a custom picture wins over a
        // plugin file of the same name. Each lookup is confined to its own folder.
        bytes = readablePictureInside(record().getCustomImagesAbsolutePath(name),
                                      record().getCurrentProfilePath() + QStringLiteral("/Images"));
        if (bytes.isEmpty())
            bytes = readablePictureInside(QDir::toNativeSeparators(record().getPluginFilePath() + QLatin1Char('/')
                                                                   + name),
                                          record().getPluginFilePath());
        if (bytes.isEmpty())
            return;
    }

    KXCellHost *host = KXCellHost::of(device);
    if (host) {
        // Zero means a frame is due on the next tick, a positive value counts ticks still to wait,
        // and -2 means stopped.
        motionGraphCountdown = 0;
        connectMotionGraphPump();
    }
    // While a full-screen video plays, the 32-key models animate at most ten cells.
    if (host && ModelGroups::isBajem90Family(model) && host->isFullScreenVideoRunning()
        && host->getcurrMotionGraphNumber() >= kAnimatedCellCap) {
        if (Utilities::getShowQueryMotionGraphTipsDialogFlag())
            pictureHost.showAnimationLimitTips();
        return;
    }
    // The name can be a long data URI, so the log gets its first 64 characters at most.
    if (!loadMotionGraphMovie(bytes, name.left(64))) {
        motionGraphCountdown = -2; // left stopped: the pump passes it by
        disconnectMotionGraphPump();
    }
}

// Plays the given picture instead of the one in the cell's state. It ends in
// startMotionGraphPlayback, so the cell's own timer drives it and the shared pump stays
// disconnected.
void KXCellPicture::tryToStartMotionGraphMovie(QString image)
{
    tryToStopMotionGraphMovie();
    QMutexLocker frameLock(&motionGraphMutex);
    KXDevice *device = record().getCurrentDevice();
    const QString model = device ? device->getCurrentDeviceUUID() : QString();
    const QString firmware = device ? device->getFirmwareVersion() : QString();
    if (!Utilities::isSupportMotionGraphDevices(model, firmware, device ? device->getSerialNumber() : QString())
        || !device || !device->isHidDeviceOpen())
        return;
    if (!isAnimatedImageName(image))
        return;

    QByteArray bytes;
    if (image.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive)) {
        // Gif and webp data are accepted, and any other embedded format ends the start. The chosen
        // prefix also tells how many characters to cut before decoding.
        QLatin1String prefix = kGifDataPrefix;
        if (image.startsWith(kWebpDataPrefix, Qt::CaseInsensitive))
            prefix = kWebpDataPrefix;
        else if (!image.startsWith(kGifDataPrefix, Qt::CaseInsensitive))
            return;
        bytes = QByteArray::fromBase64(image.mid(prefix.size()).toLatin1());
    } else {
        bytes = readablePictureInside(record().getCustomImagesAbsolutePath(image),
                                      record().getCurrentProfilePath() + QStringLiteral("/Images"));
        if (bytes.isEmpty())
            bytes = readablePictureInside(QDir::toNativeSeparators(record().getPluginFilePath() + QLatin1Char('/')
                                                                   + image),
                                          record().getPluginFilePath());
        if (bytes.isEmpty())
            return;
    }
    startMotionGraphPlayback(bytes);
}

// Runs on every shared tick and does one of three things: counts down, passes a stopped cell by,
// or shows the next frame and sets the countdown for the one after it.
void KXCellPicture::pumpMotionGraphFrames(int tickMs)
{
    if (motionGraphCountdown > 0) {
        --motionGraphCountdown;
        return;
    }
    if (motionGraphCountdown == -2)
        return;

    KXDevice *device = record().getCurrentDevice();
    const QString model = device ? device->getCurrentDeviceUUID() : QString();
    const bool paced = ModelGroups::isBajem90Family(model);
    KXCellHost *host = KXCellHost::of(device);
    // Beyond the first ten animated cells the cell waits and asks again on the next tick.
    if (host && paced && host->isFullScreenVideoRunning() && !host->getcurrLabel(pictureHost.identity()))
        return;

    QMutexLocker frameLock(&motionGraphMutex);
    ++motionGraphFrameIndex;
    // Wraps to the start: with 12 frames, index 11 is followed by 0. An empty cache also gives 0,
    // and the movie test below then ends the call.
    if (motionGraphFrameIndex >= motionFrameCache.frameCount)
        motionGraphFrameIndex = 0;
    const int index = motionGraphFrameIndex;
    if (!motionGraphMovie || index < 0 || index >= motionGraphMovie->frameCount())
        return;

    // A frame whose encoded bytes are cached is not decoded again, and its delay is still known
    // from the first round.
    if (index < motionFrameCache.frameImages.size() && motionFrameCache.frameImages.at(index).isEmpty()) {
        motionGraphMovie->jumpToFrame(index);
        tmpMotionGraphImage = motionGraphMovie->currentImage();
        // The movie reports the delay of its current frame, so this must follow the jump.
        if (index < motionFrameCache.frameDelays.size())
            motionFrameCache.frameDelays[index] = motionGraphMovie->nextFrameDelay();
    }
    // With the device closed the send is skipped, but the countdown below is still set, so the
    // animation keeps its pace.
    if (device && device->isHidDeviceOpen()) {
        // The send takes the cell send lock and then this lock; never the other way round.
        frameLock.unlock();
        pictureHost.requestSend();
        frameLock.relock();
        if (!motionGraphMovie)
            return; // stopped while sending
    }
    // The cache may have been replaced while the lock was released, so the index is checked again.
    if (index < motionFrameCache.frameDelays.size()) {
        motionGraphCountdown = frameCountdownTicks(motionFrameCache.frameDelays.at(index), tickMs);
        // The paced models alone adjust the shared minimum, but the line below applies it to every
        // cell on the pump.
        if (paced)
            minimumFrameTicks = adaptMinimumFrameTicks(minimumFrameTicks, int(packetsPerSecond.load()));
        // A 20 ms frame on a 10 ms tick rounds to 2 ticks and is raised to at least 3.
        motionGraphCountdown = qMax(motionGraphCountdown, minimumFrameTicks);
    }
}

// ---- Stopping the animated image ---------------------------------------------------------------

void KXCellPicture::tryToStopMotionGraphMovie()
{
    // Can be called at any time, also when nothing is playing. Callers may already hold this
    // mutex, and the players check for a vanished movie or timer after each send.
    QMutexLocker locker(&motionGraphMutex);
    if (motionGraphTimer) {
        motionGraphTimer->stop();
        delete motionGraphTimer.data();
    }
    motionGraphTimer.clear();
    // The movie goes before the buffer it reads from.
    if (motionGraphMovie) {
        motionGraphMovie->stop();
        delete motionGraphMovie.data();
    }
    motionGraphMovie.clear();
    if (motionGraphBuffer) {
        motionGraphBuffer->close();
        delete motionGraphBuffer;
        motionGraphBuffer = nullptr;
    }
    // Makes the pump pass the cell by even if a tick still arrives.
    motionGraphCountdown = -2;
    motionGraphFrameIndex = -1;
    tmpMotionGraphImage = QImage();
    // The cached bytes belong to the old picture; kept, they would be sent as frames of the next
    // one.
    motionFrameCache = MotionFrameCache();
    disconnectMotionGraphPump();
}

QMovie *KXCellPicture::getBackgroundMotionGraphMovie() const
{
    return backgroundMotionGraphMovie;
}

// ---- Animated image playback -------------------------------------------------------------------

bool KXCellPicture::startMotionGraphPlayback(const QByteArray &imageBytes)
{
    // Held from the stop to the start of the timer, so that no other thread sees a half-built
    // animation. The return value is false when the bytes hold no animation of at least two
    // frames.
    QMutexLocker locker(&motionGraphMutex);
    tryToStopMotionGraphMovie();
    // The countdown stays stopped: the view's tick leaves this animation to the frame timer.
    if (!loadMotionGraphMovie(imageBytes, QStringLiteral("plugin picture")))
        return false;
    motionGraphFirstStart = false;

    auto *timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    // Each tick starts the timer again with the delay of the frame just shown, so frames of 40 ms
    // and 200 ms keep their own lengths.
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &KXCellPicture::onMotionGraphFrameTick);
    motionGraphTimer = timer;
    // The first frame comes from the event loop almost at once, not from inside this call.
    timer->start(1);
    return true;
}

// True while a movie is loaded, whichever of the two ways drives it.
bool KXCellPicture::isMotionGraph() const
{
    return !motionGraphMovie.isNull();
}

// Counterpart of pumpMotionGraphFrames for the cell's own timer. It uses frame delays in
// milliseconds as they are, without rounding to ticks or applying the shared minimum.
void KXCellPicture::onMotionGraphFrameTick()
{
    QMutexLocker locker(&motionGraphMutex);
    if (motionGraphTimer)
        motionGraphTimer->stop();

    ++motionGraphFrameIndex;
    if (motionGraphFrameIndex >= motionFrameCache.frameCount)
        motionGraphFrameIndex = 0;
    const int index = motionGraphFrameIndex;
    // Returning without starting the timer again is what stops the playback.
    if (!motionGraphMovie || index < 0 || index >= motionGraphMovie->frameCount())
        return; // the animation ends here

    const bool encoded = index < motionFrameCache.frameImages.size()
                         && !motionFrameCache.frameImages.at(index).isEmpty();
    // Decodes the frame and notes its delay while no encoded bytes are cached for it; later rounds
    // find both.
    if (!encoded) {
        motionGraphMovie->jumpToFrame(index);
        tmpMotionGraphImage = motionGraphMovie->currentImage();
        if (index < motionFrameCache.frameDelays.size())
            motionFrameCache.frameDelays[index] = motionGraphMovie->nextFrameDelay();
    }
    if (record().getCurrentDevice() && record().getCurrentDevice()->isHidDeviceOpen()) {
        // The send takes the cell send lock first and this lock after it.
        locker.unlock();
        pictureHost.requestSend();
        locker.relock();
    }
    // A stop during the send clears the timer and the cache, so both are tested again. With the
    // device closed the timer still goes on, and sending resumes once it is open.
    if (motionGraphTimer && index < motionFrameCache.frameDelays.size())
        motionGraphTimer->start(motionFrameCache.frameDelays.at(index));
}
