/*
 * Shows a panel with one row per added download and keeps its height and its empty text in step
 * with the number of rows. A hash leads from a product to its row for progress reports, while
 * m_rowCount counts the rows in the layout and decides the height. A cancel click in a row is
 * first passed on as the panel's own signal, then the row is removed. Losing the focus hides the
 * panel, and with no rows left the download button too.
 */
#include "account/kxdownloadprogresswidget.h"

#include "account/kxdownloadbutton.h"
#include "account/kxdownloaditem.h"
#include "common/languageutilities.h"
#include "common/windowpopups.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

// m_container has to stay declared before m_rowLayout: members are initialised in declaration
// order, and the layout is built on the container.
KXDownloadProgressWidget::KXDownloadProgressWidget(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(this))
    , m_container(new QWidget(this))
    , m_rowLayout(new QVBoxLayout(m_container))
    , m_empty(new QLabel(this))
{
    hide();
    LanguageUtilities *language = LanguageUtilities::instance();
    m_title->setText(language->getTranslation(QStringLiteral("DownloadItems"), QStringLiteral("下载项")));
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setMaximumHeight(30);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    m_container->setStyleSheet(QStringLiteral(
        "QWidget { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; border-radius: 0px; } ;"));
    m_container->hide();
    m_empty->setText(
        language->getTranslation(QStringLiteral("NoDownload"), QStringLiteral("无下载。有下载时您会看到下载进度。")));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; border-radius: 10px; }"));

    auto *layout = new QVBoxLayout(this);
    // The top margin of 30 keeps the title clear of the 20 pixels that paintEvent gives to the
    // pointer.
    layout->setContentsMargins(10, 30, 10, 10);
    layout->addWidget(m_title);
    layout->addWidget(line);
    layout->addWidget(m_container);
    layout->addStretch();
    layout->addWidget(m_empty);
    layout->addStretch();
    setFocusPolicy(Qt::StrongFocus);
    WindowPopups::closesOnFocusLoss(this);
}

void KXDownloadProgressWidget::showDownloadProgressWidget(int x, int y)
{
    // x is the middle of the panel, where the pointer is drawn: x 500 with a width of 300 puts the
    // left edge at 350. A -1 in either coordinate leaves the panel where it is.
    if (x != -1 && y != -1)
        move(x - width() / 2, y);
    fitHeight();
    show();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    raise();
}

void KXDownloadProgressWidget::addDownloadItem(const QString &productID, const QString &itemName,
                                               const QString &downloadFile)
{
    QPointer<KXDownloadItem> item = new KXDownloadItem(productID, downloadFile);
    connect(item, &KXDownloadItem::sigCancelDownload, this, [this, item](const QString &id, const QString &file) {
        emit sigCancelDownload(id, file);
        removeDownloadItem(id, item);
    });
    item->setFixedHeight(rowHeight);
    item->setDownloadItemName(itemName);
    item->setCurrentDownloadProgress(0);
    m_rowLayout->addWidget(item);
    ++m_rowCount;
    m_rows.insert(productID, item);
    fitHeight();
    updateDisplay();
}

void KXDownloadProgressWidget::updateDownloadProgress(const QString &productID, int currentProgress, int maxValue)
{
    const QPointer<KXDownloadItem> item = m_rows.value(productID);
    // A report for a product without a row, such as one that arrives after a cancel, is dropped.
    if (!item)
        return;
    item->setDownloadSize(maxValue);
    item->setCurrentDownloadProgress(currentProgress);
}

void KXDownloadProgressWidget::removeDownloadItem(const QString &productID, QPointer<KXDownloadItem> item)
{
    if (item) {
        // A newer row may have taken over this product's entry; the entry is cleared only for the
        // row it points to, so progress still reaches the newer one.
        if (m_rows.value(productID) == item)
            m_rows.remove(productID);
        item->hide();
        // Removal can run inside the click signal of the row's own cancel button, so the row must
        // outlive this call; hiding it first takes it out of the layout at once.
        item->deleteLater();
        --m_rowCount;
        fitHeight();
    }
    updateDisplay();
}

// Two rows give 2 * 40 + 120 = 200 pixels; an empty list gives 120.
void KXDownloadProgressWidget::fitHeight()
{
    // From the rows it holds now, whenever they change: a row added while the panel is open
    // must not squeeze the others, nor its removal cut the text of the emptied list.
    setFixedHeight(m_rowCount * rowHeight + baseHeight);
}

void KXDownloadProgressWidget::updateDisplay()
{
    const bool rows = m_rowCount >= 1;
    m_container->setVisible(rows);
    m_empty->setVisible(!rows);
}

void KXDownloadProgressWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor fill(60, 60, 60);
    painter.setPen(fill);
    painter.setBrush(fill);
    // The body starts at y 20; the triangle above it has its tip at the middle of the top edge.
    painter.drawRoundedRect(QRectF(0, 20, width(), height() - 20), 20, 20);
    QPainterPath pointer;
    pointer.moveTo(width() / 2, 1);
    pointer.lineTo(width() / 2 - 10, 20);
    pointer.lineTo(width() / 2 + 10, 20);
    pointer.closeSubpath();
    painter.drawPath(pointer);
}

void KXDownloadProgressWidget::focusOutEvent(QFocusEvent *event)
{
    hide();
    if (m_rows.isEmpty()) {
        // The constructor enters the new button in interfaceDownloadButton, so the call below
        // finds one.
        if (!KXDownloadButton::interfaceDownloadButton)
            new KXDownloadButton;
        KXDownloadButton::interfaceDownloadButton->hideThisBtn();
    }
    QWidget::focusOutEvent(event);
}
