/*
 * Draws a picture scaled about the centre of the widget and cut by a rounded clip. Hovering runs
 * an animation on the scaleFactor property; each step passes through setScaleFactor, which asks
 * for a repaint, and paintEvent reads the current factor. Both constructors call setUp first, so
 * the animation exists before anything uses it.
 */
#include "navigation/imagelabel.h"

#include "common/utilities_files.h"

#include <QDebug>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QUrl>
#include <cmath>

ImageLabel::ImageLabel(const QString &path, const QString &link, unsigned int radius, QWidget *parent)
    : QLabel(parent)
    , m_link(link)
    , m_radius(radius)
{
    setUp();
    if (!path.isEmpty())
        setImage(path);
}

ImageLabel::ImageLabel(const QPixmap &pixmap, const QString &link, unsigned int radius, QWidget *parent)
    : QLabel(parent)
    , m_link(link)
    , m_radius(radius)
{
    setUp();
    setImage(pixmap);
}

void ImageLabel::setUp()
{
    setStyleSheet(QStringLiteral("border-radius: %1px;").arg(m_radius));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAlignment(Qt::AlignCenter);
    setScaledContents(false);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover, true);
    // The property is looked up by its name as text, so a renamed Q_PROPERTY must be renamed here
    // as well.
    m_animation = new QPropertyAnimation(this, "scaleFactor", this);
    m_animation->setDuration(m_duration);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
}

void ImageLabel::setImage(const QString &path)
{
    if (path.isEmpty())
        return;
    m_pixmap = QPixmap(path);
    update();
}

void ImageLabel::setImage(const QPixmap &pixmap)
{
    m_pixmap = pixmap;
    update();
}

ImageLabel *ImageLabel::clone(QWidget *parent) const
{
    // The empty path makes the constructor skip loading; the picture is then taken from memory.
    // Signal connections of the source are not carried over.
    auto *copy = new ImageLabel(QString(), m_link, m_radius, parent);
    if (!m_pixmap.isNull())
        copy->setImage(m_pixmap);
    copy->setScaleFactor(m_scaleFactor);
    copy->setStyleSheet(styleSheet());
    copy->setAlignment(alignment());
    copy->setSizePolicy(sizePolicy());
    copy->setCursor(cursor());
    copy->setAttribute(Qt::WA_Hover, testAttribute(Qt::WA_Hover));
    copy->m_animation->setDuration(m_animation->duration());
    copy->m_animation->setEasingCurve(m_animation->easingCurve());
    return copy;
}

void ImageLabel::setScaleFactor(double value)
{
    m_scaleFactor = value;
    emit scaleFactorChanged();
    update();
}

bool ImageLabel::isOpenableLink(const QString &link)
{
    const QString trimmed = link.trimmed();
    if (trimmed.isEmpty())
        return false;
    const QString scheme = QUrl(trimmed, QUrl::TolerantMode).scheme().toLower();
    // Without a scheme the address is opened as https.
    return scheme.isEmpty() || scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

void ImageLabel::zoomTo(double end)
{
    // Starting from the current factor avoids a jump: if the mouse leaves while the tile is at
    // 1.1, it shrinks from 1.1 to 1.0.
    m_animation->stop();
    m_animation->setStartValue(m_scaleFactor);
    m_animation->setEndValue(end);
    m_animation->start();
}

bool ImageLabel::event(QEvent *event)
{
    if (event->type() == QEvent::Enter)
        zoomTo(m_hoverScale);
    else if (event->type() == QEvent::Leave)
        zoomTo(1.0);
    return QLabel::event(event);
}

void ImageLabel::mouseReleaseEvent(QMouseEvent *event)
{
    // The release reaches the widget that took the press even when the mouse has moved off it, so
    // the position test lets a user cancel by dragging away.
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && at.x() >= 0 && at.y() >= 0 && at.x() <= width() && at.y() <= height()) {
        // The address comes from the content service: only web addresses go to the browser.
        if (isOpenableLink(m_link))
            Utilities::openWebUrl(m_link);
        else if (!m_link.trimmed().isEmpty())
            qWarning() << "ImageLabel: refused a link that is no web address";
        // Emitted for every accepted click, also when the link is empty or was refused.
        emit clicked(true);
    }
    QLabel::mouseReleaseEvent(event);
}

void ImageLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, w, h), m_radius, m_radius, Qt::AbsoluteSize);
    painter.setClipPath(clip);
    if (m_pixmap.isNull()) {
        // QLabel opens its own painter on this widget, and only one may be active at a time.
        painter.end();
        QLabel::paintEvent(event);
        return;
    }
    const int targetWidth = int(std::round(w * m_scaleFactor));
    const int targetHeight = int(std::round(h * m_scaleFactor));
    // A 320 x 180 tile at factor 1.2 gives a 384 x 216 target placed at (-32, -18); the clip
    // removes the overhang.
    const QRectF target((w - targetWidth) * 0.5, (h - targetHeight) * 0.5, targetWidth, targetHeight);
    painter.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
}

void ImageLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // This resizes the widget again from within the handler, but it settles because the height
    // depends on the width alone: 320 gives 180.
    setFixedHeight(width() * 9 / 16);
}
