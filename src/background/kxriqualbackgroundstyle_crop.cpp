// Crop and re-encode: the chosen part of a video, padded with black where it leaves the picture,
// scaled to the device area and written once as a 24 frames-a-second MPEG-4 file, so that the
// decoder thread only has to hand the frames over.
#include "background/kxriqualbackgroundstyle.h"

#include "background/ffmpegutil.h"
#include "background/screenbackgroundgeometry.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "edition/kxcoreconfiguration.h"

#include <QPointer>
#include <QProgressDialog>

#include <cstdio>

namespace {

// The one hook shared by all crops. It is created on first use and starts empty, so callers test
// it before calling it.
std::function<void(QProgressDialog *)> &progressHook()
{
    static std::function<void(QProgressDialog *)> hook;
    return hook;
}

// Everything one crop owns, released on every way out.
struct CropJob
{
    AVFormatContext *input = nullptr;
    AVFormatContext *output = nullptr;
    AVCodecContext *decoder = nullptr;
    AVCodecContext *encoder = nullptr;
    AVFilterGraph *graph = nullptr;
    AVFilterContext *source = nullptr;
    AVFilterContext *sink = nullptr;
    AVStream *stream = nullptr;
    AVPacket *packet = nullptr;
    AVPacket *encoded = nullptr;
    AVFrame *decoded = nullptr;
    AVFrame *filtered = nullptr;
    int streamIndex = -1;

    ~CropJob()
    {
        // The FFmpeg free functions accept null, so a job that stopped half-way through its set-up
        // can be released with the same calls.
        av_frame_free(&decoded);
        av_frame_free(&filtered);
        av_packet_free(&packet);
        av_packet_free(&encoded);
        // Freeing the graph frees the filters in it, which is why source and sink are not released
        // on their own. The stream belongs to the output context in the same way.
        avfilter_graph_free(&graph);
        avcodec_free_context(&decoder);
        avcodec_free_context(&encoder);
        avformat_close_input(&input);
        if (output) {
            if (!(output->oformat->flags & AVFMT_NOFILE))
                avio_closep(&output->pb);
            avformat_free_context(output);
        }
    }
};

// Prints the reason and turns any FFmpeg code into -1, so that it cannot be confused with the -2
// of a cancelled crop.
int fail(int code)
{
    std::fprintf(stderr, "Error: %s\n", FFmpegUtil::errorText(code).toUtf8().constData());
    return -1;
}

} // namespace

void KXRiqualBackGroundStyle::setCropProgressHookForTesting(std::function<void(QProgressDialog *)> hook)
{
    progressHook() = std::move(hook);
}

// Returns 0 when the file is complete, -1 on failure and -2 when the user cancelled. The crop
// rectangle is in picture pixels and may start at negative coordinates or reach past the picture;
// width and height are the size of the output.
int KXRiqualBackGroundStyle::crop_video(const char *inputPath, const char *outputPath, int width, int height, int x,
                                        int y, int cropWidth, int cropHeight)
{
    using ScreenBackgroundGeometry::even;
    // The output sides are tested after even(), because that is the value the encoder is given.
    if (cropWidth < 1 || cropHeight < 1 || even(width) < 2 || even(height) < 2)
        return fail(AVERROR(EINVAL));

    CropJob job;
    int ret = avformat_open_input(&job.input, inputPath, nullptr, nullptr);
    if (ret < 0)
        return fail(ret);
    if ((ret = avformat_find_stream_info(job.input, nullptr)) < 0)
        return fail(ret);
    for (unsigned i = 0; i < job.input->nb_streams; ++i) {
        if (job.input->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            job.streamIndex = int(i);
            break;
        }
    }
    if (job.streamIndex < 0)
        return fail(AVERROR_STREAM_NOT_FOUND);
    AVStream *inStream = job.input->streams[job.streamIndex];
    // The count serves the progress display alone. When it is unknown, 1000 stands in, which also
    // keeps the percentage from dividing by zero.
    int64_t frameCount = FFmpegUtil::frameCount(job.input, job.streamIndex);
    if (frameCount < 1)
        frameCount = 1000;

    // Geometry: pads where the rectangle leaves the picture, the cut in padded coordinates.
    const int W = inStream->codecpar->width;
    const int H = inStream->codecpar->height;
    // For a 1920 wide picture, x = -100 and cropWidth = 800 give leftPad 100 and x0 0: the cut
    // holds 100 black columns and 700 of the picture. With x = 1500 they give rightPad 380: 420
    // columns of picture, then 380 black ones.
    const int leftPad = x < 0 ? -x : 0;
    const int topPad = y < 0 ? -y : 0;
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int rightPad = std::max(0, x0 + cropWidth - W);
    const int bottomPad = std::max(0, y0 + cropHeight - H);
    const bool padding = leftPad > 0 || topPad > 0 || rightPad > 0 || bottomPad > 0;
    const int outW = even(width);
    const int outH = even(height);

    // Decoder.
    const AVCodec *decoderCodec = avcodec_find_decoder(inStream->codecpar->codec_id);
    if (!decoderCodec)
        return fail(AVERROR_DECODER_NOT_FOUND);
    job.decoder = avcodec_alloc_context3(decoderCodec);
    if (!job.decoder)
        return fail(AVERROR(ENOMEM));
    if ((ret = avcodec_parameters_to_context(job.decoder, inStream->codecpar)) < 0
        || (ret = avcodec_open2(job.decoder, decoderCodec, nullptr)) < 0)
        return fail(ret);

    // Encoder and output.
    if ((ret = avformat_alloc_output_context2(&job.output, nullptr, nullptr, outputPath)) < 0 || !job.output)
        return fail(ret < 0 ? ret : AVERROR_MUXER_NOT_FOUND);
    // The container follows from the output path, but the codec is MPEG-4 whatever the input used.
    const AVCodec *encoderCodec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoderCodec)
        return fail(AVERROR_ENCODER_NOT_FOUND);
    job.stream = avformat_new_stream(job.output, nullptr);
    job.encoder = avcodec_alloc_context3(encoderCodec);
    if (!job.stream || !job.encoder)
        return fail(AVERROR(ENOMEM));
    job.encoder->width = outW;
    job.encoder->height = outH;
    // This format stores colour at half the resolution in both directions, hence the even output
    // sides. The filter sink below is held to the same format.
    job.encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    job.encoder->framerate = AVRational{24, 1};
    // One tick is one picture, so a timestamp of 48 means second 2.
    job.encoder->time_base = AVRational{1, 24};
    job.encoder->flags |= AV_CODEC_FLAG_QSCALE;
    job.encoder->qmin = 8;
    job.encoder->qmax = 24;
    job.encoder->qcompress = 0.6f;
    // Containers such as MP4 keep the codec headers once in the file header instead of in the
    // stream. The encoder builds those headers while it opens, so the flag has to be set before
    // that.
    if (job.output->oformat->flags & AVFMT_GLOBALHEADER)
        job.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((ret = avcodec_open2(job.encoder, encoderCodec, nullptr)) < 0)
        return fail(ret);
    // Copied after the encoder is open, so that the stream also receives the headers the encoder
    // has just produced.
    if ((ret = avcodec_parameters_from_context(job.stream->codecpar, job.encoder)) < 0)
        return fail(ret);
    // This is a request: writing the header may replace it with a time base the container prefers,
    // so writePackets rescales each packet.
    job.stream->time_base = job.encoder->time_base;
    // Formats with AVFMT_NOFILE do their own output; for the others the file must be open before
    // the header is written.
    if (!(job.output->oformat->flags & AVFMT_NOFILE)) {
        if ((ret = avio_open(&job.output->pb, outputPath, AVIO_FLAG_WRITE)) < 0)
            return fail(ret);
    }
    if ((ret = avformat_write_header(job.output, nullptr)) < 0)
        return fail(ret);

    job.packet = av_packet_alloc();
    job.encoded = av_packet_alloc();
    job.decoded = av_frame_alloc();
    job.filtered = av_frame_alloc();
    if (!job.packet || !job.encoded || !job.decoded || !job.filtered)
        return fail(AVERROR(ENOMEM));

    // The filter graph is built for the first decoded frame, whose format is what the decoder
    // really gives.
    auto buildGraph = [&](const AVFrame *first) -> int {
        // The graph is stored in the job at once, so a failure further down still releases it. A
        // non-null graph also tells feedDecoded not to build a second one.
        job.graph = avfilter_graph_alloc();
        if (!job.graph)
            return AVERROR(ENOMEM);
        const AVRational tb = inStream->time_base;
        AVRational aspect = inStream->codecpar->sample_aspect_ratio;
        // An unknown aspect ratio arrives as zero and is taken as square pixels, since the source
        // filter needs a real ratio.
        if (aspect.num <= 0 || aspect.den <= 0)
            aspect = AVRational{1, 1};
        const QByteArray sourceArgs = QStringLiteral("video_size=%1x%2:pix_fmt=%3:time_base=%4/%5:pixel_aspect=%6/%7")
                                          .arg(first->width)
                                          .arg(first->height)
                                          .arg(first->format)
                                          .arg(tb.num)
                                          .arg(tb.den)
                                          .arg(aspect.num)
                                          .arg(aspect.den)
                                          .toUtf8();
        int r = avfilter_graph_create_filter(&job.source, avfilter_get_by_name("buffer"), "in", sourceArgs.constData(),
                                             nullptr, job.graph);
        if (r < 0)
            return r;
        r = avfilter_graph_create_filter(&job.sink, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
                                         job.graph);
        if (r < 0)
            return r;
        // The sink accepts one pixel format, so configuring the graph adds a conversion where the
        // input has another, and the encoder gets the format it was opened with.
        const enum AVPixelFormat formats[] = {AV_PIX_FMT_YUV420P, AV_PIX_FMT_NONE};
        r = av_opt_set_int_list(job.sink, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN);
        if (r < 0)
            return r;
        // Filters are collected in the order the pictures pass them and linked pairwise at the
        // end, so the optional pad needs no special case in the linking.
        QList<AVFilterContext *> chain{job.source};
        auto add = [&](const char *filter, const char *name, const QString &args) -> int {
            AVFilterContext *context = nullptr;
            const QByteArray bytes = args.toUtf8();
            const int made = avfilter_graph_create_filter(&context, avfilter_get_by_name(filter), name,
                                                          bytes.constData(), nullptr, job.graph);
            if (made >= 0)
                chain << context;
            return made;
        };
        // Padding comes before the cut because x0 and y0 count from the padded corner. A 1920x1080
        // picture with leftPad 100 gives "2020:1080:100:0:black".
        if (padding
            && (r = add("pad", "pad",
                        QStringLiteral("%1:%2:%3:%4:black")
                            .arg(first->width + leftPad + rightPad)
                            .arg(first->height + topPad + bottomPad)
                            .arg(leftPad)
                            .arg(topPad)))
                   < 0)
            return r;
        if ((r = add("crop", "crop",
                     QStringLiteral("%1:%2:%3:%4").arg(even(cropWidth)).arg(even(cropHeight)).arg(x0).arg(y0)))
            < 0)
            return r;
        if ((r = add("scale", "scale", QStringLiteral("%1:%2").arg(outW).arg(outH))) < 0)
            return r;
        // Repeats or drops pictures to reach 24 a second: a 12 frames-a-second input has each
        // picture doubled, a 30 frames-a-second one loses one in five.
        if ((r = add("fps", "fps", QStringLiteral("24"))) < 0)
            return r;
        chain << job.sink;
        for (int i = 0; i + 1 < chain.size(); ++i) {
            if ((r = avfilter_link(chain.at(i), 0, chain.at(i + 1), 0)) < 0)
                return r;
        }
        // Checks the links and settles the formats; frames can be pushed into the source only
        // after this.
        return avfilter_graph_config(job.graph, nullptr);
    };

    auto writePackets = [&]() -> int {
        while (true) {
            const int r = avcodec_receive_packet(job.encoder, job.encoded);
            // EAGAIN means the encoder wants another picture first, EOF that it is drained.
            // Neither is an error, so the caller carries on.
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return 0;
            if (r < 0)
                return r;
            // Every picture lasts one frame, the last one included.
            if (job.encoded->duration <= 0)
                job.encoded->duration = 1;
            // If the container chose 1/12288, for instance, one encoder tick becomes 512 stream
            // ticks.
            av_packet_rescale_ts(job.encoded, job.encoder->time_base, job.stream->time_base);
            job.encoded->stream_index = job.stream->index;
            // The call takes over the packet's data and leaves the packet blank, so it can be
            // reused without an unref.
            const int written = av_interleaved_write_frame(job.output, job.encoded);
            if (written < 0)
                return written;
        }
    };

    LanguageUtilities *language = LanguageUtilities::instance();
    QProgressDialog dialog(language->getTranslation(QStringLiteral("ProcessingVideo..."),
                                                    QStringLiteral("正在处理视频...")),
                           language->getTranslation(QStringLiteral("Cancel"), QStringLiteral("取消")), 0, 100);
    dialog.setWindowTitle(KXCoreConfiguration::getSoftwareName());
    dialog.setWindowFlags(dialog.windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    dialog.setWindowModality(Qt::ApplicationModal);
    // The frame count can be an estimate, so 100 may be reached before the work ends; the dialog
    // must not close or reset itself then.
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    dialog.setValue(0);
    // Hidden until pullFiltered reaches a percentage other than zero: with 1000 frames that is the
    // tenth picture.
    dialog.hide();
    bool cancelled = false;
    QObject::connect(&dialog, &QProgressDialog::canceled, [&cancelled] { cancelled = true; });
    // The hook gets the dialog before the first picture and again after each counted one, so a
    // test can cancel at a chosen point.
    if (progressHook())
        progressHook()(&dialog);

    int64_t written = 0;
    // Where the input ends: the last picture's start plus its duration, so the frame-rate filter
    // fills the last picture's time too.
    int64_t inputEnd = AV_NOPTS_VALUE;
    // No limit while the input is still being read; the real end is set once the last picture is
    // known.
    int64_t outputEnd = INT64_MAX;
    auto isCancelled = [&] { return cancelled || dialog.wasCanceled(); };
    // Frames leaving the filter: encoded, written, counted. 1 = cancelled, < 0 = failure.
    auto pullFiltered = [&]() -> int {
        while (true) {
            int r = av_buffersink_get_frame(job.sink, job.filtered);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return 0;
            if (r < 0)
                return r;
            // The frame still carries the picture type it had in the input; clearing it lets the
            // encoder choose its own key pictures.
            job.filtered->pict_type = AV_PICTURE_TYPE_NONE;
            job.filtered->pts = av_rescale_q(job.filtered->pts, av_buffersink_get_time_base(job.sink),
                                             job.encoder->time_base);
            if (job.filtered->pts >= outputEnd) {
                // The frame is dropped but the loop goes on, so that the filter is emptied
                // completely.
                av_frame_unref(job.filtered);
                continue;
            }
            r = avcodec_send_frame(job.encoder, job.filtered);
            av_frame_unref(job.filtered);
            if (r < 0 || (r = writePackets()) < 0)
                return r;
            if (isCancelled())
                return 1;
            ++written;
            const int percent = int(double(written) * 100.0 / double(frameCount));
            if (percent != 0)
                dialog.show();
            // For a modal dialog setValue also handles pending events, so a click on Cancel
            // arrives here; that is why isCancelled is asked again below.
            dialog.setValue(percent);
            if (progressHook())
                progressHook()(&dialog);
            if (isCancelled())
                return 1;
        }
    };

    // Passes each picture the decoder has ready through the filter and the encoder. It hands on
    // pullFiltered's results: 1 for cancelled, below zero for failure, 0 when more input is
    // needed.
    auto feedDecoded = [&]() -> int {
        while (true) {
            int r = avcodec_receive_frame(job.decoder, job.decoded);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return 0;
            if (r < 0)
                return r;
            if (!job.graph && (r = buildGraph(job.decoded)) < 0)
                return r;
            if (job.decoded->pts == AV_NOPTS_VALUE)
                job.decoded->pts = job.decoded->best_effort_timestamp;
            if (job.decoded->pts != AV_NOPTS_VALUE) {
                int64_t duration = job.decoded->pkt_duration;
                // A missing duration is taken as one picture at the guessed rate: at 25 frames a
                // second and a time base of 1/12800 that is 512 ticks.
                const AVRational rate = av_guess_frame_rate(job.input, inStream, nullptr);
                if (duration <= 0 && rate.num > 0)
                    duration = av_rescale_q(1, av_inv_q(rate), inStream->time_base);
                inputEnd = job.decoded->pts + std::max<int64_t>(duration, 0);
            }
            // With KEEP_REF the filter takes its own reference, so the decoded frame is still ours
            // to release on the next line.
            r = av_buffersrc_add_frame_flags(job.source, job.decoded, AV_BUFFERSRC_FLAG_KEEP_REF);
            av_frame_unref(job.decoded);
            if (r < 0)
                return r;
            if ((r = pullFiltered()) != 0)
                return r;
        }
    };

    auto cancelNow = [&]() {
        // No trailer: the half-written file goes.
        if (job.output && !(job.output->oformat->flags & AVFMT_NOFILE))
            avio_closep(&job.output->pb);
        // The file is closed first because Windows does not normally delete an open one. Closing
        // also clears the pointer, so the destructor does not close it again.
        Utilities::deleteFile(QString::fromUtf8(outputPath));
        return -2;
    };

    while (true) {
        ret = av_read_frame(job.input, job.packet);
        // A read error at the end of the data counts as the end, so the pictures read up to there
        // are still finished into a file.
        if (ret == AVERROR_EOF || ret == AVERROR(EIO) || (ret < 0 && job.input->pb && avio_feof(job.input->pb)))
            break;
        if (ret < 0)
            return fail(ret);
        // The output has a single video stream, so sound and other streams are dropped here.
        if (job.packet->stream_index != job.streamIndex) {
            av_packet_unref(job.packet);
            continue;
        }
        ret = avcodec_send_packet(job.decoder, job.packet);
        av_packet_unref(job.packet);
        // A damaged packet is skipped and decoding goes on with the next one. The decoder is
        // emptied after each packet, so it has room for this one.
        if (ret < 0 && ret != AVERROR_INVALIDDATA)
            return fail(ret);
        ret = feedDecoded();
        if (ret == 1)
            return cancelNow();
        if (ret < 0)
            return fail(ret);
    }

    // The end of the input: what the decoder and the filters still hold belongs to the video.
    avcodec_send_packet(job.decoder, nullptr);
    ret = feedDecoded();
    if (ret == 1)
        return cancelNow();
    if (ret < 0)
        return fail(ret);
    // No graph means that not a single picture was decoded, so there is nothing to close or write.
    if (!job.graph)
        return fail(AVERROR_INVALIDDATA);
    // The frame-rate filter may place a picture exactly where the input ends; it shows nothing
    // of the input and is left out.
    if (inputEnd != AV_NOPTS_VALUE)
        outputEnd = av_rescale_q_rnd(inputEnd, inStream->time_base, job.encoder->time_base, AV_ROUND_UP);
    // Closing the source with the end time lets the frame-rate filter fill the last picture's
    // time. An input ending at tick 12800 of a 1/12800 time base gives an outputEnd of 24, so
    // pictures 0 to 23 stay.
    if ((ret = av_buffersrc_close(job.source, inputEnd, AV_BUFFERSRC_FLAG_PUSH)) < 0)
        return fail(ret);
    ret = pullFiltered();
    if (ret == 1)
        return cancelNow();
    if (ret < 0)
        return fail(ret);
    // The filter is empty by now, so the encoder can be told that no picture follows. Its
    // remaining packets must be written before the trailer, which completes the file.
    avcodec_send_frame(job.encoder, nullptr);
    if ((ret = writePackets()) < 0)
        return fail(ret);
    if ((ret = av_write_trailer(job.output)) < 0)
        return fail(ret);
    std::printf("裁切完成: %s -> %s (尺寸: %dx%d, 起始坐标: %d,%d)\n", inputPath, outputPath, even(cropWidth),
                even(cropHeight), x0, y0);
    std::fflush(stdout);
    return 0;
}
