#include "background/kxriqualprogress.h"

#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QTimer>

kxRiqualProgress::kxRiqualProgress(QWidget *parent)
    : QWidget(parent)
{
    connect(this, &kxRiqualProgress::sigShowProgress, this, &kxRiqualProgress::onShowProgress);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(120, 50);
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(15.0);
    shadow->setColor(QColor(0, 0, 0, 160));
    shadow->setOffset(3.0, 3.0);
    setGraphicsEffect(shadow);
    setContentsMargins(10, 10, 10, 10);

    slideTimer = new QTimer(this);
    slideTimer->setInterval(1);
    connect(slideTimer, &QTimer::timeout, this, &kxRiqualProgress::slide);
    hideTimer = new QTimer(this);
    hideTimer->setSingleShot(true);
    connect(hideTimer, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void kxRiqualProgress::onShowProgress(QString text, int timeout)
{
    // Wide enough for the text, never narrower than the box itself.
    const int advance = QFontMetrics(font()).horizontalAdvance(text);
    setFixedWidth(std::max(120, advance + 10));
    title = text;
    slideStep = 0;
    hideAfter = timeout;
    // One slide and one hide for the newest message: an older message's timers must not cut
    // this one short.
    hideTimer->stop();
    slideTimer->start();
    show();
    raise();
}

void kxRiqualProgress::slide()
{
    move(slideStep + 206 - width(), 5);
    ++slideStep;
    if (slideStep >= width()) {
        slideTimer->stop();
        hideTimer->start(std::max(0, hideAfter));
    }
}

void kxRiqualProgress::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    painter.fillRect(QRect(0, 0, w, h), Qt::transparent);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(56, 56, 56));
    painter.drawRoundedRect(QRect(5, 5, w - 10, h - 10), 5, 5, Qt::AbsoluteSize);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, w, h), Qt::AlignCenter, title);
}
