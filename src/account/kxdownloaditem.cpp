/*
 * Builds a row from a fixed-size name label, a stretching progress bar and a cancel button, and
 * lets its holder set the name, size and progress. A click on cancel only emits a signal with the
 * row's two stored identifiers; the row does not remove itself.
 */
#include "account/kxdownloaditem.h"

#include "common/textfit.h"

#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>

KXDownloadItem::KXDownloadItem(const QString &productID, const QString &downloadFile, QWidget *parent)
    : QLabel(parent)
    , m_productID(productID)
    , m_downloadFile(downloadFile)
    , m_name(new QLabel(this))
    , m_progress(new QProgressBar(this))
    , m_cancel(new QPushButton(this))
{
    setStyleSheet(
        QStringLiteral("QLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: 1px solid; }"));

    m_name->setWordWrap(true);
    // Plain text keeps a name that contains markup characters from being rendered as rich text.
    m_name->setTextFormat(Qt::PlainText);
    m_name->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = m_name->font();
    font.setPointSize(8);
    font.setWeight(QFont::Bold);
    m_name->setFont(font);
    // setDownloadItemName fits the text to this size, so the size has to be set before a name is
    // given.
    m_name->setFixedSize(100, 36);
    // The row's own QLabel rule also reaches this child label; this sheet takes the border away
    // again.
    m_name->setStyleSheet(
        QStringLiteral("QLabel { background-color: rgb(60, 60, 60); color: rgb(255, 255, 255); border: none; }"));

    m_progress->setAlignment(Qt::AlignCenter);
    m_progress->setMinimum(0);
    m_progress->setStyleSheet(QStringLiteral(
        "QProgressBar { background-color: palette(base); color: palette(text); text-align: center; "
        "border: 1px solid palette(light); } QProgressBar::chunk { background-color: palette(highlight); }"));

    m_cancel->setFixedSize(18, 18);
    // A click must not move the focus here, because the panel around the rows hides as soon as it
    // loses the focus.
    m_cancel->setFocusPolicy(Qt::NoFocus);
    m_cancel->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: rgb(60, 60, 60); background-image: url(:/images/cancel_close_delete_icon_969696.png); "
        "background-position: center; background-repeat: no-repeat; border: none; }"
        "QPushButton:hover { background-color: rgb(60, 60, 60); background-image: "
        "url(:/images/cancel_close_delete_icon_255255255.png); background-position: center; background-repeat: no-repeat; "
        "border: none; }"));
    connect(m_cancel, &QPushButton::clicked, this, [this] { emit sigCancelDownload(m_productID, m_downloadFile); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 0, 5, 0);
    layout->setSpacing(10);
    layout->addWidget(m_name);
    layout->addWidget(m_progress, 1);
    layout->addWidget(m_cancel);
}

void KXDownloadItem::setDownloadItemName(const QString &name)
{
    // On the label's lines, shortened in the middle when it is longer: two items whose names
    // differ only at their end still read apart.
    const QFontMetrics metrics = m_name->fontMetrics();
    m_name->setText(TextFit::inLines(metrics, name, m_name->width(), TextFit::linesIn(metrics, m_name->height())));
    m_name->setToolTip(name);
}

void KXDownloadItem::setDownloadSize(int size)
{
    // Repeated reports with the same total leave the bar's range untouched.
    if (m_progress->maximum() != size)
        m_progress->setMaximum(size);
}

void KXDownloadItem::setCurrentDownloadProgress(int progress)
{
    // QProgressBar ignores a value outside its range, so the size has to be set first: 500 is
    // dropped while the maximum is still 100.
    m_progress->setValue(progress);
}
