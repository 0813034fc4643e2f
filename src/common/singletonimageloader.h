#pragma once

#include <QImage>
#include <QMutex>
#include <QString>
#include <QThread>
#include <QWaitCondition>

// A thread that loads image files for callers that wait for them. It serves one request at a
// time; callers from several threads take turns, and each gets the image it asked for.
class SingletonImageLoader : public QThread
{
    Q_OBJECT
public:
    // Starts the loader thread at once.
    explicit SingletonImageLoader(QObject *parent = nullptr);
    // Stops the thread; callers still waiting get a null image.
    ~SingletonImageLoader() override;

    // Blocks until the loader has tried the path; a null image when it could not be read or the
    // loader is stopping.
    QImage loadImage(const QString &path);

protected:
    void run() override;

private:
    QMutex m_mutex;
    QWaitCondition m_requestCondition; // a request was placed, or a stop asked for
    QWaitCondition m_doneCondition;    // a request was served, the slot is free, or a stop
    QString m_imagePath;
    QImage m_image;
    bool m_requestPending = false;
    bool m_loadSucceeded = false;
    bool m_stopRequested = false;
    bool m_slotTaken = false; // a caller owns the request slot until it has its image
    int m_callers = 0;        // callers inside loadImage, so destruction waits for them to leave
};
