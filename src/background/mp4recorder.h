#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

struct AVCodecContext;
struct AVFormatContext;
struct AVPacket;
struct AVStream;
struct SwsContext;

// Writes screen pictures as Motion JPEG into a clip file (container from the file name), each
// picture one frame of the given rate.
class MP4Recorder
{
public:
    MP4Recorder() = default;
    ~MP4Recorder();
    MP4Recorder(const MP4Recorder &) = delete;
    MP4Recorder &operator=(const MP4Recorder &) = delete;

    bool initialize(const QString &path, int width, int height, int frameRate);
    // One picture: Format_RGB32 of exactly the recording size, else refused.
    bool addFrame(const QImage &image);
    // Drains the encoder, writes the trailer and releases everything; again does nothing.
    void finalize();

    int64_t framesAdded() const { return frameCounter; }

private:
    void release();
    void writePacket(AVPacket *packet);

    AVFormatContext *output = nullptr;
    AVCodecContext *encoder = nullptr;
    SwsContext *scaler = nullptr;
    AVStream *stream = nullptr;
    int64_t frameCounter = 0;
    int width = 0;
    int height = 0;
    bool headerWritten = false;
};
