#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Placement of a background video on a device screen: where the frame is drawn, how the source
// frame is cropped and scaled, and which part of the video plays (in percent of its duration).
struct VedioFloatPair
{
    int devpos_x = 0;
    int devpos_y = 0;
    int clipping_x = 0;
    int clipping_y = 0;
    int clipping_w = 0;
    int clipping_h = 0;
    int scale_w = 0;
    int scale_h = 0;
    int leftValue = 0;
    int rightValue = 0;
    // -1, or the part of the screen (0 upper, 1 lower) a playing full-screen video was narrowed
    // into by the background editor. Not stored.
    int region = -1;
};

// Where a background picture is drawn on the device screen, in device pixels.
struct VedioFloatPair_IMAGE
{
    int x = 0;
    int y = 0;
};

// Per-device light colours and background records in the settings file. Both are filed under
// the device's name (model key and serial number); the background files live in the images
// folder, and only files inside that folder are ever deleted.
namespace Utilities {

// Colour text of a light zone; "#000000" when none is stored.
void setLightColor(QString model, QString serialNumber, QString color, int index);
QString getLightColor(QString model, QString serialNumber, int index);

// Copies a full-screen background video into the images folder as
// <name>"_VEDIO_FULL_DEV."<suffix>, replacing the device's previous one, and stores the
// placement. Returns the stored copy's path; empty when no file was taken (empty source or
// name, or a failed copy). The placement is stored in every case.
QString SaveVedioJson_FullScreen(const QString &model, const QString &serialNumber, VedioFloatPair pair,
                                 QString sourcePath, QString name);
// The same for the upper (`top`) or the lower area of the screen.
QString SaveVedioJson(const QString &model, const QString &serialNumber, VedioFloatPair pair, QString sourcePath,
                      QString name, bool top);

// Stores the background pictures of the upper and the lower area: each area whose picture for
// the application is not null gets <name>"_UI_TOP.jpg"/"_DEV_TOP.jpg" (or BOTTOM), the device
// file written from `devImage`, and the position. `devImage2` and the two flags are not used.
void SaveVedioJson_Image(const QString &model, const QString &serialNumber, VedioFloatPair_IMAGE pos, QPixmap topImage,
                         QPixmap bottomImage, QImage devImage, QImage devImage2, QString name, bool flag1, bool flag2);

// Deletes the device's background files and their path entries; the numbers stay.
void clearAllBackGround(const QString &model, const QString &serialNumber);
// Removes a file a background record names: only a file (never a folder) whose real location
// lies inside the images folder; anything else is left alone and logged. True when removed.
bool removeBackgroundRecordFile(const QString &path);

} // namespace Utilities
