/*
 * Checks a still picture against the size the bound device takes, turns it into the bytes that
 * device expects and queues them for one of three slots. startUpload does the work in a fixed
 * order: path, device, picture size, conversion, then queueing under a lock. The model and its
 * firmware flag choose between a JPEG and 16-bit pixels, and each choice has its own size test.
 * Unlike the animated screensaver window, no separate dialog is opened here.
 */
#include "upload/kxscreensaverupdatewindow.h"

#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "devicemodel/uploadmodelgroups.h"
#include "devicemodel/utilities_firmwareflags.h"
#include "upload/uploadrecords.h"

#include "kxlibrary/dataformatconversion.h"
#include "kxlibrary/kxdevice.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMutexLocker>
#include <QRecursiveMutex>
#include <QTransform>

namespace {

// Local to this code and so separate from the lock of the animated screensaver window; it is held
// while the records are built and queued.
QRecursiveMutex stillScreensaverMutex;

QComboBox *makeSelector()
{
    return DeviceMediaUploadWindow::makeSlotSelector({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
}

} // namespace

KXScreensaverUpdateWindow::KXScreensaverUpdateWindow(QWidget *parent)
    : DeviceMediaUploadWindow({"UpdateScreensaver", "更新屏保", "ScreensaverPathPlaceholderText",
                               "请输入需要更新的屏保路径", "SelectScreensaver", "选择屏保", "ScreensaverLocation_",
                               "屏保位置：", "UpdateScreensaver", "更新屏保"},
                              makeSelector(), parent)
{
    selector = findChild<QComboBox *>();
}

void KXScreensaverUpdateWindow::setInputsEnabled(bool enabled)
{
    DeviceMediaUploadWindow::setInputsEnabled(enabled);
    selector->setEnabled(enabled);
}

void KXScreensaverUpdateWindow::showEvent(QShowEvent *event)
{
    DeviceMediaUploadWindow::showEvent(event);
    selector->setCurrentIndex(0);
}

bool KXScreensaverUpdateWindow::firmwareFlag() const
{
    KXDevice *device = currentDevice();
    // The null test comes first, so without a device the answer is false and the lookup never
    // runs.
    return device
           && Utilities::Dev_firmware_Ver.deviceFlag(device->getCurrentDeviceUUID(), device->getSerialNumber(),
                                                     Utilities::tonfovFirmwareKey());
}

QSize KXScreensaverUpdateWindow::requiredSize() const
{
    KXDevice *device = currentDevice();
    // The same groups and sizes as the frame-way boot logo; current firmware keeps 320 x 240.
    return device ? UploadModelGroups::frameLogoSize(device->getCurrentDeviceUUID(), false) : QSize();
}

void KXScreensaverUpdateWindow::selectScreensaver()
{
    const QString path =
        UiPrompts::getOpenFileName(this, text("SelectScreensaver", "选择屏保"), Utilities::getOpenFilePath(),
                                   QStringLiteral("%1 ( *.jpg *.jpeg *.png )").arg(text("Image", "图像")));
    if (path.isEmpty())
        return;
    Utilities::saveOpenFilePath(QFileInfo(path).path());
    pathField()->setText(path);
}

bool KXScreensaverUpdateWindow::startUpload()
{
    const QString path = pathField()->text();
    // Slots count from 1 here: indexes 0 to 2 become 1 to 3, and that number goes into both the
    // recorded name and the record.
    const int slot = selector->currentIndex() + 1;
    if (path.isEmpty()) {
        showError("Error", "错误", text("ScreensaverPathPlaceholderText", "请输入需要更新的屏保路径"));
        return false;
    }
    KXDevice *device = currentDevice();
    const QString notConnected = text("MakeSureDeviceConnedted", "请确保设备已连接！");
    if (!device || !device->isHidDeviceOpen()) {
        showError("Tips", "提示", notConnected);
        return false;
    }
    const QString model = device->getCurrentDeviceUUID();
    QByteArray bytes;
    // Both conditions must hold for the JPEG route; a video-logo model without the firmware flag
    // gets pixels like the other models.
    if (UploadModelGroups::isVideoLogoModel(model) && firmwareFlag()) {
        const QImage turned = QImage(path).transformed(QTransform().rotate(-90), Qt::FastTransformation);
        // A 320 x 240 picture measures 240 x 320 after the quarter turn, so the test uses the
        // turned size while the message names the size to supply. An unreadable file stays null, 0
        // x 0, and fails here too.
        if (turned.size() != QSize(240, 320)) {
            showInformation(text("MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！").arg(320).arg(240));
            return false;
        }
        bytes = DataFormatConversion::QImageToQByteArray(turned, "JPG", 100, false, 0.0, false, false);
    } else {
        const QSize required = requiredSize();
        // This has to come before the comparison below, since an invalid size would otherwise end
        // up in the message as -1*-1.
        if (!required.isValid()) {
            showError("Tips", "提示", notConnected);
            return false;
        }
        if (QImage(path).size() != required) {
            showInformation(text("MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！")
                                .arg(required.width())
                                .arg(required.height()));
            return false;
        }
        // RGB16 packs a pixel into two bytes (5-6-5), so a 320 x 240 picture holds 153600 bytes of
        // pixels.
        bytes = DataFormatConversion::imageToBin(path, QImage::Format_RGB16, true, 90.0, false, false);
    }
    recordOnSuccess(QStringLiteral("screensaver%1").arg(slot), path);
    QMutexLocker locker(&stillScreensaverMutex);
    QList<ImageStruct> records{UploadRecords::stillScreensaver(bytes, slot, ImageStruct::ScreenSaverPixels)};
    // Set after the record is built, so 0 replaces whatever stillScreensaver put there.
    records.first().flag = 0;
    records.append(device->makeFollowUpRecord());
    return device->queueRecords(records, 0);
}
