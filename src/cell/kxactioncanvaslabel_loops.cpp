#include "cell/kxactioncanvaslabel.h"

#include "common/utilities_settings.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QMovie>
#include <QTimer>

namespace {

QPointer<QDialog> &tipsDialogStore()
{
    static QPointer<QDialog> dialog;
    return dialog;
}

} // namespace

// ---- Animated image playback -------------------------------------------------------------------

bool KXActionCanvasLabel::startMotionGraphPlayback(const QByteArray &imageBytes)
{
    QMutexLocker locker(&picture().motionGraphMutex);
    tryToStopMotionGraphMovie();
    // The countdown stays stopped: the view's tick leaves this animation to the frame timer.
    if (!picture().loadMotionGraphMovie(imageBytes, QStringLiteral("plugin picture")))
        return false;
    picture().motionGraphFirstStart = false;

    auto *timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &KXActionCanvasLabel::onMotionGraphFrameTick);
    picture().motionGraphTimer = timer;
    timer->start(1);
    return true;
}

bool KXActionCanvasLabel::isMotionGraph() const
{
    return !picture().motionGraphMovie.isNull();
}

void KXActionCanvasLabel::onMotionGraphFrameTick()
{
    QMutexLocker locker(&picture().motionGraphMutex);
    if (picture().motionGraphTimer)
        picture().motionGraphTimer->stop();

    ++picture().motionGraphFrameIndex;
    if (picture().motionGraphFrameIndex >= picture().motionFrameCache.frameCount)
        picture().motionGraphFrameIndex = 0;
    const int index = picture().motionGraphFrameIndex;
    if (!picture().motionGraphMovie || index < 0 || index >= picture().motionGraphMovie->frameCount())
        return; // the animation ends here

    const bool encoded = index < picture().motionFrameCache.frameImages.size()
                         && !picture().motionFrameCache.frameImages.at(index).isEmpty();
    if (!encoded) {
        picture().motionGraphMovie->jumpToFrame(index);
        picture().tmpMotionGraphImage = picture().motionGraphMovie->currentImage();
        if (index < picture().motionFrameCache.frameDelays.size())
            picture().motionFrameCache.frameDelays[index] = picture().motionGraphMovie->nextFrameDelay();
    }
    if (record().currentDevice && record().currentDevice->isHidDeviceOpen()) {
        // The send takes the cell send lock first and this lock after it.
        locker.unlock();
        emit sigSendThisPixmap();
        locker.relock();
    }
    if (picture().motionGraphTimer && index < picture().motionFrameCache.frameDelays.size())
        picture().motionGraphTimer->start(picture().motionFrameCache.frameDelays.at(index));
}

// ---- Motion-graph tips dialog ------------------------------------------------------------------

void KXActionCanvasLabel::attachMotionGraphTipsDialog(QDialog *dialog, QCheckBox *askNoMore,
                                                      QAbstractButton *okButton)
{
    if (!dialog)
        return;
    tipsDialogStore() = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QObject::destroyed, [] { tipsDialogStore().clear(); });
    if (okButton) {
        const QPointer<QCheckBox> box(askNoMore);
        QObject::connect(okButton, &QAbstractButton::clicked, dialog, [dialog, box] {
            if (box && box->isChecked())
                Utilities::setShowQueryMotionGraphTipsDialogFlag(false);
            dialog->close();
        });
    }
}

QDialog *KXActionCanvasLabel::motionGraphTipsDialog()
{
    return tipsDialogStore().data();
}
