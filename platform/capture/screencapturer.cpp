#include "capture/screencapturer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QTimer>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Reads a region of the root window into an RGB32 picture.
QImage grabX11(Display *display, const QRect &region)
{
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, root, &attributes))
        return QImage();
    const QRect screen(0, 0, attributes.width, attributes.height);
    const QRect inside = region.intersected(screen);
    QImage picture(region.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    if (inside.isEmpty())
        return picture;
    XImage *image = XGetImage(display, root, inside.x(), inside.y(), unsigned(inside.width()),
                              unsigned(inside.height()), AllPlanes, ZPixmap);
    if (!image)
        return QImage();
    const int dx = inside.x() - region.x();
    const int dy = inside.y() - region.y();
    const bool direct = image->bits_per_pixel == 32 && image->red_mask == 0xff0000 && image->green_mask == 0xff00
                        && image->blue_mask == 0xff;
    for (int y = 0; y < inside.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y + dy)) + dx;
        if (direct) {
            const auto *source = reinterpret_cast<const quint32 *>(image->data + y * image->bytes_per_line);
            for (int x = 0; x < inside.width(); ++x)
                line[x] = 0xff000000u | source[x];
        } else {
            for (int x = 0; x < inside.width(); ++x) {
                const unsigned long pixel = XGetPixel(image, x, y);
                auto channel = [pixel](unsigned long mask) {
                    if (!mask)
                        return 0;
                    int shift = 0;
                    while (!((mask >> shift) & 1))
                        ++shift;
                    const unsigned long max = mask >> shift;
                    return int(((pixel & mask) >> shift) * 255 / max);
                };
                line[x] = qRgb(channel(image->red_mask), channel(image->green_mask), channel(image->blue_mask));
            }
        }
    }
    XDestroyImage(image);
    return picture;
}

} // namespace

ScreenCapturer::ScreenCapturer(QObject *parent)
    : QObject(parent)
{
}

ScreenCapturer::~ScreenCapturer()
{
    if (m_display)
        XCloseDisplay(static_cast<Display *>(m_display));
}

QImage ScreenCapturer::grabRegion(const QRect &region)
{
    if (region.width() <= 0 || region.height() <= 0)
        return QImage();
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (!m_triedDisplay) {
            m_triedDisplay = true;
            m_display = XOpenDisplay(nullptr);
        }
        if (m_display)
            return grabX11(static_cast<Display *>(m_display), region);
    }
    // Elsewhere the screen is read through Qt, which wants the thread that owns the windows.
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen || QThread::currentThread() != qApp->thread())
        return QImage();
    QImage picture = screen->grabWindow(0, region.x(), region.y(), region.width(), region.height()).toImage();
    if (picture.isNull())
        return picture;
    if (picture.size() != region.size())
        picture = picture.scaled(region.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture.convertToFormat(QImage::Format_RGB32);
}

void ScreenCapturer::captureScreen()
{
    QByteArray bytes;
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QImage picture = grabRegion(screen->geometry());
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
    }
    QTimer::singleShot(0, this, [this, bytes] { emit sigCaptureComplete(bytes); });
}
