/*
 * Reads a GIF into a GifInfo, either on the calling thread or on a new worker thread that emits
 * the result as a signal. Both ways run the same static decoder. The tool owns its workers, and
 * m_workers has no lock, so getWorkThreadDecodeGif() must not be called from two threads at once.
 */
#include "kxlibrary/kxgiftool.h"

#include <QImageReader>
#include <QThread>
#include <QtDebug>

KXGIFTool::KXGIFTool(QObject *parent)
    : QObject(parent)
{
    // Queued connections need the type registered to carry a GifInfo from the worker to a
    // receiver's thread.
    qRegisterMetaType<GifInfo>("GifInfo");
}

KXGIFTool::~KXGIFTool()
{
    // The workers use this object to emit their signal, and destroying a QThread that still runs
    // is fatal, so each is waited for first.
    for (QThread *worker : std::as_const(m_workers)) {
        worker->wait();
        delete worker;
    }
}

GifInfo KXGIFTool::decodeGifInRealTime(const QString &path, bool coalesce)
{
    Q_UNUSED(coalesce)
    GifInfo info;
    info.path = path;
    QImageReader reader(path);
    if (!reader.canRead()) {
        qWarning().noquote() << "KXGIFTool: cannot read" << path;
        // The result still carries the path, so a receiver of the signal can tell which file gave
        // no frames.
        return info;
    }
    while (reader.canRead()) {
        const QImage frame = reader.read();
        // A frame that fails to decode ends the loop, and the frames read before it are kept.
        if (frame.isNull())
            break;
        if (info.frames.isEmpty())
            info.interval = qMax(0, reader.nextImageDelay());
        info.width = qMax(info.width, frame.width());
        info.height = qMax(info.height, frame.height());
        info.frames.append(frame);
    }
    return info;
}

void KXGIFTool::getWorkThreadDecodeGif(const QString &path, bool coalesce)
{
    // Finished workers are let go here; the destructor waits for the rest.
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if ((*it)->isFinished()) {
            delete *it;
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
    QThread *worker = QThread::create([this, path, coalesce] {
        const GifInfo info = decodeGifInRealTime(path, coalesce);
        emit sigGifDecodeFinished(info);
    });
    m_workers.append(worker);
    worker->start();
}
