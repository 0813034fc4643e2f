#include "cell/cellrunner.h"

#include "devicemodel/modelgroups.h"
#include "cell/kxcellhost.h"
#include "profile/kxprofilemanager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMovie>
#include <QRandomGenerator64>
#include <QStandardPaths>

// Press effects of the models whose keys sit in front of one screen: a press loads the chosen
// effect into the cell's press-effect movie; the device view reads the pressed state and the
// movie and plays the effect over the key or the whole screen.

QStringList KXCellRunner::motionEffectLibraries(bool wholeScreen)
{
    const QString library = wholeScreen ? QStringLiteral("fullMotionLib") : QStringLiteral("motionGraphLib");
    return {
        QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                 + QStringLiteral("/motionGraphLib/") + library),
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                 + QStringLiteral("/../Resources/motionGraphLib/") + library),
    };
}

QString KXCellRunner::chooseMotionEffectFile(quint32 random) const
{
    const QJsonObject page = KXProfileManager::instance()
                                 ->getProfileData(record().getCurrentProfileName(), record().getCurrentProfilePath())
                                 .manifest.object();
    const int mode = page.value(QLatin1String("motionGraphModeAllorKey")).toInt(0);
    if (mode != 0 && mode != 1)
        return QString();
    const bool useProfile = mode == 1 || page.value(QLatin1String("useAllKey")).toBool(false);
    const QJsonObject &source = useProfile ? page : record().getThisSettings();
    const bool pickRandom = source.value(QLatin1String("motionGraphModeRandom")).toInt(0) != 0;

    if (!pickRandom) {
        const QString name = useProfile ? page.value(QLatin1String("allMotionEffects")).toString()
                                        : record().getThisSettings().value(QLatin1String("motionEffects")).toString();
        // Only a file of the page's Images folder is loaded.
        return record().imagesFilePath(record().getCurrentProfilePath(), name);
    }

    QFileInfoList files;
    for (const QString &folder : motionEffectLibraries(mode == 1)) {
        const QDir dir(folder);
        if (dir.exists())
            files += dir.entryInfoList({QStringLiteral("*.gif")}, QDir::Files | QDir::NoDotAndDotDot,
                                       QDir::Time | QDir::Reversed);
    }
    if (files.isEmpty())
        return QString();
    const int index = int(((quint64(random) * 1000) >> 32) % quint64(files.size()));
    return files.at(index).absoluteFilePath();
}

void KXCellRunner::onKeyDown(bool pressed)
{
    isOnKeyDown = pressed;
    KXDevice *device = record().getCurrentDevice();
    if (!device) {
        qWarning("KXActionCanvasLabel-  kxCurrentDevice is null!");
        return;
    }
    KXCellHost *host = KXCellHost::of(device);
    if (cell().picture().sendImageState != cell().picture().SendImageOn || !host)
        return;
    if (!ModelGroups::isFeflev961Family(device->getCurrentDeviceUUID()))
        return;
    // The key went up: the view's frame sender lets the effect run out, then waits.
    if (!pressed) {
        host->setKeysReleased(true);
        return;
    }
    // The effect is read once the press has been handled: the key's event reaches its plugin
    // without waiting for a library folder to be listed and a movie's first frame decoded.
    QMetaObject::invokeMethod(
        this, [this] { startPressEffect(); }, Qt::QueuedConnection);
}

void KXCellRunner::startPressEffect()
{
    KXDevice *device = record().getCurrentDevice();
    KXCellHost *host = device ? KXCellHost::of(device) : nullptr;
    if (!host || cell().picture().sendImageState != cell().picture().SendImageOn)
        return;
    const QJsonObject page = KXProfileManager::instance()
                                 ->getProfileData(record().getCurrentProfileName(), record().getCurrentProfilePath())
                                 .manifest.object();
    record().setMotionGraphModeAllOrKey(page.value(QLatin1String("motionGraphModeAllorKey")).toInt(0));
    const QString path = chooseMotionEffectFile(quint32(QRandomGenerator64::global()->generate()));

    if (!picture().backgroundMotionGraphMovie)
        picture().backgroundMotionGraphMovie = new QMovie(&cell());
    QMutexLocker locker(&pressEffectMutex);
    picture().backgroundMotionGraphMovie->stop();
    picture().backgroundMotionGraphMovie->setFileName(path);
    picture().backgroundMotionGraphMovie->start();
    picture().backgroundMotionGraphMovie->setCacheMode(QMovie::CacheAll);
    picture().backgroundMotionGraphMovie->stop();
    locker.unlock();
    // The frame sender may be asleep over a still background: the effect needs it awake. A key
    // let go before its effect was read lets it run out, as a key held until then does.
    host->setKeysReleased(false);
    if (!isOnKeyDown)
        host->setKeysReleased(true);
}
