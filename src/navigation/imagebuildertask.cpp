/*
 * Decodes the downloaded bytes, fits the picture, encodes it as JPEG in memory and attempts the
 * write before imageReady goes out. Either way through run emits that signal exactly once, so a
 * receiver can count finished jobs.
 */
#include "navigation/imagebuildertask.h"

#include "common/utilities_safewrite.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>

ImageBuilderTask::ImageBuilderTask(const QString &pictureUrl, const QString &link, const QString &savePath,
                                   const QByteArray &bytes)
    : m_pictureUrl(pictureUrl)
    , m_link(link)
    , m_savePath(savePath)
    , m_bytes(bytes)
{
    setAutoDelete(true);
}

QImage ImageBuilderTask::fitted(const QImage &picture)
{
    // 1600 x 1200 becomes 720 x 540, because the height reaches its limit first; 480 x 270 grows
    // to the full 960 x 540.
    return picture.scaled(960, 540, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void ImageBuilderTask::run()
{
    QImage picture;
    if (!m_bytes.isEmpty())
        picture.loadFromData(m_bytes);
    if (picture.isNull()) {
        qWarning() << "Decode failed:" << m_pictureUrl;
        // A failure is announced too, with link and path intact.
        emit imageReady(QImage(), m_link, m_savePath);
        return;
    }
    const QImage scaled = fitted(picture);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    scaled.save(&buffer, "JPG");
    saveToFile(jpeg);
    emit imageReady(scaled, m_link, m_savePath);
}

void ImageBuilderTask::saveToFile(const QByteArray &bytes)
{
    Utilities::makeFoldersSafely(QFileInfo(m_savePath).absolutePath());
    // Written whole or not at all: two items naming the same file may be saved at once.
    Utilities::writeFileAtomically(m_savePath, bytes);
}
