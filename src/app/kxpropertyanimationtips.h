/*
 * Keeps a label's look, timing and movement together, so that its owner has to style it, keep its
 * position up to date and ask for it to be shown. The setters store values that take effect at the
 * next showPropertyAnimationTips() call, which copies them to the labels. Two position animations
 * and one timer then drive the rest.
 */
#pragma once

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QSize>
#include <QString>
#include <QTimer>

// The short tip that slides in at the top right corner of the main window, stays for a while
// and slides out again. A press on it opens the notification centre and dismisses it.
class KXPropertyAnimationTips : public QLabel
{
    Q_OBJECT
public:
    explicit KXPropertyAnimationTips(QWidget *parent = nullptr);
    ~KXPropertyAnimationTips() override;

    // showTime is in milliseconds and replaces the default held in m_displayTime.
    void showPropertyAnimationTips(const QString &firstText, const QString &secondText, const QPixmap &statusIcon,
                                   int showTime);
    void hidePropertyAnimationTips();
    void updateLocation(const QSize &size);

    bool isShown() const { return m_shown; }
    int displayTime() const { return m_displayTime; }
    const QLabel &firstTextLabel() const { return m_firstText; }
    const QLabel &secondTextLabel() const { return m_secondText; }

    QString getFirstTextFamily() const { return m_firstFamily; }
    void setFirstTextFamily(const QString &family) { m_firstFamily = family; }
    QString getSecondTextFamily() const { return m_secondFamily; }
    void setSecondTextFamily(const QString &family) { m_secondFamily = family; }
    int getFirstTextSize() const { return m_firstSize; }
    void setFirstTextSize(int size) { m_firstSize = size; }
    int getSecondTextSize() const { return m_secondSize; }
    void setSecondTextSize(int size) { m_secondSize = size; }
    QColor getFirstTextColor() const { return m_firstColor; }
    void setFirstTextColor(const QColor &color) { m_firstColor = color; }
    QColor getSecondTextColor() const { return m_secondColor; }
    void setSecondTextColor(const QColor &color) { m_secondColor = color; }

signals:
    void sigShowNotificationWidget();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void hideSequence();

    QPropertyAnimation m_slideIn;
    bool m_slideInStopped = true;
    QPropertyAnimation m_slideOut;
    bool m_slideOutStopped = true;
    bool m_shown = false;
    int m_displayTime = 1500;
    QTimer m_displayTimer;
    // These labels are members and, once laid out, also children of the tip. Members are destroyed
    // before the QWidget base and leave their parent as they go, so the tip does not delete them a
    // second time.
    QLabel m_picture;
    QLabel m_firstText;
    QLabel m_secondText;
    QLabel m_statusIcon;
    QString m_firstFamily;
    int m_firstSize = 10;
    QColor m_firstColor = QColor(255, 255, 255);
    QString m_secondFamily;
    int m_secondSize = 8;
    QColor m_secondColor = QColor(230, 230, 230);
};
