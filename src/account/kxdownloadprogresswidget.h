#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

class KXDownloadItem;
class QLabel;
class QVBoxLayout;

// The panel under the download button: one row per download, or a text for an empty list. It
// closes when it loses the focus.
class KXDownloadProgressWidget : public QWidget
{
    Q_OBJECT
public:
    // The panel is as high as its rows and the room above and below them.
    static constexpr int rowHeight = 40;
    static constexpr int baseHeight = 120;

    explicit KXDownloadProgressWidget(QWidget *parent = nullptr);

    void showDownloadProgressWidget(int x, int y);
    void addDownloadItem(const QString &productID, const QString &itemName, const QString &downloadFile);
    void updateDownloadProgress(const QString &productID, int currentProgress, int maxValue);
    void removeDownloadItem(const QString &productID, QPointer<KXDownloadItem> item);
    void updateDisplay();

    int rowCount() const { return m_rowCount; }
    QPointer<KXDownloadItem> row(const QString &productID) const { return m_rows.value(productID); }
    QWidget *rowContainer() const { return m_container; }
    QLabel *emptyLabel() const { return m_empty; }

signals:
    void sigCancelDownload(QString productID, QString downloadFile);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void fitHeight();

    QHash<QString, QPointer<KXDownloadItem>> m_rows;
    int m_rowCount = 0;
    QLabel *m_title;
    QWidget *m_container;
    QVBoxLayout *m_rowLayout;
    QLabel *m_empty;
};
