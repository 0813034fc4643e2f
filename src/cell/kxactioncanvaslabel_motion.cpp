#include "cell/kxactioncanvaslabel.h"

#include "cell/regioncapturetool.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "profile/kxprofilemanager.h"

#include "cell/kxcellhost.h"
#include "common/kxpacketcounters.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_capabilities.h"
#include "edition/kxcoreconfiguration.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDebug>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QJsonArray>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

bool isMotionEffectFile(const QString &path)
{
    return path.endsWith(QLatin1String(".gif")) || path.endsWith(QLatin1String(".mbg"))
           || path.endsWith(QLatin1String(".webp"));
}

} // namespace

void KXActionCanvasLabel::onSelectMotionEffectsLib()
{
    // The library window belongs to the background libraries; their owner shows it and hands
    // the user's choice to selectMotionEffects.
    emit sigOpenMotionEffectsLibrary(this);
}

void KXActionCanvasLabel::onSelectMotionEffects()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString caption =
        language->getTranslation(QStringLiteral("SelectFile"), QStringLiteral("选择文件"));
    const QString filter =
        QStringLiteral("%1 (*.gif *.webp *.mbg)")
            .arg(language->getTranslation(QStringLiteral("Image"), QStringLiteral("图像")));
    const QString path =
        QFileDialog::getOpenFileName(this, caption, Utilities::getOpenFilePath(), filter);
    applyMotionEffectFile(path);
}

void KXActionCanvasLabel::applyMotionEffectFile(const QString &path)
{
    if (path.isEmpty())
        return;

    if (isMotionEffectFile(path)) {
        const QString name = KXProfileManager::instance()->getCustomImagesName(
            record().currentProfilePath, QFileInfo(path).suffix());
        const QString imagesFolder =
            QDir::toNativeSeparators(record().currentProfilePath + QStringLiteral("/Images"));
        const QString target = record().imagesFilePath(record().currentProfilePath, name);
        QDir().mkpath(imagesFolder);
        // The old effect goes only once the new one is in place: a failed copy leaves the key
        // with the effect it had.
        if (record().currentProfilePath.isEmpty() || target.isEmpty()
            || !Utilities::copyFileToPath(path, target, true)) {
            qCritical().noquote() << QStringLiteral("onSelectMotionEffects: cannot copy") << path
                                  << QStringLiteral("to") << target;
        } else {
            QJsonObject settings = record().actionData.Settings;
            const QString oldPath = record().imagesFilePath(
                record().currentProfilePath, settings.value(QLatin1String("motionEffects")).toString());
            if (!oldPath.isEmpty())
                Utilities::deleteFile(oldPath);
            settings.insert(QStringLiteral("motionEffects"), name);
            record().setSettings(settings);

            if (!backgroundMotionGraphMovie)
                backgroundMotionGraphMovie = new QMovie(this);
            backgroundMotionGraphMovie->setFileName(target);
        }
    }
    Utilities::saveOpenFilePath(QFileInfo(path).absolutePath());
}

void KXActionCanvasLabel::onResetMotionEffectsAction()
{
    if (backgroundMotionGraphMovie) {
        backgroundMotionGraphMovie->stop();
        backgroundMotionGraphMovie->setFileName(QString());
    }

    QJsonObject settings = record().actionData.Settings;
    const QString keyEffect = record().imagesFilePath(
        record().currentProfilePath, settings.value(QLatin1String("motionEffects")).toString());
    if (!keyEffect.isEmpty())
        Utilities::deleteFile(keyEffect);
    settings.insert(QStringLiteral("motionEffects"), QString());
    settings.insert(QStringLiteral("motionGraphModeRandom"), 0);
    record().setSettings(settings);

    // The page keys of the page this cell shows: the current device's page may be another
    // device's.
    KXProfileManager *store = KXProfileManager::instance();
    ProfileData page = store->getProfileData(record().currentProfileName, record().currentProfilePath);
    if (!page.isValid() || page.manifest.isEmpty())
        return;
    QJsonObject pageObject = page.manifest.object();
    pageObject.insert(QStringLiteral("useAllKey"), false);
    pageObject.insert(QStringLiteral("motionGraphModeRandom"), 0);
    pageObject.insert(QStringLiteral("motionGraphModeAllorKey"), 0);
    const QString sharedEffect = pageObject.value(QLatin1String("allMotionEffects")).toString();
    pageObject.insert(QStringLiteral("allMotionEffects"), QString());
    page.manifest = QJsonDocument(pageObject);
    store->saveProfileData(page);

    const QString sharedPath = record().imagesFilePath(record().currentProfilePath, sharedEffect);
    if (!sharedPath.isEmpty())
        Utilities::deleteFile(sharedPath);
}

void KXActionCanvasLabel::XostolCapVedio()
{
    if (!record().currentDevice)
        return;
    // Every control but a knob records the area of a key.
    RegionCaptureTool::open(qobject_cast<QWidget *>(record().currentDevice->parent()),
                            record().controller != QLatin1String("Knob"));
}

// ---- Motion-graph animation --------------------------------------------------------------------
//
// An animated state picture is pumped by the view's shared tick: each frame is composed and
// encoded once (the frame cache) and later rounds send the cached bytes. A plugin's animated
// picture runs on the cell's own frame timer instead (onMotionGraphFrameTick).

namespace {

const QLatin1String kKnobOperatingGroup("com.brenwick.kexora.system.KnobOperatingGroup");
const QLatin1String kActionTrigger("com.brenwick.kexora.multiactions.ActionTrigger");
const QLatin1String kActionWheel("com.brenwick.kexora.multiactions.ActionWheel");
const QLatin1String kGifDataPrefix("data:image/gif;base64,");
const QLatin1String kWebpDataPrefix("data:image/webp;base64,");
constexpr int kAnimatedCellCap = 10;

// The bytes of a picture file that a reader can decode and that lies inside `folder`.
QByteArray readablePictureInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return QByteArray();
    const QFileInfo info(path);
    const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
    if (!info.isFile() || canonicalFolder.isEmpty()
        || !info.canonicalFilePath().startsWith(canonicalFolder + QLatin1Char('/')))
        return QByteArray();
    if (!QImageReader(path).canRead())
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

} // namespace

int KXActionCanvasLabel::minimumFrameTicks = 3;

bool KXActionCanvasLabel::isAnimatedImageName(const QString &name)
{
    return name.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive)
           || name.endsWith(QLatin1String(".gif")) || name.endsWith(QLatin1String(".webp"));
}

int KXActionCanvasLabel::frameCountdownTicks(int delayMs, int tickMs)
{
    if (tickMs <= 0)
        return 0;
    return (tickMs + 2 * delayMs) / (2 * tickMs);
}

int KXActionCanvasLabel::adaptMinimumFrameTicks(int current, int packetsPerSecond)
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
    default:
        return current;
    }
}

bool KXActionCanvasLabel::loadMotionGraphMovie(const QByteArray &imageBytes, const QString &origin)
{
    QMutexLocker locker(&motionGraphMutex);
    auto *buffer = new QBuffer(this);
    buffer->setData(imageBytes);
    buffer->open(QIODevice::ReadOnly);
    auto *movie = new QMovie(buffer, QByteArray(), this);
    movie->setCacheMode(QMovie::CacheAll);
    const int frames = movie->isValid() ? movie->frameCount() : 0;
    // One frame is a still picture: sending it again every round would only load the device.
    if (frames <= 1) {
        if (!movie->isValid() || frames < 1)
            qWarning().noquote() << QStringLiteral("Undecodable animated picture") << origin;
        delete movie;
        delete buffer;
        return false;
    }
    motionGraphBuffer = buffer;
    motionGraphMovie = movie;
    motionFrameCache = MotionFrameCache(frames);
    motionGraphFrameIndex = -1;
    return true;
}

void KXActionCanvasLabel::connectMotionGraphPump()
{
    if (motionPumpConnection)
        return;
    KXCellHost *host = KXCellHost::of(record().currentDevice.data());
    QTimer *tick = host ? host->animationTick() : nullptr;
    if (!tick)
        return;
    motionPumpTick = tick;
    motionPumpTickMs = tick->interval() > 0 ? tick->interval() : 10;
    // Bound to the cell: a cell that goes takes its pump with it. Connected while the cell
    // animates, so that the view's tick can rest when nothing does.
    motionPumpConnection = connect(tick, &QTimer::timeout, this, [this] { pumpMotionGraphFrames(motionPumpTickMs); });
}

void KXActionCanvasLabel::disconnectMotionGraphPump()
{
    if (motionPumpConnection)
        disconnect(motionPumpConnection);
    motionPumpConnection = QMetaObject::Connection();
}

void KXActionCanvasLabel::tryToStartMotionGraphMovie()
{
    QMutexLocker startLock(&motionStartMutex);
    tryToStopMotionGraphMovie();
    QMutexLocker frameLock(&motionGraphMutex);

    QString uuid = record().getActionUUID();
    if (record().actionData.UUID == kKnobOperatingGroup) {
        const int index = record().actionData.Settings.value(QLatin1String("Index")).toInt(0);
        const QJsonObject item = index >= 0 && index < record().actionData.Actions.size()
                                     ? record().actionData.Actions.at(index).toObject()
                                     : QJsonObject();
        const QString itemUuid = item.value(QLatin1String("UUID")).toString();
        if (!itemUuid.isEmpty())
            uuid = itemUuid;
    }

    KXDevice *device = record().currentDevice.data();
    const QString model = device ? device->getCurrentDeviceUUID() : QString();
    const QString firmware = device ? device->getFirmwareVersion() : QString();
    if (!Utilities::isSupportMotionGraphDevices(model, firmware, device ? device->getSerialNumber() : QString()))
        return;
    if (uuid == kActionTrigger || uuid == kActionWheel)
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
    if (name.isEmpty() && pluginSystem().findActionDataFromPluginByUUID) {
        const QJsonArray states = pluginSystem()
                                      .findActionDataFromPluginByUUID(uuid)
                                      .value(QLatin1String("States"))
                                      .toArray();
        if (state >= 0 && state < states.size())
            name = states.at(state).toObject().value(QLatin1String("Image")).toString();
    }
    if (!name.isEmpty() && !name.contains(QLatin1Char('.')))
        name += QStringLiteral(".gif");
    if (!isAnimatedImageName(name))
        return;
    if (name.count(QLatin1String(".gif")) >= 2)
        name.remove(name.lastIndexOf(QLatin1String(".gif")), 4);

    QByteArray bytes;
    if (name.startsWith(kGifDataPrefix, Qt::CaseInsensitive)) {
        bytes = QByteArray::fromBase64(name.mid(kGifDataPrefix.size()).toLatin1());
    } else {
        bytes = readablePictureInside(getCustomImagesAbsolutePath(name),
                                      record().currentProfilePath + QStringLiteral("/Images"));
        if (bytes.isEmpty())
            bytes = readablePictureInside(QDir::toNativeSeparators(record().pluginFilePath + QLatin1Char('/') + name),
                                          record().pluginFilePath);
        if (bytes.isEmpty())
            return;
    }

    KXCellHost *host = KXCellHost::of(device);
    if (host) {
        motionGraphCountdown = 0;
        connectMotionGraphPump();
    }
    // While a full-screen video plays, the 32-key models animate at most ten cells.
    if (host && ModelGroups::isBajem90Family(model) && host->isFullScreenVideoRunning()
        && host->getcurrMotionGraphNumber() >= kAnimatedCellCap) {
        if (Utilities::getShowQueryMotionGraphTipsDialogFlag())
            showQueryMotionGraphTipsDialog();
        return;
    }
    if (!loadMotionGraphMovie(bytes, name.left(64))) {
        motionGraphCountdown = -2; // left stopped: the pump passes it by
        disconnectMotionGraphPump();
    }
}

void KXActionCanvasLabel::tryToStartMotionGraphMovie(QString image)
{
    tryToStopMotionGraphMovie();
    QMutexLocker frameLock(&motionGraphMutex);
    KXDevice *device = record().currentDevice.data();
    const QString model = device ? device->getCurrentDeviceUUID() : QString();
    const QString firmware = device ? device->getFirmwareVersion() : QString();
    if (!Utilities::isSupportMotionGraphDevices(model, firmware, device ? device->getSerialNumber() : QString())
        || !device || !device->isHidDeviceOpen())
        return;
    if (!isAnimatedImageName(image))
        return;

    QByteArray bytes;
    if (image.startsWith(QLatin1String("data:image"), Qt::CaseInsensitive)) {
        QLatin1String prefix = kGifDataPrefix;
        if (image.startsWith(kWebpDataPrefix, Qt::CaseInsensitive))
            prefix = kWebpDataPrefix;
        else if (!image.startsWith(kGifDataPrefix, Qt::CaseInsensitive))
            return;
        bytes = QByteArray::fromBase64(image.mid(prefix.size()).toLatin1());
    } else {
        bytes = readablePictureInside(getCustomImagesAbsolutePath(image),
                                      record().currentProfilePath + QStringLiteral("/Images"));
        if (bytes.isEmpty())
            bytes = readablePictureInside(QDir::toNativeSeparators(record().pluginFilePath + QLatin1Char('/') + image),
                                          record().pluginFilePath);
        if (bytes.isEmpty())
            return;
    }
    startMotionGraphPlayback(bytes);
}

void KXActionCanvasLabel::pumpMotionGraphFrames(int tickMs)
{
    if (motionGraphCountdown > 0) {
        --motionGraphCountdown;
        return;
    }
    if (motionGraphCountdown == -2)
        return;

    KXDevice *device = record().currentDevice.data();
    const QString model = device ? device->getCurrentDeviceUUID() : QString();
    const bool paced = ModelGroups::isBajem90Family(model);
    KXCellHost *host = KXCellHost::of(device);
    // Beyond the first ten animated cells the cell waits and asks again on the next tick.
    if (host && paced && host->isFullScreenVideoRunning() && !host->getcurrLabel(this))
        return;

    QMutexLocker frameLock(&motionGraphMutex);
    ++motionGraphFrameIndex;
    if (motionGraphFrameIndex >= motionFrameCache.frameCount)
        motionGraphFrameIndex = 0;
    const int index = motionGraphFrameIndex;
    if (!motionGraphMovie || index < 0 || index >= motionGraphMovie->frameCount())
        return;

    if (index < motionFrameCache.frameImages.size() && motionFrameCache.frameImages.at(index).isEmpty()) {
        motionGraphMovie->jumpToFrame(index);
        tmpMotionGraphImage = motionGraphMovie->currentImage();
        if (index < motionFrameCache.frameDelays.size())
            motionFrameCache.frameDelays[index] = motionGraphMovie->nextFrameDelay();
    }
    if (device && device->isHidDeviceOpen()) {
        // The send takes the cell send lock and then this lock; never the other way round.
        frameLock.unlock();
        emit sigSendThisPixmap();
        frameLock.relock();
        if (!motionGraphMovie)
            return; // stopped while sending
    }
    if (index < motionFrameCache.frameDelays.size()) {
        motionGraphCountdown = frameCountdownTicks(motionFrameCache.frameDelays.at(index), tickMs);
        if (paced)
            minimumFrameTicks = adaptMinimumFrameTicks(minimumFrameTicks, int(packetsPerSecond.load()));
        motionGraphCountdown = qMax(motionGraphCountdown, minimumFrameTicks);
    }
}

void KXActionCanvasLabel::tryToStartDisplayLunbo()
{
    if (lunBoTimer)
        lunBoTimer->start();
}

void KXActionCanvasLabel::showQueryMotionGraphTipsDialog()
{
    if (motionGraphTipsDialog())
        return;
    LanguageUtilities *language = LanguageUtilities::instance();
    auto *dialog = new QDialog(nullptr, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint);
    dialog->setWindowTitle(KXCoreConfiguration::getSoftwareName());
    dialog->setMinimumSize(200, 120);

    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(10, 5, 10, 5);
    auto *text = new QLabel(language->getTranslation(
                                QStringLiteral("Bajem90Tips"),
                                QStringLiteral("为了保障您的流畅使用体验，在您设置了动态背景情况下，设置超过十个以上的动态图标，后续设置的图标将以静态展示。")),
                            dialog);
    text->setWordWrap(true);
    layout->addWidget(text, 1);
    auto *askNoMore =
        new QCheckBox(language->getTranslation(QStringLiteral("AskNoMore"), QStringLiteral("不再询问")), dialog);
    askNoMore->setStyleSheet(QStringLiteral("QCheckBox:focus { outline: none; }"));
    layout->addWidget(askNoMore);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    auto *ok = new QPushButton(language->getTranslation(QStringLiteral("ok"), QStringLiteral("ok")), dialog);
    row->addWidget(ok);
    layout->addLayout(row);

    attachMotionGraphTipsDialog(dialog, askNoMore, ok);
    dialog->setModal(false);
    dialog->show();
}
