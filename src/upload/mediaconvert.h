#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

struct AVFrame;

// One picture of an animation and how long it stays on screen, in milliseconds.
struct GifFrame
{
    QImage image;
    int delay = 0;
};

// The conversions that turn GIFs, pictures and videos into what a device plays from its own
// memory: Motion JPEG in a MOV container, or an intermediate MP4. They run on the caller's
// thread, keep no state, and report failures by their result and the log.
namespace MediaConvert {

// The frames of a GIF as JPEG pictures, each turned a quarter turn counter-clockwise; width
// and height receive the largest turned size (never below 1). Empty (sizes untouched) when the
// file cannot be read.
QList<QByteArray> extractFramesFromGif(const QString &path, int &width, int &height);

// The frames of a GIF with their delays, each turned clockwise by `angle` degrees (when above
// 0) and then scaled to exactly width x height. Empty when the file is not an animation Qt reads.
QList<GifFrame> GetImagesFromGIF(const QString &path, int width, int height, int angle);

// A frame's duration on the device: delays below 11 ms count as 10 ms.
int countedDuration(int delay);

// A complete MJPEG MOV (time base 1/1000, presentation times the sum of the counted durations)
// made in memory; empty on any failure or for an empty list. Frames of another size than the
// first are scaled to it.
QByteArray framesToMemMov(const QList<GifFrame> &frames);
// The same MOV written to a file (replaced); false on any failure.
bool framesToMov(const QList<GifFrame> &frames, const QString &outputPath);
// A GIF as that MOV, at the GIF's own size and with its frames' delays; false (and no file) when
// the GIF cannot be read or the MOV not written.
bool createVideoFromGif(const QString &gifPath, const QString &videoPath);

// Pictures as an MJPEG MOV at a frame rate (picture i at time i / fps); false for an empty list
// or any failure.
bool imagesToMov(const QList<QImage> &images, const QString &outputPath, int fps);

// JPEG pictures encoded with the encoder of a codec id into a file whose container follows the
// path. A picture that does not decode is skipped but keeps its time slot. Pictures of another
// size are scaled. False when the setup or any write fails.
bool imagesToMp4_MAC(const QList<QByteArray> &jpegs, const QString &outputPath, int width, int height, int fps,
                     int bitRate, int codecId);
// imagesToMp4_MAC with MPEG-4 part 2.
bool createMp4FromImage(const QList<QByteArray> &jpegs, const QString &outputPath, int width, int height, int fps,
                        int bitRate);

// Re-encodes the first video stream of a file as MJPEG at width x height and 30 frames a second
// into a MOV, optionally turned by half a turn. Times follow the input's, every frame decoded is
// written, and no audio track is made. False when nothing usable was written.
bool convertMP4toMOV(const QString &inputPath, const QString &outputPath, int width, int height, bool rotate = false);

// Turns a planar 4:2:0 frame by half a turn in place: luma (x, y) goes to (w-1-x, h-1-y) and
// each chroma plane likewise on its own (rounded-up) size, middle rows included.
void rotate180YUV420P(AVFrame *frame);

// The picture as JPEG at the encoder's default quality.
QByteArray imageToByteArray(const QImage &image);
// The picture turned by `angle` degrees (fast transformation); null for a null picture.
QImage rotateAndSaveImage(const QImage &image, float angle);

} // namespace MediaConvert
