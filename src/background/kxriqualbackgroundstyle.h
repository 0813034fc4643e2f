#pragma once

#include "background/placementeditor.h"
#include "background/screenbackgroundgeometry.h"

#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <atomic>
#include <cstdint>
#include <functional>

class CustomProgressBar;
class KXDevice;
class KXDeviceDisplayWidget;
class QCheckBox;
class QComboBox;
class QLabel;
class QPainter;
class QProgressDialog;
class QPushButton;
class RiqualSlider;
struct AVCodecContext;
struct AVDictionary;
struct AVFormatContext;
struct AVFrame;
struct SwsContext;
struct VedioFloatPair;

// The first decodable frame of a file's first video stream as an RGB888 picture of its own
// size (bilinear conversion); null on any failure. The libraries make their thumbnails with it.
QImage ExtractFrames_two(const QString &filePath);

// The screen background editor: the user places a picture, an animated GIF or a video on the
// keys area, the knob area or the whole screen of a screen device and applies it. The window
// also carries the video engine's decoding operations, which the decoder thread and the
// preview share, and the crop-and-re-encode of a video.
class KXRiqualBackGroundStyle : public PlacementEditor
{
    Q_OBJECT
public:
    explicit KXRiqualBackGroundStyle(KXDevice *device);
    ~KXRiqualBackGroundStyle() override;

    // ---- The window (area choice and loading) -----------------------------------------------
    // Chooses the area by its index in the area list (clamped to 0 when out of range) and loads
    // the current file again.
    void setSelectArea(int index);
    // Loads a picture, an animated GIF or a video; an empty path empties the editor.
    void InitImage(const QString &filePath);
    // A frame under a trim-bar handle becomes the source, shown at the current zoom.
    void SetUIImage(const QImage &frame);
    // Shows the picture at its free position on the axes with no snapped edge (the step a drag
    // move takes after snapping) and repaints.
    void updatePosition();

    // The target is the keys area (true: also the whole screen) or the knob area; the
    // recording toolbar sets it directly before showing the editor.
    bool isTop = true;

    bool isVideoFile() const { return isVideo; }
    bool isGifFile() const { return isGif; }
    bool isFullScreenArea() const { return isFullScreen; }
    QString getFilePath() const { return filePath; }
    QString getFileName() const { return fileName; }
    ScreenBackgroundGeometry::Group group() const { return modelGroup; }
    CustomProgressBar *trimBar() const { return progressBar; }
    QComboBox *areaList() const { return areaBox; }
    QPushButton *applyButton() const { return setButton; }
    QSize getDeviceAreaSize() const { return deviceAreaSize; }

    // ---- Video engine (shared by the decoder thread and the preview) -----------------------
    // Opens a file and prepares decoding to RGB24; the stream index is set to -1 by the caller.
    static bool InitVideoDecoder(const QString &filePath, AVFrame *&frame, AVFrame *&rgbFrame, unsigned char *&buffer,
                                 SwsContext *&scaler, AVCodecContext *&decoder, AVFormatContext *&input,
                                 int &streamIndex, AVDictionary *options);
    // The stream's frame count; -1 without an input or a stream.
    static int64_t getTotalFrames(AVFormatContext *input, AVCodecContext *decoder, SwsContext *scaler, int streamIndex);
    // Puts the input on the key frame at or before the frame.
    static void seekToFrame(AVFormatContext *input, AVCodecContext *decoder, SwsContext *scaler, int streamIndex,
                            int64_t frameIndex);
    // One pass over the frames from start to end percent: each is cut to the running decoder
    // thread's placement, scaled and handed to the device view, at least one frame period apart.
    // Returns the number of frames handed over.
    static int ExtractFrames(KXDeviceDisplayWidget *view, KXDevice *device, std::atomic<bool> *stop,
                             AVFormatContext *input, int streamIndex, AVCodecContext *decoder, SwsContext *scaler,
                             AVFrame *frame, AVFrame *rgbFrame, int64_t start, int64_t end, int streamIndex2, int area);
    static void DestroyVideoDecode(AVFrame *&frame, AVFrame *&rgbFrame, unsigned char *&buffer, SwsContext *&scaler,
                                   AVCodecContext *&decoder, AVFormatContext *&input, AVDictionary *&options);
    // The first decodable frame of a file (bicubic conversion), or a null image.
    QImage ExtractFrames_One(const QString &filePath);

    // Cuts a rectangle out of every frame (padding with black outside the picture), scales it,
    // converts to 24 frames a second and writes an MPEG-4 file: 0 done, -1 failed, -2 cancelled
    // (the output is removed). A progress dialog with a Cancel button shows while it works.
    static int crop_video(const char *input, const char *output, int width, int height, int x, int y, int cropWidth,
                          int cropHeight);
    // Tests reach the progress dialog through this hook, called when the dialog is made.
    static void setCropProgressHookForTesting(std::function<void(QProgressDialog *)> hook);

    // ---- Choosing and applying -------------------------------------------------------------
    static QImage convertPngToJpg(QImage &image);
    static QImage createTransparentCanvasWithImage(QImage &image, QPoint pos, QSize size);
    // The application-data path of the temporary re-encoded video.
    static QString temporaryVideoPath();

public slots:
    void onSelectFileClicked();
    void onSelectModeChange(int mode);
    void onSetFileClicked();
    void onSetDefautFile(const QString &deviceUUID, const QString &deviceSerialNumber);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void openFile(const QString &path) override;

private:
    void buildWindow();
    void ReOpen_ClearData();
    void updateAreaFlags(int index);
    void updateApplyEnabled();
    void FullScreenPaint(QPainter &painter);
    void NormalPaint(QPainter &painter);
    void paintCanvas(QPainter &painter);
    // Apply, the parts that follow the geometry.
    void applyToView(KXDeviceDisplayWidget *view, const ScreenBackgroundGeometry::ApplyGeometry &geometry,
                     VedioFloatPair record, const QString &playPath);
    void reduceFullScreenVideo(KXDeviceDisplayWidget *view, bool keysApplied);
    void updatePreviews(KXDeviceDisplayWidget *view, const QImage &visible, const QImage &deviceImage,
                        QPoint devicePos);

    QPointer<KXDevice> device;
    QString modelKey;
    ScreenBackgroundGeometry::Group modelGroup = ScreenBackgroundGeometry::Group::KeysAndKnob;
    QPushButton *gridButton = nullptr;
    CustomProgressBar *progressBar = nullptr;
    QComboBox *areaBox = nullptr;
    QPushButton *setButton = nullptr;
    QSize deviceAreaSize;
    QString fileName;
    QString filePath;
    bool isVideo = false;
    bool isGif = false;
    bool isFullScreen = false;
};
