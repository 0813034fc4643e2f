#pragma once

#include <QHash>
#include <QPair>
#include <QPointer>
#include <QPushButton>

// The tool bar's download button: a round face with a ring that sums the progress of all
// running downloads. It appears with the first progress report.
class KXDownloadButton : public QPushButton
{
    Q_OBJECT
public:
    explicit KXDownloadButton(QWidget *parent = nullptr);
    ~KXDownloadButton() override;

    // The one button of the application; empty until one is made.
    static QPointer<KXDownloadButton> interfaceDownloadButton;

    void setSize(int width, int height);
    void hideThisBtn();

    qint64 value() const { return m_value; }
    qint64 maximum() const { return m_maximum; }
    int ringWidth() const { return m_ringWidth; }
    QPushButton *innerButton() const { return m_inner; }
    bool isEmpty() const { return m_progress.isEmpty(); }

    // Whole degrees of the progress arc (clockwise from 12 o'clock); 0 while nothing is known.
    static int arcDegrees(qint64 value, qint64 minimum, qint64 maximum);

public slots:
    void updateDownloadProgress(const QString &productID, int currentProgress, int maxValue);
    void removeDownloadItem(const QString &productID);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void recompute();
    void applyInnerSize();

    int m_minimum = 0;
    qint64 m_maximum = 100;
    qint64 m_value = 40;
    int m_ringWidth = 4;
    QPushButton *m_inner;
    QHash<QString, QPair<int, int>> m_progress;
};
