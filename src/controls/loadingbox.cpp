#include "controls/loadingbox.h"

#include "common/languageutilities.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

LoadingBox::LoadingBox(QWidget *parent)
    : QWidget(parent)
{
    m_text = LanguageUtilities::instance()->getTranslation(QStringLiteral("waitDevUpDateUI"),
                                                           QStringLiteral("Getting server versi..."));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 6) % 360;
        update();
    });
}

void LoadingBox::setText(const QString &text)
{
    m_text = text;
    update();
}

void LoadingBox::start()
{
    if (!m_timer.isActive())
        m_timer.start(16);
    if (!isVisible())
        show();
}

void LoadingBox::stop()
{
    m_timer.stop();
    close();
}

QSize LoadingBox::sizeHint() const
{
    return QSize(160, 120);
}

void LoadingBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QWidget *owner = parentWidget()) {
        adjustSize();
        const QPoint centre = owner->geometry().center();
        move(centre.x() - width() / 2, centre.y() - height() / 2);
        return;
    }
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QPoint centre = screen->geometry().center();
        move(centre.x() - width() / 2, centre.y() - height() / 2);
    }
}

void LoadingBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 160));
    painter.drawRoundedRect(QRectF(0, 0, width(), height()), 8, 8);

    const int middleX = (width() - 1) / 2;
    const int middleY = (height() - 1) / 2;
    painter.translate(middleX, middleY - 8);
    painter.rotate(m_angle);
    painter.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawArc(QRect(-20, -20, 40, 40), 0, 90 * 16);

    painter.resetTransform();
    painter.setPen(Qt::white);
    QFont font(QGuiApplication::font().family());
    font.setPointSize(8);
    painter.setFont(font);
    painter.drawText(QRect(0, middleY + 12, width(), 30), Qt::AlignHCenter | Qt::AlignTop, m_text);
}
