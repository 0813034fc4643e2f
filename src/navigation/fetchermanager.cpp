#include "navigation/fetchermanager.h"

#include "navigation/discoveryfetcher.h"
#include "navigation/tutorialfetcher.h"

#include <QCoreApplication>
#include <QThread>

QSharedPointer<FetcherManager> FetcherManager::_instance;
int FetcherManager::_isRunning = 0;

namespace {

// A fetcher is deleted on the thread it lives on: at once when that is this one (its fetch is
// over, it came home), else on its worker thread, which then ends.
void disposeFetcher(AbstractFetcher *fetcher)
{
    if (!fetcher)
        return;
    if (fetcher->thread() == QThread::currentThread()) {
        delete fetcher;
        return;
    }
    QMetaObject::invokeMethod(
        fetcher,
        [fetcher] {
            const bool onWorker = QThread::currentThread() != QCoreApplication::instance()->thread();
            delete fetcher;
            if (onWorker)
                QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
}

void stopAtExit()
{
    if (FetcherManager::instance())
        FetcherManager::instance()->stopWorkers(3000);
}

} // namespace

FetcherManager::FetcherManager(QObject *parent)
    : QObject(parent)
{
}

FetcherManager::~FetcherManager() = default;

QSharedPointer<FetcherManager> FetcherManager::instance()
{
    if (!_instance) {
        _instance = QSharedPointer<FetcherManager>(new FetcherManager(nullptr));
        // No fetch may outlive the application object.
        qAddPostRoutine(stopAtExit);
    }
    return _instance;
}

QThread *FetcherManager::newWorker()
{
    auto *worker = new QThread;
    worker->setObjectName(QStringLiteral("KXContentFetch"));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    m_workers.removeAll(nullptr);
    m_workers.append(worker);
    return worker;
}

void FetcherManager::start(const QString &languageCode)
{
    if (_isRunning)
        return;
    _isRunning = 1;
    QThread *worker = newWorker();
    m_discovery = QSharedPointer<DiscoveryFetcher>(new DiscoveryFetcher(languageCode), disposeFetcher);
    m_discovery->moveToThread(worker);
    connect(worker, &QThread::started, this, [this, languageCode] { startDiscovery(languageCode); });
    worker->start(QThread::InheritPriority);
}

void FetcherManager::startDiscovery(const QString &languageCode)
{
    if (!m_discovery)
        return;
    QPointer<DiscoveryFetcher> fetcher = m_discovery.data();
    connect(
        fetcher.data(), &AbstractFetcher::finished, this,
        [this, fetcher, languageCode] {
            // A replaced fetcher no longer speaks for the manager.
            if (!fetcher || fetcher.data() != m_discovery.data())
                return;
            emit discoveryReady();
            startTutorial(languageCode);
        },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(fetcher.data(), &AbstractFetcher::start, Qt::QueuedConnection);
}

void FetcherManager::startTutorial(const QString &languageCode)
{
    QThread *worker = newWorker();
    m_tutorial = QSharedPointer<TutorialFetcher>(new TutorialFetcher(languageCode), disposeFetcher);
    m_tutorial->moveToThread(worker);
    QPointer<TutorialFetcher> fetcher = m_tutorial.data();
    QMetaObject::invokeMethod(fetcher.data(), &AbstractFetcher::start, Qt::QueuedConnection);
    connect(
        fetcher.data(), &AbstractFetcher::finished, this,
        [this, fetcher] {
            if (!fetcher || fetcher.data() != m_tutorial.data())
                return;
            emit tutorialReady();
        },
        Qt::QueuedConnection);
    worker->start(QThread::InheritPriority);
    _isRunning = 0;
}

const DiscoveryData &FetcherManager::getDiscoveryData() const
{
    static const DiscoveryData empty;
    return m_discovery ? m_discovery->getResult() : empty;
}

const TutorialData &FetcherManager::getTutorialData() const
{
    static const TutorialData empty;
    return m_tutorial ? m_tutorial->getResult() : empty;
}

void FetcherManager::clearDiscoveryData()
{
    if (m_discovery)
        m_discovery->clearResult();
}

void FetcherManager::clearTutorialData()
{
    if (m_tutorial)
        m_tutorial->clearResult();
}

int FetcherManager::runningWorkers() const
{
    int count = 0;
    for (const QPointer<QThread> &worker : m_workers) {
        if (worker && !worker->isFinished())
            ++count;
    }
    return count;
}

bool FetcherManager::stopWorkers(int waitMs)
{
    for (const QSharedPointer<AbstractFetcher> &fetcher :
         {m_discovery.staticCast<AbstractFetcher>(), m_tutorial.staticCast<AbstractFetcher>()}) {
        if (fetcher && fetcher->thread() != thread())
            QMetaObject::invokeMethod(fetcher.data(), &AbstractFetcher::cancel, Qt::QueuedConnection);
    }
    bool stopped = true;
    for (const QPointer<QThread> &worker : m_workers) {
        if (!worker)
            continue;
        if (worker->wait(QDeadlineTimer(waitMs)))
            delete worker.data();
        else
            stopped = false;
    }
    m_workers.removeAll(nullptr);
    if (stopped)
        _isRunning = 0;
    return stopped;
}
