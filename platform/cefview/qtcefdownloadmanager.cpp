/*
 * Tracks running downloads by id and moves each finished file to its target. addNewDownloadItem()
 * files the item and starts it under the temporary name; updateDownloadItem() ignores progress and
 * acts on the end, either dropping the partial file or renaming it and signalling.
 */
#include "cefview/qtcefdownloadmanager.h"

#include <QDebug>
#include <QFile>

QtCefDownloadManager::QtCefDownloadManager() = default;

QtCefDownloadManager::~QtCefDownloadManager()
{
    for (const Entry &entry : std::as_const(m_items)) {
        entry.item->cancel();
        QFile::remove(partialPath(entry.target));
    }
    m_items.clear();
}

QString QtCefDownloadManager::partialPath(const QString &targetPath)
{
    return targetPath + QStringLiteral(".part");
}

void QtCefDownloadManager::addNewDownloadItem(const QSharedPointer<QCefDownloadItem> &item, const QString &targetPath)
{
    if (!item)
        return;
    m_items.insert(item->id(), Entry{item, targetPath});
    QFile::remove(partialPath(targetPath));
    item->start(partialPath(targetPath), false);
}

void QtCefDownloadManager::updateDownloadItem(const QSharedPointer<QCefDownloadItem> &item)
{
    if (!item || (!item->isCanceled() && !item->isComplete()))
        return;
    const auto it = m_items.find(item->id());
    if (it == m_items.end())
        return;
    const Entry entry = it.value();
    // An end can be reported more than once; with the entry gone, the next report stops at the
    // lookup.
    m_items.erase(it);
    const QString partial = partialPath(entry.target);
    if (!item->isComplete()) {
        QFile::remove(partial);
        return;
    }
    // Only a whole file replaces the earlier one.
    if (QFile::exists(entry.target) && !QFile::remove(entry.target))
        qWarning().noquote() << "Could not replace the earlier download" << entry.target;
    // rename() does not overwrite, so an earlier file that could not be removed makes it fail, and
    // the new download is dropped.
    if (!QFile::rename(partial, entry.target)) {
        qWarning().noquote() << "Could not keep the download" << entry.target;
        QFile::remove(partial);
        return;
    }
    emit sigItemDownloadComplete(entry.target);
}
