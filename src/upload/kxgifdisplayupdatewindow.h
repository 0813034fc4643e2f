#pragma once

#include "upload/devicemediauploadwindow.h"

class QLabel;

// The window in which the user picks a GIF and uploads it as the device's boot logo: as device
// pixels in one record (the frame way) or, for the video-logo models with current firmware, as
// an MJPEG movie announced by a start record (the video way). The device library's signals then
// drive the progress bar; a finished upload closes the window.
//
// Other windows that change the boot logo use uploadGif() with a device of their own.
class KXGifDisplayUpdateWindow : public DeviceMediaUploadWindow
{
    Q_OBJECT
public:
    explicit KXGifDisplayUpdateWindow(QWidget *parent = nullptr);

    // Checks and uploads a GIF file to the bound device as its boot logo. False, with the
    // reason shown in a box and nothing sent, when the path is empty, no usable device is bound,
    // the model takes no GIF logo or the GIF does not suit it.
    bool uploadGif(const QString &path);

    // What the window decides for the bound device: the video way, the frame size (invalid when
    // the model takes no frame logo). The device's own model key and firmware count.
    bool usesVideoWay() const;
    QSize frameSize() const;

public slots:
    void selectGif();
    void startUpload();
    void uploadFinished() override;

protected:
    void selectFile() override { selectGif(); }
    void startFromButton() override { startUpload(); }
    bool interruptsOnClose(const QString &modelKey) const override;

private:
    bool uploadVideoWay(const QString &path);
    bool firmwareFlag() const;
};
