/*
 * Declares a notice row, a bell button and the sliding panel that holds the rows. Notices enter
 * through the panel's slots, and its signals report the unread state and cancelled downloads to
 * whoever is connected. The panel does not know the bell: outside code has to pass the unread
 * signal on to updateNotificationButtonState.
 */
#pragma once

#include <QColor>
#include <QHash>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSize>
#include <QString>

class KXDownloadItem;
class QScrollArea;
class QVBoxLayout;

// One notice row: read dot, picture, title, message and status icon.
class KXNotificationItem : public QLabel
{
    Q_OBJECT
public:
    explicit KXNotificationItem(QWidget *parent);

    void updateNotificationItemState(bool unread);
    void updateDisplay(const QString &title, const QString &message, const QPixmap &statusIcon);
    bool isUnread() const { return m_unread; }
    const QLabel &titleLabel() const { return m_title; }
    const QLabel &messageLabel() const { return m_message; }
    // The row is as tall as its wrapped title and message need.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    QString getTitleFamily() const { return m_titleFamily; }
    // The setters only store their value; updateDisplay has to be called again for the row to take
    // it on.
    void setTitleFamily(const QString &family) { m_titleFamily = family; }
    QString getMessageFamily() const { return m_messageFamily; }
    void setMessageFamily(const QString &family) { m_messageFamily = family; }
    int getTitleSize() const { return m_titleSize; }
    void setTitleSize(int size) { m_titleSize = size; }
    int getMessageSize() const { return m_messageSize; }
    void setMessageSize(int size) { m_messageSize = size; }
    QColor getTitleColor() const { return m_titleColor; }
    void setTitleColor(const QColor &color) { m_titleColor = color; }
    QColor getMessageColor() const { return m_messageColor; }
    void setMessageColor(const QColor &color) { m_messageColor = color; }

    // Sized by its row of parts, not as a label of its own (it shows no text itself).
    QSize sizeHint() const override { return QWidget::sizeHint(); }
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint(); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    // Held by value although the layout makes them children of the row. They are destroyed before
    // the QObject base deletes its children and take themselves off that list, so none is deleted
    // twice.
    QLabel m_readDot;
    QLabel m_picture;
    QLabel m_title;
    QLabel m_message;
    QLabel m_statusIcon;
    bool m_unread = false;
    QString m_titleFamily;
    QString m_messageFamily;
    int m_titleSize = 10;
    int m_messageSize = 8;
    QColor m_titleColor = QColor(255, 255, 255);
    QColor m_messageColor = QColor(230, 230, 230);
};

// The bell of the right tool bar, with a blue dot while unread notices exist.
class KXNotificationButton : public QPushButton
{
    Q_OBJECT
public:
    explicit KXNotificationButton(QWidget *parent = nullptr);
    void updateNotificationButtonState(bool haveNotification);
    bool hasNotification() const { return m_haveNotification; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_hovered = false;
    bool m_haveNotification = false;
    // Transparent pixmap of the button's size, with or without the dot; null until the state is
    // first set.
    QPixmap m_overlay;
};

// The drop-down panel of the account's notices, below the tool bar at the top right.
class KXNotificationWidget : public QLabel
{
    Q_OBJECT
public:
    explicit KXNotificationWidget(QWidget *parent = nullptr);
    ~KXNotificationWidget() override;

    void updateLocation(const QSize &size);
    void updateDisplay();
    // Turns true in showNotificationWidget and false only when the slide-out has stopped, so it
    // still reads true while the panel leaves.
    bool isShown() const { return m_shown; }
    QList<KXNotificationItem *> rows() const;
    // In no particular order; rows() gives the order on screen.
    QStringList rowKeys() const { return m_rows.keys(); }
    QPushButton *clearButton() const { return m_clear; }
    QLabel *emptyTip() const { return m_emptyTip; }
    static QPixmap statusIcon(const QString &status);
    static QString cacheFilePath();

signals:
    // True for each added notice, before its row exists; false whenever the panel is told to hide.
    void sigClearUnreadMessageNotifications(bool haveNotification);
    // Sent when a download row asks to cancel, and from the destructor for downloads still
    // registered.
    void sigCancelDownload(const QString &productID, const QString &downloadFile);

public slots:
    void loadingMessageNotification(const QJsonObject &notification);
    void showNotificationWidget();
    void hideNotificationWidget();
    QPointer<KXNotificationItem> addNotificationItem(const QString &data, const QString &title, const QString &message,
                                                     const QString &status);
    void clearNotifications();
    void addDownloadItem(const QString &productID, const QString &itemName, const QString &downloadFile);
    void removeDownloadItem(const QString &productID);
    void updateDownloadProgress(const QString &productID, int currentProgress, int maxValue);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QLabel *m_balance = nullptr;
    QLabel *m_heading = nullptr;
    QPushButton *m_clear = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listLayout = nullptr;
    QScrollArea *m_scroll = nullptr;
    // Keyed by the notice's data, with a time suffix if that key is taken. The rows belong to
    // m_list; the QPointers own nothing and turn null when a row is deleted.
    QHash<QString, QPointer<KXNotificationItem>> m_rows;
    QLabel *m_emptyTip = nullptr;
    QWidget *m_downloadList = nullptr;
    QVBoxLayout *m_downloadLayout = nullptr;
    // Keyed by product ID. An entry stays until removeDownloadItem or the destructor takes it out.
    QHash<QString, QPointer<KXDownloadItem>> m_downloads;
    // Both slides animate the panel's "pos" property, so one must be stopped before the other
    // starts, or they would pull the panel in opposite directions.
    QPropertyAnimation m_slideIn;
    bool m_slideInStopped = true;
    QPropertyAnimation m_slideOut;
    bool m_slideOutStopped = true;
    bool m_shown = false;
};
