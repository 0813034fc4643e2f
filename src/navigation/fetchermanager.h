#pragma once

#include "navigation/imageinfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSharedPointer>
#include <QString>

class DiscoveryFetcher;
class TutorialFetcher;
class QThread;

// Runs the fetch cycles of the navigation window on the main thread: the discover list first,
// then the tutorial list, each fetcher on a worker thread of its own. discoveryReady and
// tutorialReady announce a complete list (also an empty one when the fetch failed); the readers
// then take the data and clear it. One manager lives from the first instance() call to the end
// of the program.
class FetcherManager : public QObject
{
    Q_OBJECT
public:
    explicit FetcherManager(QObject *parent = nullptr);
    ~FetcherManager() override;

    static QSharedPointer<FetcherManager> instance();

    // Starts a cycle; dropped while an earlier one is still starting.
    void start(const QString &languageCode);
    void startDiscovery(const QString &languageCode);
    void startTutorial(const QString &languageCode);

    const DiscoveryData &getDiscoveryData() const;
    const TutorialData &getTutorialData() const;
    void clearDiscoveryData();
    void clearTutorialData();

    // Whether a cycle is still starting (its tutorial fetch not launched yet).
    static bool isRunning() { return _isRunning != 0; }
    // Worker threads not yet ended.
    int runningWorkers() const;
    // Gives up the fetches still running and waits for their threads; true when none is left.
    bool stopWorkers(int waitMs);

signals:
    void discoveryReady();
    void tutorialReady();

private:
    QThread *newWorker();

    QSharedPointer<DiscoveryFetcher> m_discovery;
    QSharedPointer<TutorialFetcher> m_tutorial;
    QList<QPointer<QThread>> m_workers;

    static QSharedPointer<FetcherManager> _instance;
    static int _isRunning;
};
