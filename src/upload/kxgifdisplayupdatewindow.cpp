/*
 * Checks a GIF and sends it to the bound device as its boot logo. uploadGif() is the one entry for
 * the button and for other windows; it takes the movie way when usesVideoWay() holds and otherwise
 * demands a picture of exactly frameSize(). Both ways note the file with recordOnSuccess() before
 * the hand-over, so the base class can store it once the device confirms. The hand-over itself
 * runs under a mutex shared by the instances of this window.
 */
#include "upload/kxgifdisplayupdatewindow.h"

#include "common/utilities_paths.h"
#include "devicemodel/uploadmodelgroups.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "upload/mediaconvert.h"
#include "upload/uploadrecords.h"

#include "kxlibrary/dataformatconversion.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxgiftool.h"

#include "common/uiprompts.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QPixmap>
#include <QRecursiveMutex>
#include <QtDebug>

namespace {

QRecursiveMutex gifUploadMutex;

constexpr int kMaxLogoFrames = 30;
// In bytes, 5 * 1024 * 1024; a movie of exactly this size still passes.
constexpr qint64 kMovieLimit = 5242880;

QLabel *locationLabel()
{
    auto *label = new QLabel(DeviceMediaUploadWindow::text("DefaultLocation", "默认位置"));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

} // namespace

KXGifDisplayUpdateWindow::KXGifDisplayUpdateWindow(QWidget *parent)
    : DeviceMediaUploadWindow({"EditGif", "编辑动图", "GifPathPlaceholderText", "请输入需要更新的动图路径", "SelectGif",
                               "选择动图", "GifLocation_", "动图位置：", "UpdateGif", "更新动图"},
                              locationLabel(), parent)
{
}

// Looked up by model and serial number together, so two devices of one model can differ. Without a
// device the answer is false, which rules out the movie way.
bool KXGifDisplayUpdateWindow::firmwareFlag() const
{
    // The device at hand counts, not the last device of its family that connected.
    KXDevice *device = currentDevice();
    if (!device)
        return false;
    return Utilities::Dev_firmware_Ver.deviceFlag(device->getCurrentDeviceUUID(), device->getSerialNumber(),
                                                  Utilities::tonfovFirmwareKey());
}

bool KXGifDisplayUpdateWindow::usesVideoWay() const
{
    KXDevice *device = currentDevice();
    return device && device->isHidDeviceOpen() && UploadModelGroups::isVideoLogoModel(device->getCurrentDeviceUUID())
           && firmwareFlag();
}

// Without a device this returns a default QSize, which is invalid, and uploadGif() refuses on
// that.
QSize KXGifDisplayUpdateWindow::frameSize() const
{
    KXDevice *device = currentDevice();
    return device ? UploadModelGroups::frameLogoSize(device->getCurrentDeviceUUID(), firmwareFlag()) : QSize();
}

// The same model group whose movies uploadVideoWay() caps in size.
bool KXGifDisplayUpdateWindow::interruptsOnClose(const QString &modelKey) const
{
    return UploadModelGroups::isSizeLimitedVideoModel(modelKey);
}

void KXGifDisplayUpdateWindow::selectGif()
{
    const QString path = UiPrompts::getOpenFileName(this, text("SelectGif", "选择动图"), Utilities::getOpenFilePath(),
                                                    QStringLiteral("%1 ( *.gif )").arg(text("Image", "图像")));
    if (path.isEmpty())
        return;
    pathField()->setText(path);
    Utilities::saveOpenFilePath(QFileInfo(path).path());
}

void KXGifDisplayUpdateWindow::startUpload()
{
    uploadGif(pathField()->text());
}

// True means the records were accepted or the movie was scheduled, not that the device has the
// logo; that is known only when its finished signal arrives.
bool KXGifDisplayUpdateWindow::uploadGif(const QString &path)
{
    if (path.isEmpty()) {
        showError("Error", "错误", text("EnterGifPathToolTips", "请输入需要更新的动图路径"));
        return false;
    }
    KXDevice *device = currentDevice();
    const QString notConnected = text("MakeSureDeviceConnedted", "请确保设备已连接！");
    if (!device) {
        showError("Tips", "提示", notConnected);
        return false;
    }
    // Must follow the null check and precede the frame checks: usesVideoWay() has already tested
    // that the device is open, and the movie way needs no fixed picture size.
    if (usesVideoWay())
        return uploadVideoWay(path);
    const QSize required = frameSize();
    if (!device->isHidDeviceOpen() || !required.isValid()) {
        showError("Tips", "提示", notConnected);
        return false;
    }
    // An unreadable file gives a null pixmap of size 0 x 0, so it is turned away here as well.
    if (QPixmap(path).size() != required) {
        showInformation(text("MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！")
                            .arg(required.width())
                            .arg(required.height()));
        return false;
    }
    const GifInfo gif = KXGIFTool::decodeGifInRealTime(path, false);
    int count = int(gif.frames.size());
    // Too many frames is a notice, not a refusal: a GIF of 45 frames shows the text and goes on
    // with count at 30.
    if (count > kMaxLogoFrames) {
        count = kMaxLogoFrames;
        showInformation(
            text("GifFrameNumberToolTips", "动图帧数大于%1帧，可能无法达到预期的显示效果").arg(kMaxLogoFrames));
    }
    const QByteArray pixels = DataFormatConversion::gifToBin(gif.frames, count, QImage::Format_RGB16, false, true, 90.0,
                                                             false, false);
    if (pixels.isEmpty()) {
        showError("Error", "Error", QStringLiteral("No frames extracted from the GIF."));
        return false;
    }
    recordOnSuccess(QStringLiteral("logo"), path);
    QMutexLocker locker(&gifUploadMutex);
    return device->queueRecords({UploadRecords::logoFrames(pixels), device->makeFollowUpRecord()}, 0);
}

// Reached only through uploadGif() after usesVideoWay() returned true, so the device is known to
// be bound and open.
bool KXGifDisplayUpdateWindow::uploadVideoWay(const QString &path)
{
    KXDevice *device = currentDevice();
    int width = 1;
    int height = 1;
    // This pass only proves that the GIF yields frames; the movie below is built from a second
    // read of the file.
    if (MediaConvert::extractFramesFromGif(path, width, height).isEmpty()) {
        qWarning() << "No frames extracted from the GIF.";
        showError("Error", "Error", QStringLiteral("No frames extracted from the GIF."));
        return false;
    }
    const QString model = device->getCurrentDeviceUUID();
    const bool limited = UploadModelGroups::isSizeLimitedVideoModel(model);
    const QByteArray movie = MediaConvert::framesToMemMov(
        MediaConvert::GetImagesFromGIF(path, 240, 320, limited ? 270 : 0));
    if (movie.isEmpty()) {
        showError("Error", "Error", QStringLiteral("movData Size is Err.!"));
        return false;
    }
    // Only the limited group is capped: 5242880 bytes pass and 5242881 are refused, while other
    // models send a movie of any size.
    if (limited && movie.size() > kMovieLimit) {
        showError("Error", "Error", QStringLiteral("movData Size Bigger then 5MB.!"));
        return false;
    }
    recordOnSuccess(QStringLiteral("logo"), path);
    MovieSend send;
    send.movie = movie;
    send.timeouts = ImageStruct::gifLogoTimeouts();
    // With sendNow false the movie is queued together with the follow-up record. The start record
    // goes out now and the movie 1000 + 0 ms later; beforeData stays empty, as no dialog is opened
    // here.
    send.sendNow = false;
    send.afterStart = 1000;
    send.dataDelay = 0;
    startMovie(send, &gifUploadMutex);
    return true;
}

// The base class deals with the end of the transfer before close(), because closing during a
// transfer can interrupt the device's reception.
void KXGifDisplayUpdateWindow::uploadFinished()
{
    DeviceMediaUploadWindow::uploadFinished();
    close();
}
