#include "common/singletonimageloader.h"
#include "common/languageutilities.h"

#include <QtDebug>

SingletonImageLoader::SingletonImageLoader(QObject *parent)
    : QThread(parent)
{
    start();
}

SingletonImageLoader::~SingletonImageLoader()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopRequested = true;
        m_requestCondition.wakeAll();
        m_doneCondition.wakeAll();
    }
    wait();
    QMutexLocker lock(&m_mutex);
    while (m_callers > 0)
        m_doneCondition.wait(&m_mutex);
}

QImage SingletonImageLoader::loadImage(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    ++m_callers;
    while (m_slotTaken && !m_stopRequested)
        m_doneCondition.wait(&m_mutex);

    QImage result;
    if (!m_stopRequested) {
        m_slotTaken = true;
        m_imagePath = path;
        m_requestPending = true;
        m_loadSucceeded = false;
        m_requestCondition.wakeOne();
        while (m_requestPending && !m_stopRequested)
            m_doneCondition.wait(&m_mutex);
        if (!m_requestPending)
            result = m_image;
        m_image = QImage();
        m_slotTaken = false;
    }
    --m_callers;
    // Wakes the next caller waiting for the slot, and a destructor waiting for callers to leave.
    m_doneCondition.wakeAll();
    return result;
}

void SingletonImageLoader::run()
{
    QMutexLocker lock(&m_mutex);
    for (;;) {
        while (!m_requestPending && !m_stopRequested)
            m_requestCondition.wait(&m_mutex);
        if (m_stopRequested)
            break;

        // The path cannot change while the request is pending; load without the lock so that a
        // stop is never held up by a slow file.
        const QString path = m_imagePath;
        lock.unlock();
        QImage image;
        const bool loaded = image.load(path);
        if (!loaded)
            qWarning().noquote() << LanguageUtilities::instance()->inInterfaceLanguage(
                                        QStringLiteral("图片加载失败："),
                                        QStringLiteral("Could not load the picture: "))
                                        + path;
        lock.relock();

        m_image = image;
        m_loadSucceeded = loaded;
        m_requestPending = false;
        m_doneCondition.wakeAll();
    }
    m_doneCondition.wakeAll();
}
