#pragma once

#include <QRect>
#include <QString>
#include <QThread>

#include <atomic>

// Records a region of the screen into a clip: about 24 pictures a second, each optionally
// masked to the ellipse inscribed in the region, encoded by an MP4Recorder. The owner sets the
// stop flag and waits; at least one picture is always recorded.
class grabProgram : public QThread
{
    Q_OBJECT
public:
    grabProgram(QRect region, QString clipPath, bool circleMask);

    std::atomic<bool> stop{false};

    // The clip could not be made (no screen, or the recorder did not start).
    bool failed() const { return m_failed; }
    int framesRecorded() const { return m_frames; }

    // The circle mask of one picture: black outside the ellipse inset by 2 pixels.
    static QImage maskToCircle(const QImage &picture, QSize region);

protected:
    void run() override;

private:
    QRect m_region;
    QString m_clipPath;
    bool m_circleMask = false;
    std::atomic<bool> m_failed{false};
    std::atomic<int> m_frames{0};
};
