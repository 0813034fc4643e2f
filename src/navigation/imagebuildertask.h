#pragma once

#include "navigation/imageinfo.h"

#include <QByteArray>
#include <QObject>
#include <QRunnable>
#include <QString>

// Turns one downloaded picture into its cached form on the global thread pool: decodes it,
// fits it into 960 x 540, writes it as JPEG to the save path and hands the picture back. A
// picture that does not decode comes back null and is not saved. The pool deletes the job.
class ImageBuilderTask : public QObject, public QRunnable
{
    Q_OBJECT
public:
    ImageBuilderTask(const QString &pictureUrl, const QString &link, const QString &savePath, const QByteArray &bytes);

    void run() override;
    void saveToFile(const QByteArray &bytes);

    // The cached size of a picture of the given size: fitted into 960 x 540, enlarged when smaller.
    static QImage fitted(const QImage &picture);

signals:
    void imageReady(const ImgType &picture, const QString &link, const QString &savePath);

private:
    QString m_pictureUrl;
    QString m_link;
    QString m_savePath;
    QByteArray m_bytes;
};
