#pragma once

#include "kxlibrary/imagestruct.h"

#include <QByteArray>

// The records the upload windows hand to the device library, built in one place.
namespace UploadRecords {

// A still screensaver: kind 2 (3 for the raw-pixel slots), flag set, key location = slot.
ImageStruct stillScreensaver(const QByteArray &bytes, int slot, int kind = ImageStruct::ScreenSaverStill);
// The 4-byte command that announces a movie: 4D 5F 56 AA (kind 15, flag set).
ImageStruct movieStart();
// The whole movie (kind 18, flag set) with the transfer parameters of its caller.
ImageStruct movieData(const QByteArray &movie, const ImageStruct::Timeouts &timeouts);
// A GIF logo converted to device pixels as one block of frames (kind 4, key location 1).
ImageStruct logoFrames(const QByteArray &pixels);
// The 1024-byte command "CRT", 0, 0, "INTVID", zero-padded, that stops a movie transfer.
QByteArray interruptPacket();
ImageStruct interrupt();

} // namespace UploadRecords
