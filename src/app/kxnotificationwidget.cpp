/*
 * Builds a panel of notice rows that slides in from its parent's right edge, and the bell button
 * that carries a dot. addNotificationItem puts a row on top, records it in m_rows and signals
 * unread notices; hideNotificationWidget marks the rows read, signals the opposite and slides the
 * panel out. The slides keep m_shown and two stopped flags up to date, which updateLocation reads
 * to place the panel. updateLocation also gives the slides their end points, so it belongs before
 * the first show and after a change of the parent's width.
 */
#include "app/kxnotificationwidget.h"

#include "account/kxdownloaditem.h"
#include "account/kxpurchasedcontent.h"
#include "common/languageutilities.h"
#include "common/windowpopups.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The heading, the clear button and the empty tip call this once, in the constructor, so they keep
// the language that was set when the panel was built.
QString translated(const QString &key, const QString &defaultText)
{
    return LanguageUtilities::instance()->getTranslation(key, defaultText);
}

void applyText(QLabel &label, const QString &family, int size, int weight, const QColor &color, const QString &text)
{
    QFont font(family);
    font.setPointSize(size);
    font.setWeight(QFont::Weight(weight));
    label.setFont(font);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = label.palette();
    palette.setBrush(QPalette::All, QPalette::WindowText, color);
    label.setPalette(palette);
    // The row grows to hold the wrapped text whole.
    label.setText(text);
}

// When off, the result is a fully transparent pixmap, so setting it wipes an earlier dot. The fill
// is needed because a new QPixmap starts with undefined content, and the inner block ends the
// painter before the pixmap is handed out.
QPixmap dot(const QSize &size, const QRect &disc, bool on)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    if (on) {
        QPainter painter(&pixmap);
        painter.setPen(QColor(0, 120, 255));
        painter.setBrush(QColor(0, 120, 255));
        painter.drawEllipse(disc);
    }
    return pixmap;
}

QScrollArea *scrollArea(QWidget *parent, QWidget *content, int minimumHeight)
{
    auto *area = new QScrollArea(parent);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    area->setMinimumHeight(minimumHeight);
    area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so with the horizontal bar off the rows wrap their
    // text instead of running out of sight. setWidget then makes the area the owner of the
    // content.
    area->setWidgetResizable(true);
    area->setWidget(content);
    area->setFocusPolicy(Qt::NoFocus);
    return area;
}

} // namespace

// ---- Row -------------------------------------------------------------------------------------

KXNotificationItem::KXNotificationItem(QWidget *parent)
    : QLabel(parent)
    , m_titleFamily(QFont().family())
    , m_messageFamily(QFont().family())
{
    m_readDot.setObjectName(QStringLiteral("isReadLabel"));
    m_readDot.setFixedSize(8, 8);
    m_picture.setObjectName(QStringLiteral("tipsIconLabel"));
    m_picture.setFixedSize(36, 36);
    m_picture.setScaledContents(true);
    m_picture.setAlignment(Qt::AlignCenter);
    m_picture.setPixmap(QPixmap(QStringLiteral(":/images/default.png")));
    m_title.setObjectName(QStringLiteral("titleLabel"));
    m_title.setWordWrap(true);
    m_message.setObjectName(QStringLiteral("messageLabel"));
    m_message.setWordWrap(true);
    m_statusIcon.setObjectName(QStringLiteral("tipsInfoIconLabel"));
    m_statusIcon.setMaximumSize(24, 24);
    m_statusIcon.setScaledContents(true);
    m_statusIcon.setAlignment(Qt::AlignCenter);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    // The texts stand in the middle of the column, which keeps the row's whole height, so
    // that wrapped lines get the room they need.
    column->addStretch();
    column->addWidget(&m_title);
    column->addWidget(&m_message);
    column->addStretch();
    // Installing this layout makes the member labels children of the row; they are constructed
    // without a parent.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 10, 2);
    row->setSpacing(5);
    row->addWidget(&m_readDot);
    row->addWidget(&m_picture);
    row->addSpacing(5);
    row->addLayout(column, 1);
    row->addSpacing(5);
    row->addWidget(&m_statusIcon);
    // The # selectors match the object names set above, so renaming a label loses its rule. The
    // plain QLabel rule also applies to the row itself, a QLabel subclass, and gives it a border;
    // the named rules take that border off the parts.
    setStyleSheet(
        QStringLiteral("QLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: 1px solid; }"
                       "QLabel#isReadLabel { border: none; border-radius: 4px; }"
                       "QLabel#tipsIconLabel, QLabel#titleLabel, QLabel#tipsInfoIconLabel { border: none; }"
                       "QLabel#messageLabel { color: rgb(230, 230, 230); border: none; }"));
}

bool KXNotificationItem::hasHeightForWidth() const
{
    return true;
}

// The layout reports what the wrapped texts need at this width, and the minimum height is the
// floor. With a minimum of 48, a layout needing 30 gives 48 and one needing 70 gives 70.
int KXNotificationItem::heightForWidth(int width) const
{
    return qMax(minimumHeight(), layout()->totalHeightForWidth(width));
}

// For the 8 by 8 label the centre is (4, 4), so the disc spans (1, 1) to (6, 6), which is 6 pixels
// each way because QRect counts both corners. A read row gets the transparent pixmap and keeps its
// place in the layout.
void KXNotificationItem::updateNotificationItemState(bool unread)
{
    m_unread = unread;
    const QSize size = m_readDot.size();
    const int cx = size.width() / 2, cy = size.height() / 2;
    m_readDot.setPixmap(dot(size, QRect(QPoint(cx - 3, cy - 3), QPoint(cx + 2, cy + 2)), unread));
}

// Families, sizes and colours are read here, so a value given to one of the setters is applied
// only by the next call.
void KXNotificationItem::updateDisplay(const QString &title, const QString &message, const QPixmap &statusIcon)
{
    applyText(m_title, m_titleFamily, m_titleSize, 700, m_titleColor, title);
    applyText(m_message, m_messageFamily, m_messageSize, 400, m_messageColor, message);
    m_statusIcon.setPixmap(statusIcon);
}

void KXNotificationItem::enterEvent(QEnterEvent *event)
{
    // The labels inside set no cursor of their own, so they take this one from the row.
    setCursor(Qt::PointingHandCursor);
    QLabel::enterEvent(event);
}

void KXNotificationItem::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QLabel::leaveEvent(event);
}

// ---- Bell ------------------------------------------------------------------------------------

KXNotificationButton::KXNotificationButton(QWidget *parent)
    : QPushButton(parent)
{
    setObjectName(QStringLiteral("notificationButton"));
    setStyleSheet(QStringLiteral("QPushButton { border: 1px; } "));
}

// The overlay is made for the button's size at this moment. At 40 by 40 the quarter point is (10,
// 10) and the disc spans (5, 5) to (10, 10), in the upper left. The button should therefore have
// its final size before this is called.
void KXNotificationButton::updateNotificationButtonState(bool haveNotification)
{
    m_haveNotification = haveNotification;
    const int qx = width() / 4, qy = height() / 4;
    m_overlay = dot(size(), QRect(QPoint(qx - 5, qy - 5), QPoint(qx, qy)), haveNotification);
    update();
}

void KXNotificationButton::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QPushButton::enterEvent(event);
}

void KXNotificationButton::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QPushButton::leaveEvent(event);
}

// Paints the whole button without calling the base class, so a text or icon set on the QPushButton
// would not appear.
void KXNotificationButton::paintEvent(QPaintEvent *)
{
    // A bell on a dark rounded square, brighter while hovered.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_hovered ? QColor(70, 70, 70) : QColor(45, 45, 45));
    painter.drawRoundedRect(area, 5, 5);
    // The shape is given in fractions of the button, so it scales with it. At 100 by 100 the
    // outline runs from (25, 68) over the top at (50, 22) to (75, 68), with the small ellipse
    // centred at (50, 74).
    const qreal w = area.width(), h = area.height();
    QPainterPath bell;
    bell.moveTo(w * 0.25, h * 0.68);
    bell.cubicTo(w * 0.32, h * 0.6, w * 0.3, h * 0.25, w * 0.5, h * 0.22);
    bell.cubicTo(w * 0.7, h * 0.25, w * 0.68, h * 0.6, w * 0.75, h * 0.68);
    bell.closeSubpath();
    painter.setBrush(m_hovered ? QColor(255, 255, 255) : QColor(200, 200, 200));
    painter.drawPath(bell);
    painter.drawEllipse(QPointF(w * 0.5, h * 0.74), w * 0.07, h * 0.07);
    // The overlay is null until the first updateNotificationButtonState call. It is drawn last so
    // that the dot lies over the bell.
    if (!m_overlay.isNull())
        painter.drawPixmap(0, 0, m_overlay);
}

// ---- Panel -----------------------------------------------------------------------------------

KXNotificationWidget::KXNotificationWidget(QWidget *parent)
    : QLabel(parent)
    , m_slideIn(this, "pos")
    , m_slideOut(this, "pos")
{
    // Same size as the clear button, on the other side of the heading, so the heading stays
    // centred. updateDisplay shows or hides the two together for the same reason.
    m_balance = new QLabel(this);
    m_balance->setObjectName(QStringLiteral("notificationSpacingLabel"));
    m_balance->setFixedSize(72, 24);
    m_heading = new QLabel(translated(QStringLiteral("Notifications"), QStringLiteral("通知")), this);
    m_heading->setObjectName(QStringLiteral("notificationLabel"));
    m_heading->setFixedHeight(28);
    m_heading->setAlignment(Qt::AlignCenter);
    m_clear = new QPushButton(translated(QStringLiteral("Clear"), QStringLiteral("清除")), this);
    m_clear->setObjectName(QStringLiteral("clearNotificationButton"));
    m_clear->setFixedSize(72, 24);
    connect(m_clear, &QPushButton::clicked, this, &KXNotificationWidget::clearNotifications);
    m_list = new QWidget(this);
    m_list->setObjectName(QStringLiteral("notificationListWidget"));
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setAlignment(Qt::AlignTop);
    m_listLayout->setSpacing(1);
    m_scroll = scrollArea(this, m_list, 150);
    m_emptyTip = new QLabel(translated(QStringLiteral("NoNotification"),
                                       QStringLiteral("无通知。有通知时您会看到蓝点。")),
                            this);
    m_emptyTip->setObjectName(QStringLiteral("notificationTipsLabel"));
    m_emptyTip->setWordWrap(true);
    m_emptyTip->setAlignment(Qt::AlignCenter);
    m_emptyTip->hide();
    // Downloads are kept here for cancelling; the list the user sees is the download panel.
    m_downloadList = new QWidget(this);
    m_downloadList->setObjectName(QStringLiteral("downloadListWidget"));
    m_downloadLayout = new QVBoxLayout(m_downloadList);
    m_downloadList->hide();
    // The panel closes when it loses focus. A child that took focus on a click, such as the clear
    // button or the scroll area, would close it under the user's hand.
    for (QWidget *child : findChildren<QWidget *>())
        child->setFocusPolicy(Qt::NoFocus);

    m_slideIn.setDuration(100);
    m_slideOut.setDuration(100);
    // Any state but Stopped counts as still moving, which lets updateLocation treat a sliding
    // panel as on screen.
    connect(&m_slideIn, &QAbstractAnimation::stateChanged, this,
            [this](QAbstractAnimation::State state) { m_slideInStopped = state == QAbstractAnimation::Stopped; });
    connect(&m_slideOut, &QAbstractAnimation::stateChanged, this, [this](QAbstractAnimation::State state) {
        if (state == QAbstractAnimation::Running) {
            m_slideOutStopped = false;
        } else if (state == QAbstractAnimation::Stopped) {
            // Reached when the slide has run its course and also when stop() cuts it short. The
            // panel is really hidden only here, so it stays visible while it slides out.
            m_slideOutStopped = true;
            m_shown = false;
            hide();
        }
    });

    auto *header = new QHBoxLayout;
    header->addWidget(m_balance);
    header->addWidget(m_heading);
    header->addWidget(m_clear);
    auto *column = new QVBoxLayout;
    column->addLayout(header);
    column->addSpacing(2);
    column->addWidget(m_scroll);
    column->addWidget(m_emptyTip);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 5, 10, 5);
    layout->setSpacing(1);
    layout->addLayout(column, 1);

    setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; border-radius: 10px; }"
        "QLabel#notificationSpacingLabel, QLabel#notificationLabel, QLabel#downloadLabel { border-radius: 0px; }"
        "QPushButton#clearNotificationButton { background-color: rgb(102, 102, 102); color: rgb(255, 255, 255); "
        "border-radius: 5px; }"
        "QWidget#notificationListWidget, QWidget#downloadListWidget { background-color: rgb(60, 60, 60); }"
        "QLabel#notificationTipsLabel, QLabel#downloadTipsLabel { color: rgb(230, 230, 230); border-radius: 0px; }"
        "QScrollArea { background-color: rgb(50, 50, 50); }"
        "QScrollBar:vertical { background: rgb(50, 50, 50); width: 10px; }"
        "QScrollBar::handle:vertical { background: rgb(80, 80, 80); border-radius: 3px; min-height: 30px; }"));
    updateDisplay();
    // A child widget that is not hidden explicitly would appear together with its parent.
    hide();
    WindowPopups::closesOnFocusLoss(this);
}

KXNotificationWidget::~KXNotificationWidget()
{
    // The animations stop as they are destroyed; their handlers must not run on a widget that
    // is going.
    disconnect(&m_slideIn, nullptr, this, nullptr);
    disconnect(&m_slideOut, nullptr, this, nullptr);
    // Downloads still registered are asked to stop.
    const QStringList ids = m_downloads.keys();
    for (const QString &id : ids) {
        // The entry is taken out before the signal goes out, so a receiver that calls
        // removeDownloadItem in return finds nothing left to delete. The QPointer is null if the
        // row has already been destroyed.
        const QPointer<KXDownloadItem> row = m_downloads.take(id);
        if (row)
            emit sigCancelDownload(row->getProductID(), row->getDwonloadFile());
    }
}

// The comparison is exact and case-sensitive; any other status, an empty one or "Error" included,
// gets the information picture.
QPixmap KXNotificationWidget::statusIcon(const QString &status)
{
    if (status == QLatin1String("success"))
        return QPixmap(QStringLiteral(":/images/success.png"));
    if (status == QLatin1String("warning"))
        return QPixmap(QStringLiteral(":/images/warning.png"));
    if (status == QLatin1String("error"))
        return QPixmap(QStringLiteral(":/images/error.png"));
    return QPixmap(QStringLiteral(":/images/information.png"));
}

QString KXNotificationWidget::cacheFilePath()
{
    return KXPurchasedContent::notificationFile();
}

// Goes through the layout because m_rows is a hash without order; the result runs from the newest
// row to the oldest. Rows cleared with deleteLater are still listed until the event loop has
// deleted them.
QList<KXNotificationItem *> KXNotificationWidget::rows() const
{
    QList<KXNotificationItem *> result;
    for (int i = 0; i < m_listLayout->count(); ++i) {
        if (auto *row = qobject_cast<KXNotificationItem *>(m_listLayout->itemAt(i)->widget()))
            result << row;
    }
    return result;
}

// A field that is missing or not a string becomes an empty string, so a notice without a status
// gets the information icon.
void KXNotificationWidget::loadingMessageNotification(const QJsonObject &notification)
{
    addNotificationItem(notification.value(QStringLiteral("data")).toString(),
                        notification.value(QStringLiteral("title")).toString(),
                        notification.value(QStringLiteral("message")).toString(),
                        notification.value(QStringLiteral("status")).toString());
}

// The returned pointer turns null once the row is deleted, so callers that keep it must test it
// before use.
QPointer<KXNotificationItem> KXNotificationWidget::addNotificationItem(const QString &data, const QString &title,
                                                                       const QString &message, const QString &status)
{
    emit sigClearUnreadMessageNotifications(true);
    auto *row = new KXNotificationItem(m_list);
    // The least height of a row; a title or message of several lines makes it taller.
    row->setMinimumHeight(48);
    row->updateDisplay(title, message, statusIcon(status));
    row->updateNotificationItemState(true);
    m_listLayout->insertWidget(0, row);
    QString key = data;
    // QHash::insert would replace the entry of an earlier notice with the same data, and
    // clearNotifications could then no longer reach that row. The time in seconds is appended
    // instead: a second "A7" is stored as "A7" followed by, say, "1700000000".
    if (m_rows.contains(key))
        key = data + QString::number(QDateTime::currentSecsSinceEpoch());
    m_rows.insert(key, row);
    updateDisplay();
    return row;
}

// Depends on m_rows alone: downloads do not count, so with downloads but no notices the empty tip
// is shown.
void KXNotificationWidget::updateDisplay()
{
    const bool any = !m_rows.isEmpty();
    m_scroll->setVisible(any);
    m_list->setVisible(any);
    m_clear->setVisible(any);
    m_balance->setVisible(any);
    m_emptyTip->setVisible(!any);
    m_downloadList->hide();
}

void KXNotificationWidget::showNotificationWidget()
{
    updateDisplay();
    // Stopping a running slide-out fires its Stopped handler at once, which clears m_shown and
    // hides the panel. Setting m_shown and calling show() must therefore come after this line.
    m_slideOut.stop();
    m_slideIn.start();
    m_shown = true;
    show();
    raise();
    // Without focus the panel would get no focusOutEvent later and would not close when the user
    // clicks elsewhere.
    setFocus(Qt::OtherFocusReason);
}

void KXNotificationWidget::updateLocation(const QSize &size)
{
    qInfo("KXNotificationWidget::updateLocation");
    if (!parentWidget())
        return;
    // m_shown stays true during the slide-out; the flags also cover a slide that is still running.
    const bool onScreen = m_shown || !m_slideInStopped || !m_slideOutStopped;
    // With a width of 1920 and a panel 300 wide, x is 1610 when on screen, leaving a margin of 10,
    // and 1920 when off screen, just past the right edge.
    move(onScreen ? size.width() - width() - 10 : size.width(), 80);
    const int parentWidth = parentWidget()->width();
    m_slideIn.setStartValue(QPoint(parentWidth, 80));
    m_slideIn.setEndValue(QPoint(parentWidth - width() - 10, 80));
    m_slideOut.setStartValue(QPoint(parentWidth - width() - 10, 80));
    m_slideOut.setEndValue(QPoint(parentWidth, 80));
}

// The rows are kept and only lose their dots, so they are there again at the next show. The
// slide-out is started last; its Stopped handler does the actual hiding.
void KXNotificationWidget::hideNotificationWidget()
{
    KXPurchasedContent::clearLocalNotifications();
    for (const QPointer<KXNotificationItem> &row : std::as_const(m_rows)) {
        if (row)
            row->updateNotificationItemState(false);
    }
    emit sigClearUnreadMessageNotifications(false);
    m_slideIn.stop();
    m_slideOut.start();
}

void KXNotificationWidget::clearNotifications()
{
    for (const QPointer<KXNotificationItem> &row : std::as_const(m_rows)) {
        if (row)
            row->deleteLater();
    }
    m_rows.clear();
    // A copy of the keys, since removeDownloadItem changes m_downloads during the loop. It emits
    // no sigCancelDownload.
    const QStringList ids = m_downloads.keys();
    for (const QString &id : ids)
        removeDownloadItem(id);
    hideNotificationWidget();
}

void KXNotificationWidget::addDownloadItem(const QString &productID, const QString &itemName,
                                           const QString &downloadFile)
{
    auto *row = new KXDownloadItem(productID, downloadFile, m_downloadList);
    // The signal goes first, while the row is still registered. If a receiver has already removed
    // the download, the second removal finds no entry and merely refreshes the display.
    connect(row, &KXDownloadItem::sigCancelDownload, this, [this](const QString &id, const QString &file) {
        emit sigCancelDownload(id, file);
        removeDownloadItem(id);
    });
    row->setFixedHeight(40);
    row->setDownloadItemName(itemName);
    row->setCurrentDownloadProgress(0);
    m_downloadLayout->addWidget(row);
    m_downloads.insert(productID, row);
    updateDisplay();
}

// An unknown product yields a null pointer and the update is dropped, so progress arriving after a
// removal does no harm. The maximum is set before the progress that is measured against it.
void KXNotificationWidget::updateDownloadProgress(const QString &productID, int currentProgress, int maxValue)
{
    const QPointer<KXDownloadItem> row = m_downloads.value(productID);
    if (!row)
        return;
    row->setDownloadSize(maxValue);
    row->setCurrentDownloadProgress(currentProgress);
}

void KXNotificationWidget::removeDownloadItem(const QString &productID)
{
    const QPointer<KXDownloadItem> row = m_downloads.value(productID);
    if (row) {
        m_downloads.remove(productID);
        // This can run inside the row's own sigCancelDownload, so the row must outlive the call;
        // deleteLater waits for the event loop.
        row->deleteLater();
    }
    updateDisplay();
}

void KXNotificationWidget::focusOutEvent(QFocusEvent *event)
{
    // Hiding waits for the next turn of the event loop, when the focus change is complete. With
    // the panel as context, the call is dropped if the panel is destroyed first.
    QTimer::singleShot(0, this, &KXNotificationWidget::hideNotificationWidget);
    QLabel::focusOutEvent(event);
}
