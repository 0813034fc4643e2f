#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QString>
#include <QWidget>

// The pop-up of a contact button: a QR-code picture with a caption on a background picture.
class KXWeChatQRCode : public QWidget
{
    Q_OBJECT
public:
    // qrImage is a picture file or resource; any other text is encoded as a QR code.
    KXWeChatQRCode(QWidget *parent, const QString &background, const QString &qrImage, const QString &caption);

    const QLabel &pictureLabel() const { return m_picture; }
    const QLabel &captionLabel() const { return m_caption; }

    // The QR code of a text, black modules on white with a quiet zone of four modules, scaled
    // to at least `size` pixels square; a null image when the text cannot be encoded.
    static QImage encode(const QString &text, int size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel m_picture;
    QLabel m_caption;
    QPixmap m_background;
    QPixmap m_qr;
};

// A small contact button that shows its QR code above itself while the pointer rests on it.
class KXWeChatButton : public QPushButton
{
    Q_OBJECT
public:
    KXWeChatButton(QWidget *parent, const QString &background, const QString &qrImage, const QString &caption);

    void showImage();
    void hideImage();
    KXWeChatQRCode *popup() const { return m_popup; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    KXWeChatQRCode *m_popup = nullptr;
};
