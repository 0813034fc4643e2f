#pragma once

#include <QImage>
#include <QString>

#include <cstdint>

struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct SwsContext;

// Keeps one video file open and returns the frame at a position: the frame source of the trim
// bar, which fetches a frame when a handle is pressed or released.
class VideoDecoder
{
public:
    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder &) = delete;
    VideoDecoder &operator=(const VideoDecoder &) = delete;

    bool openVideo(const QString &filePath);
    // The first frame decoded after the key frame at or before the index; in count mode the
    // frame counted from where the seek landed (exact when it lands at the start, as with GIFs).
    QImage frameAt(int64_t index, bool countMode);
    void closeVideo();

    bool hasInput() const { return input != nullptr && streamIndex != -1; }
    // The frame count of the open stream (nb_frames, else duration times frame rate).
    int64_t frameCount() const;

private:
    AVFormatContext *input = nullptr;
    AVCodecContext *decoder = nullptr;
    SwsContext *scaler = nullptr;
    AVDictionary *options = nullptr;
    int streamIndex = -1;
};
