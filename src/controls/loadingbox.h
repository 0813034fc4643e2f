#pragma once

#include <QTimer>
#include <QWidget>

// A frameless, translucent busy indicator: a turning quarter circle above a short text. stop()
// closes the box, which deletes itself; its owner keeps a QPointer and does not delete it again.
class LoadingBox : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    explicit LoadingBox(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    int angle() const { return m_angle; }
    bool isSpinning() const { return m_timer.isActive(); }
    int spinInterval() const { return m_timer.interval(); }

    void start();
    void stop();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QTimer m_timer;
    int m_angle = 0;
    QString m_text;
};
