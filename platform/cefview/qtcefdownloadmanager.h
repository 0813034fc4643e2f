#pragma once

#include "cefview/qcefdownloaditem.h"

#include <QMap>
#include <QObject>
#include <QSharedPointer>

// The downloads of one view from their start to their end. A file is saved beside its target
// under a temporary name and takes the target's place only once complete, so a download that
// fails or is cancelled leaves an earlier file of that name as it was.
class QtCefDownloadManager : public QObject
{
    Q_OBJECT
public:
    QtCefDownloadManager();
    // Cancels every download still running; nothing is reported for them.
    ~QtCefDownloadManager() override;

    // The temporary name a download is saved under until it is complete.
    static QString partialPath(const QString &targetPath);

    void addNewDownloadItem(const QSharedPointer<QCefDownloadItem> &item, const QString &targetPath);
    void updateDownloadItem(const QSharedPointer<QCefDownloadItem> &item);
    int runningCount() const { return int(m_items.size()); }

signals:
    void sigItemDownloadComplete(const QString &itemFilePath);

private:
    struct Entry
    {
        QSharedPointer<QCefDownloadItem> item;
        QString target;
    };
    QMap<int, Entry> m_items;
};
