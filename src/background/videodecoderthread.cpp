/*
 * Decodes one video on its own thread and repeats its trimmed part until it is told to stop or the
 * file yields nothing. The constructor finds the message overlay while still on the widgets'
 * thread. run then opens the decoder, checks the view and the trim, and calls ExtractFrames pass
 * after pass. A stop arrives through the done flag or Qt's interruption request, and isDone joins
 * the two. The placement is behind a mutex, but run copies it once, so a later change does not
 * alter the trim bounds it passes on.
 */
#include "background/videodecoderthread.h"

#include "background/ffmpegutil.h"
#include "background/kxriqualbackgroundstyle.h"
#include "background/kxriqualprogress.h"
#include "common/languageutilities.h"
#include "device/kxdevicedisplaywidget.h"
#include "kxlibrary/kxdevice.h"

#include <QDebug>
#include <QElapsedTimer>

namespace {

// Shared by all decoder threads and atomic, since one thread may set it while others read it.
std::atomic<int> framePeriodMs{41};

// Passes in a row that hand nothing over before the thread gives up on its file.
constexpr int kEmptyPassLimit = 3;

} // namespace

VideoDecoderThread::VideoDecoderThread(QString filePath, int area, KXRiqualBackGroundStyle *editor, KXDevice *device,
                                       VedioFloatPair pair, QObject *parent)
    : QThread(parent)
    , filePath(std::move(filePath))
    , area(area)
    , device(device)
    , editor(editor)
    , placement(pair)
{
    // The overlay is looked up here, on the thread that owns the widgets; the decoder thread
    // only emits its signal.
    if (device) {
        // The device must already have its view as parent here; otherwise the overlay stays null
        // and showMessage drops its texts.
        if (auto *view = qobject_cast<KXDeviceDisplayWidget *>(device->parent())) {
            if (QWidget *window = view->getMainWindow())
                overlay = window->findChild<kxRiqualProgress *>();
        }
    }
}

void VideoDecoderThread::SetDone(bool value)
{
    // Both signals are needed: Qt ignores an interruption request on a thread that is not running,
    // while the flag set before start still keeps the loop from being entered. Passing false
    // clears the flag alone, not an interruption already requested.
    done = value;
    if (value)
        requestInterruption();
}

bool VideoDecoderThread::isDone() const
{
    return done || isInterruptionRequested();
}

VedioFloatPair VideoDecoderThread::GetVedioFloatPairData() const
{
    QMutexLocker lock(&placementMutex);
    return placement;
}

void VideoDecoderThread::SetVedioFloatPairData(VedioFloatPair pair)
{
    QMutexLocker lock(&placementMutex);
    placement = pair;
}

void VideoDecoderThread::setFramePeriodForTesting(int ms)
{
    framePeriodMs = ms;
}

int VideoDecoderThread::framePeriod()
{
    return framePeriodMs;
}

void VideoDecoderThread::pause(int ms, const std::atomic<bool> *stop)
{
    QElapsedTimer timer;
    timer.start();
    QThread *current = QThread::currentThread();
    while (timer.elapsed() < ms) {
        // The stop pointer may be null; then only an interruption of the calling thread ends the
        // wait early.
        if ((stop && *stop) || current->isInterruptionRequested())
            return;
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(5, ms - timer.elapsed())));
    }
}

void VideoDecoderThread::showMessage(const QString &text, int timeout)
{
    if (kxRiqualProgress *target = overlay.data())
        emit target->sigShowProgress(text, timeout);
}

void VideoDecoderThread::run()
{
    // These start as null because the release at the end of run is reached on every path,
    // including a failed InitVideoDecoder.
    AVFrame *frame = nullptr;
    AVFrame *rgbFrame = nullptr;
    unsigned char *buffer = nullptr;
    SwsContext *scaler = nullptr;
    AVCodecContext *decoder = nullptr;
    AVFormatContext *input = nullptr;
    AVDictionary *options = nullptr;
    int streamIndex = -1;

    auto *view = device ? qobject_cast<KXDeviceDisplayWidget *>(device->parent()) : nullptr;
    const VedioFloatPair pair = GetVedioFloatPairData();
    LanguageUtilities *language = LanguageUtilities::instance();

    if (!KXRiqualBackGroundStyle::InitVideoDecoder(filePath, frame, rgbFrame, buffer, scaler, decoder, input,
                                                   streamIndex, options)) {
        qWarning() << "Background video: cannot decode" << filePath;
        showMessage(language->getTranslation(QStringLiteral("BackgroundVideoUnreadable"),
                                             QStringLiteral("背景视频无法解码")),
                    3000);
    } else if (!view) {
        qWarning() << "Background video: no device view for" << filePath;
    } else if (!(pair.rightValue > 0 && pair.leftValue >= 0 && pair.leftValue < pair.rightValue)) {
        // The start must be at least 0 and lie below the end: 2 to 5 plays, while 0 to 0 or 5 to 3
        // ends here without a pass.
        qWarning() << "Background video: empty trim" << pair.leftValue << pair.rightValue;
    } else {
        int emptyPasses = 0;
        while (!isDone()) {
            QElapsedTimer passTimer;
            passTimer.start();
            const int handed = KXRiqualBackGroundStyle::ExtractFrames(view, device, &done, input, streamIndex, decoder,
                                                                      scaler, frame, rgbFrame, pair.leftValue,
                                                                      pair.rightValue, streamIndex, area);
            if (handed > 0) {
                // One good pass clears the count, so only empty passes in direct succession add
                // up, and the next pass starts without a wait.
                emptyPasses = 0;
                continue;
            }
            // A pass that gave nothing still waits out a frame period, so a broken file never
            // spins; a few of them in a row end the thread.
            if (++emptyPasses >= kEmptyPassLimit) {
                // A stop request can also leave a pass empty; in that case the thread ends without
                // blaming the file.
                if (!isDone()) {
                    qWarning() << "Background video: no frames from" << filePath;
                    showMessage(language->getTranslation(QStringLiteral("BackgroundVideoUnreadable"),
                                                         QStringLiteral("背景视频无法解码")),
                                3000);
                }
                break;
            }
            // With the period at 41 ms, an empty pass that took 10 ms waits another 31, and one
            // that took 50 ms does not wait.
            const qint64 left = framePeriod() - passTimer.elapsed();
            if (left > 0)
                pause(int(left), &done);
        }
    }
    // Reached after a failed start, a rejected trim and a finished loop alike, so the decoder's
    // resources have this single place of release.
    KXRiqualBackGroundStyle::DestroyVideoDecode(frame, rgbFrame, buffer, scaler, decoder, input, options);
}
