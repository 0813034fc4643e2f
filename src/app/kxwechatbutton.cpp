/*
 * Shows a QR code with a caption above a button while the pointer is over it. The button creates
 * its pop-up once, hidden, under an ancestor widget; enter and leave events then only move, show
 * and hide it. The picture is settled at construction, either loaded from a file or encoded from
 * text.
 */
#include "app/kxwechatbutton.h"

#include <QEnterEvent>
#include <QFileInfo>
#include <QPainter>
#include <QVBoxLayout>

#include <qrencode.h>

QImage KXWeChatQRCode::encode(const QString &text, int size)
{
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the library pick the smallest symbol that holds the text.
    QRcode *code = QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M);
    if (!code)
        return QImage();
    constexpr int quiet = 4;
    const int modules = code->width + 2 * quiet;
    QImage image(modules, modules, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            // The lowest bit of each module byte tells dark (1) or light (0).
            if (code->data[y * code->width + x] & 1)
                image.setPixel(x + quiet, y + quiet, qRgb(0, 0, 0));
        }
    }
    QRcode_free(code);
    // Rounds up to a whole factor of at least 1, so modules stay equal squares: 21 modules plus
    // the margin make 29, and size 100 gives 128 / 29 = 4, an image of 116 pixels.
    const int scale = qMax(1, (size + modules - 1) / modules);
    return image.scaled(modules * scale, modules * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

KXWeChatQRCode::KXWeChatQRCode(QWidget *parent, const QString &background, const QString &qrImage,
                               const QString &caption)
    : QWidget(parent)
{
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(120, 144);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(&m_picture);
    layout->addWidget(&m_caption);

    m_background.load(background);
    // The file test comes first, so text that names an existing file is loaded, not encoded.
    if (QFileInfo::exists(qrImage))
        m_qr.load(qrImage);
    else if (!qrImage.isEmpty())
        m_qr = QPixmap::fromImage(encode(qrImage, 100));
    if (!m_qr.isNull())
        m_picture.setPixmap(m_qr.scaled(100, 100, Qt::IgnoreAspectRatio, Qt::FastTransformation));

    m_caption.setFixedWidth(100);
    m_caption.setText(caption);
    m_caption.setStyleSheet(QStringLiteral("color: white;"));
    QFont font = m_caption.font();
    font.setPointSize(10);
    m_caption.setFont(font);
    m_caption.setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    setStyleSheet(QStringLiteral("QLabel  {background-color : rgb(61,61,61) ;}  "));
    // An explicit hide keeps the pop-up from appearing along with its parent.
    hide();
}

void KXWeChatQRCode::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(QRect(0, 0, width(), height()), m_background);
}

namespace {

// Three levels up, or as far as the tree goes while the button is still being placed.
QWidget *popupParent(QWidget *parent)
{
    // A child is clipped to its parent, so the pop-up needs an ancestor with room above the
    // button.
    QWidget *widget = parent;
    for (int level = 0; level < 2 && widget && widget->parentWidget(); ++level)
        widget = widget->parentWidget();
    return widget;
}

} // namespace

KXWeChatButton::KXWeChatButton(QWidget *parent, const QString &background, const QString &qrImage,
                               const QString &caption)
    : QPushButton(parent)
    , m_popup(new KXWeChatQRCode(popupParent(parent), background, qrImage, caption))
{
}

void KXWeChatButton::showImage()
{
    QWidget *parent = parentWidget();
    const QRect p = parent ? parent->geometry() : QRect();
    const QRect b = geometry();
    // Aligns the right edges and leaves a gap of 2 pixels: parent at (200, 300), button at (5, 4)
    // and 30 wide give x = 235 - 120 = 115, y = 304 - 144 - 2 = 158.
    m_popup->move(p.x() + b.x() + b.width() - m_popup->width(), p.y() + b.y() - m_popup->height() - 2);
    m_popup->show();
    m_popup->raise();
}

void KXWeChatButton::hideImage()
{
    m_popup->hide();
}

void KXWeChatButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    showImage();
}

void KXWeChatButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hideImage();
}
