#pragma once

// FFmpeg's C headers and the few helpers every video operation of this folder shares.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QByteArray>
#include <QImage>
#include <QString>

namespace FFmpegUtil {

// FFmpeg's text for an error code (av_err2str is C-only).
QString errorText(int code);

// The frame count of a stream: nb_frames when known, else its duration times the guessed frame
// rate; the container's duration stands in for a stream that has none (Matroska keeps it
// there). Not positive when neither is known.
int64_t frameCount(AVFormatContext *format, int streamIndex);

// Puts the input on the key frame at or before a frame index and empties the decoder.
void seekToFrame(AVFormatContext *format, AVCodecContext *decoder, int streamIndex, int64_t frameIndex);

// A decoded frame as an RGB888 picture of its own size that owns its pixels; the scaler is
// kept (and replaced when the frame's size or format changes). Null on failure.
QImage toRgbImage(const AVFrame *frame, SwsContext **scaler, int flags);

// Frees whichever of a decoding pipeline's scaler, decoder, input and options are set and
// leaves them null.
void release(SwsContext *&scaler, AVCodecContext *&decoder, AVFormatContext *&input, AVDictionary *&options);

// Opens a file's first video stream with its decoder. False (everything released) on failure.
struct VideoInput
{
    AVFormatContext *format = nullptr;
    AVCodecContext *decoder = nullptr;
    int streamIndex = -1;
    QString error; // why open failed, for the log

    bool open(const QString &path, int threads = 1);
    void close();
    ~VideoInput() { close(); }
};

} // namespace FFmpegUtil
