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
    QMutexLocker locker(&motionGraphMutex);
    tryToStopMotionGraphMovie();
    // The countdown stays stopped: the view's tick leaves this animation to the frame timer.
    if (!loadMotionGraphMovie(imageBytes, QStringLiteral("plugin picture")))
        return false;
    motionGraphFirstStart = false;

    auto *timer = new QTimer(this);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &KXActionCanvasLabel::onMotionGraphFrameTick);
    motionGraphTimer = timer;
    timer->start(1);
    return true;
}

bool KXActionCanvasLabel::isMotionGraph() const
{
    return !motionGraphMovie.isNull();
}

void KXActionCanvasLabel::onMotionGraphFrameTick()
{
    QMutexLocker locker(&motionGraphMutex);
    if (motionGraphTimer)
        motionGraphTimer->stop();

    ++motionGraphFrameIndex;
    if (motionGraphFrameIndex >= motionFrameCache.frameCount)
        motionGraphFrameIndex = 0;
    const int index = motionGraphFrameIndex;
    if (!motionGraphMovie || index < 0 || index >= motionGraphMovie->frameCount())
        return; // the animation ends here

    const bool encoded = index < motionFrameCache.frameImages.size()
                         && !motionFrameCache.frameImages.at(index).isEmpty();
    if (!encoded) {
        motionGraphMovie->jumpToFrame(index);
        tmpMotionGraphImage = motionGraphMovie->currentImage();
        if (index < motionFrameCache.frameDelays.size())
            motionFrameCache.frameDelays[index] = motionGraphMovie->nextFrameDelay();
    }
    if (record().currentDevice && record().currentDevice->isHidDeviceOpen()) {
        // The send takes the cell send lock first and this lock after it.
        locker.unlock();
        emit sigSendThisPixmap();
        locker.relock();
    }
    if (motionGraphTimer && index < motionFrameCache.frameDelays.size())
        motionGraphTimer->start(motionFrameCache.frameDelays.at(index));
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
