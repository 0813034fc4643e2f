#include "background/grabprogram.h"

#include "background/mp4recorder.h"
#include "capture/screencapturer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

grabProgram::grabProgram(QRect region, QString clipPath, bool circleMask)
    : m_region(region)
    , m_clipPath(std::move(clipPath))
    , m_circleMask(circleMask)
{
}

QImage grabProgram::maskToCircle(const QImage &picture, QSize region)
{
    QImage masked(picture.size(), QImage::Format_RGB32);
    masked.fill(Qt::black);
    QPainter painter(&masked);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ellipse;
    ellipse.addEllipse(QRectF((picture.width() - region.width()) / 2 + 2, (picture.height() - region.height()) / 2 + 2,
                              region.width() - 4, region.height() - 4));
    painter.setClipPath(ellipse);
    painter.drawImage(0, 0, picture);
    return masked;
}

void grabProgram::run()
{
    if (!QGuiApplication::primaryScreen()) {
        m_failed = true;
        return;
    }
    const int width = m_region.right() - m_region.left() + 1;
    const int height = m_region.bottom() - m_region.top() + 1;
    MP4Recorder recorder;
    if (!recorder.initialize(m_clipPath, width, height, 24)) {
        m_failed = true;
        return;
    }
    ScreenCapturer capturer;
    const QRect area(m_region.left(), m_region.top(), width, height);
    do {
        QElapsedTimer timer;
        timer.start();
        QImage picture = capturer.grabRegion(area);
        if (m_circleMask && !picture.isNull())
            picture = maskToCircle(picture, QSize(width, height));
        if (recorder.addFrame(picture))
            ++m_frames;
        const qint64 left = 41 - timer.elapsed();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(left));
    } while (!stop);
    recorder.finalize();
    if (m_frames == 0)
        m_failed = true;
}
