#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// Small test videos written with FFmpeg's libraries inside the tests, and an independent reader
// for what the code under test writes. Every frame shows four solid quarters (red top-left,
// green top-right, blue bottom-left, white bottom-right) and its own index as eight black or
// white blocks along the top edge, so cuts, turns, seeks and loops can be read back by sampling.
namespace MediaKit {

struct Recipe
{
    QString codec = QStringLiteral("mpeg4"); // mpeg4, mjpeg, ffv1, rawvideo, gif
    int width = 64;
    int height = 48;
    int fps = 24;
    int frames = 10;
    int gop = 12;
    int bFrames = 0;
};

// Writes the video (container from the suffix); false with a warning on failure.
bool writeVideo(const QString &path, const Recipe &recipe);
// A GIF of the given size and frame count at 10 frames a second, written once into the folder
// as "logo_<w>x<h>_<frames>.gif"; its path, or empty when it cannot be written.
QString gifFile(const QString &folder, QSize size, int frames);
// The picture of frame `index` at a size (what writeVideo encodes).
QImage framePicture(int index, QSize size);

// The index a decoded picture shows (-1 when its blocks cannot be read).
int readIndex(const QImage &picture);
// Whether two colours agree within a tolerance per channel.
bool near(QColor a, QColor b, int tolerance = 40);
// The colour of a quarter (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) sampled
// away from the index strip.
QColor quarterColour(const QImage &picture, int quarter);

// What an independent pass over a file finds.
struct Probe
{
    bool ok = false;
    QString codec;
    QSize size;
    int framesDecoded = 0;
    int64_t nbFrames = 0;
    double averageFps = 0;
    int timeBaseNum = 0;
    int timeBaseDen = 0;
    QList<QImage> pictures; // every decoded frame as RGB32
};
Probe probe(const QString &path, bool keepPictures = true);

} // namespace MediaKit
