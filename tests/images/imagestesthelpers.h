#pragma once

#include "kxtestenv.h"

#include "images/imagecropper.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace ImagesTest {

// A picture whose every pixel tells where it came from: red = x, green = y (both below 256).
inline QImage coordinatePicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, 7));
    return image;
}

inline QImage solidPicture(int width, int height, QColor colour)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The open cropper dialog, if any.
inline ImageCropperDialogPrivate *openCropper()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<ImageCropperDialogPrivate *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

// Answers the next cropper dialog, once it runs, by acting on it and then pressing a button.
// `seen` tells afterwards whether a dialog came.
inline void answerCropper(std::function<QPushButton *(ImageCropperDialogPrivate *)> button, bool *seen = nullptr,
                          std::function<void(ImageCropperDialogPrivate *)> before = {})
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [=] {
        ImageCropperDialogPrivate *dialog = openCropper();
        if (!dialog) {
            if (++*tries > 500)
                poll->deleteLater();
            return;
        }
        poll->stop();
        poll->deleteLater();
        if (seen)
            *seen = true;
        if (before)
            before(dialog);
        button(dialog)->click();
    });
    poll->start();
}

inline QPushButton *confirm(ImageCropperDialogPrivate *dialog)
{
    return dialog->confirmButton;
}
inline QPushButton *original(ImageCropperDialogPrivate *dialog)
{
    return dialog->originalButton;
}
inline QPushButton *cancel(ImageCropperDialogPrivate *dialog)
{
    return dialog->cancelButton;
}

} // namespace ImagesTest
