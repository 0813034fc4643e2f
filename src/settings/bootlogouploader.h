#pragma once

#include <QString>

class KXDevice;

// Sends a boot logo (a still picture or a GIF) to a device. The settings dialog chooses the file
// and the device; the upload subsystem converts and queues it and shows the progress. The main
// window installs the implementation.
class BootLogoUploader
{
public:
    virtual ~BootLogoUploader() = default;

    // Starts the upload; false with a reason the user is shown when it cannot start.
    virtual bool uploadBootLogo(KXDevice *device, const QString &model, const QString &serial,
                                const QString &filePath, QString *reason) = 0;
};
