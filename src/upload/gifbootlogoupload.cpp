/*
 * Hands a boot-logo GIF to an upload window that stays off screen, bound to the device and
 * following its signals first.
 */
#include "upload/gifbootlogoupload.h"

#include "upload/kxgifdisplayupdatewindow.h"

GifBootLogoUpload::GifBootLogoUpload(QObject *parent)
    : QObject(parent)
    , window(new KXGifDisplayUpdateWindow(nullptr))
{
}

GifBootLogoUpload::~GifBootLogoUpload()
{
    delete window;
}

bool GifBootLogoUpload::uploadGif(KXDevice *device, const QString &path, QString *reason)
{
    window->setCurrentDevice(device);
    window->followUploads();
    window->setRefusalSink(reason);
    const bool started = window->uploadGif(path);
    // Cleared because the caller's string may not outlive this call.
    window->setRefusalSink(nullptr);
    return started;
}
