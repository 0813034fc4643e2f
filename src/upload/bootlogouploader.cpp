/*
 * Sends a boot logo GIF through an upload window it owns, binding the device and following its
 * signals before the upload starts.
 */
#include "upload/bootlogouploader.h"

#include "upload/kxgifdisplayupdatewindow.h"

BootLogoUploader::BootLogoUploader(QObject *parent) : QObject(parent), window(new KXGifDisplayUpdateWindow(nullptr))
{
}

BootLogoUploader::~BootLogoUploader()
{
    delete window;
}

bool BootLogoUploader::uploadGif(KXDevice *device, const QString &path)
{
    window->setCurrentDevice(device);
    window->followUploads();
    return window->uploadGif(path);
}
