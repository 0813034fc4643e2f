/*
 * Declares a list row that keeps the identifiers of one download and reports a cancel click with
 * them, while its holder feeds it name, size and progress.
 */
#pragma once

#include <QLabel>

class QProgressBar;
class QPushButton;

// One row of a download list: the item's name, a progress bar and a cancel button.
class KXDownloadItem : public QLabel
{
    Q_OBJECT
public:
    KXDownloadItem(const QString &productID, const QString &downloadFile, QWidget *parent = nullptr);

    QString getProductID() const { return m_productID; }
    QString getDwonloadFile() const { return m_downloadFile; }
    void setDownloadItemName(const QString &name);
    void setDownloadSize(int size);
    void setCurrentDownloadProgress(int progress);

    QLabel *nameLabel() const { return m_name; }
    QProgressBar *progressBar() const { return m_progress; }
    QPushButton *cancelButton() const { return m_cancel; }

signals:
    void sigCancelDownload(QString productID, QString downloadFile);

private:
    // Fixed for the row's life, so a cancel names the download the row was made for.
    const QString m_productID;
    const QString m_downloadFile;
    QLabel *m_name;
    QProgressBar *m_progress;
    QPushButton *m_cancel;
};
