#include "navigation/collapsebutton.h"

#include <QPainter>
#include <QPropertyAnimation>

CollapseButton::CollapseButton(QWidget *parent)
    : QPushButton(parent)
{
    setFixedSize(m_size, m_size);
    setStyleSheet(QStringLiteral("QPushButton {border: none; background-color: transparent;} "
                                 "QPushButton:hover { background-color: rgba(255, 255, 255, 30);}"));
    m_icon = QIcon(m_iconPath);
    m_animation = new QPropertyAnimation(this, "rotation", this);
    m_animation->setDuration(m_duration);
    m_animation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(this, &QPushButton::clicked, this, &CollapseButton::turn);
}

void CollapseButton::turn()
{
    m_turned = !m_turned;
    m_animation->stop();
    m_animation->setStartValue(m_rotation);
    m_animation->setEndValue(m_turned ? 180.0 : 0.0);
    m_animation->start();
}

void CollapseButton::setRotation(double angle)
{
    if (qFuzzyCompare(angle, m_rotation))
        return;
    m_rotation = angle;
    emit rotationChanged();
    update();
}

void CollapseButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int w = width();
    const int h = height();
    painter.translate(w / 2, h / 2);
    painter.rotate(m_rotation);
    painter.translate(-w / 2, -h / 2);
    if (underMouse()) {
        painter.setBrush(QColor(255, 255, 255, 30));
        painter.drawRoundedRect(QRect(0, 0, w, h), 4, 4);
    }
    if (!m_icon.isNull()) {
        const int d = m_size / 2;
        m_icon.paint(&painter, QRect((w - d) / 2, (h - d) / 2, d, d), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
}
