#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class KXDevice;
class KXGifDisplayUpdateWindow;

// The GIF boot-logo upload for windows other than the device view's own (the settings dialog's
// boot-logo change): the same checks, conversions and records as the "Edit GIF" window, with no
// window of its own on screen. Refusals show their message box; the transfer's progress and end
// come through the device's upload signals (KXUploadDialog follows them).
class GifBootLogoUpload : public QObject
{
    Q_OBJECT
public:
    explicit GifBootLogoUpload(QObject *parent = nullptr);
    ~GifBootLogoUpload() override;

    // Uploads the GIF at `path` to `device` as its boot logo: device pixels for the frame models,
    // an MJPEG movie for the video-logo models on current firmware (the movie follows its start
    // command about a second later, so the uploader must live that long). False, with nothing
    // sent, when the path is empty, the device is missing or closed, its model takes no GIF logo
    // or the GIF's size does not suit it. Once the device confirms the upload, the file is what
    // DeviceMediaUploadWindow::uploadedMedia(model, serial, "logo") gives. With `reason` given,
    // a refusal's text lands there instead of in a message box.
    bool uploadGif(KXDevice *device, const QString &path, QString *reason = nullptr);

private:
    KXGifDisplayUpdateWindow *window = nullptr;
};
