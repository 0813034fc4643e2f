#include "common/kxfunctionbutton.h"

#include <QPainter>
#include <QPixmap>

KXFunctionButton::KXFunctionButton(const QString &picturePath, QWidget *parent)
    : QLabel(parent)
    , m_path(picturePath)
{
}

void KXFunctionButton::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Loaded at every paint, so a picture replaced on disk shows at the next repaint. A
        // picture that cannot be loaded paints nothing.
        const QPixmap picture(m_path);
        if (!picture.isNull()) {
            const QPixmap scaled = picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawPixmap(QRect(0, 0, width(), height()), scaled);
        }
    }
    QLabel::paintEvent(event);
}
