#pragma once

#include <QImage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

class QThread;

// A GIF decoded whole: every frame and the time each stays on screen.
struct GifInfo
{
    QString path;
    QList<QImage> frames;
    int interval = 0; // milliseconds, the first frame's delay (0 when the file gives none)
    int width = 0;
    int height = 0;
};
Q_DECLARE_METATYPE(GifInfo)

// Decodes GIFs for the upload windows and the GIF player.
class KXGIFTool : public QObject
{
    Q_OBJECT
public:
    explicit KXGIFTool(QObject *parent = nullptr);
    // Waits for decodes still running; their results are dropped.
    ~KXGIFTool() override;

    // Decodes on the calling thread. `coalesce` keeps every frame as a full picture (frames of
    // a GIF are full pictures with Qt's reader anyway). No frames for an unreadable file.
    static GifInfo decodeGifInRealTime(const QString &path, bool coalesce = false);

    // Decodes on a worker thread; sigGifDecodeFinished comes once per call, from that thread.
    void getWorkThreadDecodeGif(const QString &path, bool coalesce = false);

signals:
    void sigGifDecodeFinished(const GifInfo &info);

private:
    QList<QThread *> m_workers;
};
