/*
 * Sends a screensaver file, still or animated, to a slot of the bound device. ClickStartUpload
 * ends in startUpload, which is also open to callers with a path of their own and checks path,
 * device and file in that order before anything goes out. A still becomes one JPEG record and is
 * queued at once, while a GIF or MP4 is first made into MOV bytes and handed to startMovie. The
 * window's dialog must be given the device before it is shown, because it connects to the device's
 * signals when it appears. A small label with a right-click menu completes the code.
 */
#include "upload/kxkepov373screensaverupdatewindow.h"

#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "common/utilities_safewrite.h"
#include "devicemodel/uploadmodelgroups.h"
#include "upload/kxuploaddialog.h"
#include "upload/mediaconvert.h"
#include "upload/uploadrecords.h"

#include "kxlibrary/dataformatconversion.h"
#include "kxlibrary/kxdevice.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPixmap>
#include <QRecursiveMutex>
#include <QtDebug>

namespace {

// Shared by all windows of this class: stills lock it in startUpload, movies pass it on to
// startMovie. It is recursive, so the thread that holds it may lock it again.
QRecursiveMutex screensaverUploadMutex;

const QSize kStillSize(320, 480);

QComboBox *makeSelector()
{
    return DeviceMediaUploadWindow::makeSlotSelector({QStringLiteral("1 gif"), QStringLiteral("2 jpg jpeg png"),
                                                      QStringLiteral("3 jpg jpeg png"),
                                                      QStringLiteral("4 jpg jpeg png")});
}

} // namespace

KXKepov373ScreensaverUpdateWindow::KXKepov373ScreensaverUpdateWindow(QWidget *parent)
    : DeviceMediaUploadWindow({"UpdateScreensaver", "更新屏保", "ScreensaverPathPlaceholderText",
                               "请输入需要更新的屏保路径", "SelectScreensaver", "选择屏保", "ScreensaverLocation_",
                               "屏保位置：", "UpdateScreensaver", "更新屏保"},
                              makeSelector(), parent)
{
    // The box from makeSelector went straight to the base constructor, so it is looked up here;
    // this relies on the base having made it a child of the window.
    selector = findChild<QComboBox *>();
    dialog = new KXUploadDialog(nullptr);
}

KXKepov373ScreensaverUpdateWindow::~KXKepov373ScreensaverUpdateWindow()
{
    // The dialog has no parent, so the window deletes it. With the flag set, its closeEvent leaves
    // the device alone.
    dialog->setSoftwareRelease(true);
    delete dialog;
}

QByteArray KXKepov373ScreensaverUpdateWindow::stillBytes(const QImage &image)
{
    return DataFormatConversion::QImageToQByteArray(image, "JPG", 100, false, 0.0, true, true);
}

QList<GifFrame> KXKepov373ScreensaverUpdateWindow::screensaverFramesFromGif(const QString &path)
{
    // Frames are stretched to the still size whatever their shape, so a 100 x 100 GIF is accepted,
    // whereas a still must already measure 320 x 480.
    return MediaConvert::GetImagesFromGIF(path, kStillSize.width(), kStillSize.height(), 180);
}

bool KXKepov373ScreensaverUpdateWindow::interruptsOnClose(const QString &modelKey) const
{
    return UploadModelGroups::isKepov373Family(modelKey);
}

void KXKepov373ScreensaverUpdateWindow::setInputsEnabled(bool enabled)
{
    DeviceMediaUploadWindow::setInputsEnabled(enabled);
    selector->setEnabled(enabled);
}

void KXKepov373ScreensaverUpdateWindow::showEvent(QShowEvent *event)
{
    DeviceMediaUploadWindow::showEvent(event);
    selector->setCurrentIndex(0);
}

void KXKepov373ScreensaverUpdateWindow::selectScreensaver()
{
    // The file dialog offers GIFs for index 0 and pictures for the others; startUpload itself goes
    // by the suffix.
    const QString filter = selector->currentIndex() == 0 ? QStringLiteral("%1 ( *.gif )")
                                                         : QStringLiteral("%1 ( *.jpg *.jpeg *.png )");
    const QString path = UiPrompts::getOpenFileName(this, text("SelectScreensaver", "选择屏保"),
                                                    Utilities::getOpenFilePath(), filter.arg(text("Image", "图像")));
    if (path.isEmpty())
        return;
    Utilities::saveOpenFilePath(QFileInfo(path).path());
    pathField()->setText(path);
}

void KXKepov373ScreensaverUpdateWindow::ClickStartUpload()
{
    startUpload(pathField()->text(), selector->currentIndex());
}

bool KXKepov373ScreensaverUpdateWindow::startUpload(const QString &path, int slot)
{
    if (path.isEmpty()) {
        showError("Error", "错误", text("ScreensaverPathPlaceholderText", "请输入需要更新的屏保路径"));
        return false;
    }
    KXDevice *device = currentDevice();
    // The window's own device decides, not the model last shown elsewhere.
    if (!device || !device->isHidDeviceOpen() || !UploadModelGroups::isKepov373Family(device->getCurrentDeviceUUID())) {
        showError("Tips", "提示", text("MakeSureDeviceConnedted", "请确保设备已连接！"));
        return false;
    }
    // The suffix picks the route, not the slot: a path that ends in neither .gif nor .mp4 is
    // loaded as a still picture.
    const bool gif = path.endsWith(QLatin1String(".gif"));
    const bool movieFile = path.endsWith(QLatin1String(".mp4"));
    if (!gif && !movieFile) {
        const QImage image(path);
        // An unreadable file gives a null image of size 0 x 0, so this one test also turns away
        // files that are no picture.
        if (image.size() != kStillSize) {
            showInformation(text("MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！")
                                .arg(kStillSize.width())
                                .arg(kStillSize.height()));
            return false;
        }
        dialog->setCurrentDevice(device);
        // Showing comes after setCurrentDevice and before queueRecords, so the dialog is already
        // connected when the first progress signal arrives.
        dialog->show();
        recordOnSuccess(QStringLiteral("screensaver%1").arg(slot), path);
        QMutexLocker locker(&screensaverUploadMutex);
        QList<ImageStruct> records{UploadRecords::stillScreensaver(stillBytes(image), slot)};
        // The follow-up record stands behind the picture in the same list, so both enter the queue
        // in one call under the lock.
        records.append(device->makeFollowUpRecord());
        device->restartScreenOffCountdown();
        return device->queueRecords(records, 0);
    }

    QByteArray movie;
    if (gif) {
        const QList<GifFrame> frames = screensaverFramesFromGif(path);
        if (frames.isEmpty()) {
            qWarning() << "startUpload"
                       << " No frames extracted from the GIF.";
            showError("Error", "Error", QStringLiteral("No frames extracted from the GIF."));
            return false;
        }
        movie = MediaConvert::framesToMemMov(frames);
    } else {
        // The chosen movie itself, made into the device's MJPEG form in the application data.
        Utilities::makeFoldersSafely(Utilities::getAppDataLocation());
        // The name is fixed, so each conversion replaces the output of the one before; the bytes
        // are read back into memory below.
        const QString converted = QDir(Utilities::getAppDataLocation()).filePath(QStringLiteral("output.mov"));
        if (MediaConvert::convertMP4toMOV(path, converted, kStillSize.width(), kStillSize.height(), true)) {
            QFile file(converted);
            if (file.open(QIODevice::ReadOnly))
                movie = file.readAll();
        }
    }
    // One test covers the failures above: framesToMemMov returns empty bytes when it fails, and a
    // failed conversion or file open leaves movie as it was.
    if (movie.isEmpty()) {
        qWarning() << "startUpload"
                   << " Video wrong, video is empty";
        showError("Error", "Error", QStringLiteral("Video wrong, video is empty"));
        return false;
    }
    dialog->setCurrentDevice(device);
    // Close stays hidden until the dialog's uploadFinished or uploadError shows it again.
    dialog->setWindowStyleByProcess(false);
    // The slot argument plays no part on the movie route; the path is recorded under slot 0.
    recordOnSuccess(QStringLiteral("screensaver0"), path);
    MovieSend send;
    send.movie = movie;
    send.timeouts = ImageStruct::screensaverMovieTimeouts();
    send.sendNow = true;
    // The lambda keeps a pointer to this window, so the window has to live until startMovie has
    // called it.
    send.beforeData = [this] { dialog->show(); };
    startMovie(send, &screensaverUploadMutex);
    return true;
}

KXKepov373ScreensaverLabel::KXKepov373ScreensaverLabel(QWidget *parent, bool canUpdateImage)
    : QLabel(parent)
    , canUpdate(canUpdateImage)
{
    setStyleSheet(QStringLiteral("QLabel { color: rgb(255, 255, 255); border: 1px solid rgb(71, 71, 71); }"));
}

void KXKepov373ScreensaverLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        savedCursor = cursor();
    // Accepting the press keeps it from the parent widget and brings the matching release to this
    // label, where the menu opens.
    event->accept();
}

void KXKepov373ScreensaverLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && canUpdate)
        showMenu();
    event->accept();
}

void KXKepov373ScreensaverLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    event->accept();
}

void KXKepov373ScreensaverLabel::showMenu()
{
    auto *menu = new QMenu(this);
    menu->setStyleSheet(QStringLiteral(
        "QMenu { background-color: rgb(71, 71, 71); padding: 4px; } QMenu::spearator { height: 2px; } QMenu::item { "
        "color: rgb(255, 255, 255); background-color: rgb(71, 71, 71); padding: 6px 6px 6px 6px; "
        "}QMenu::item:selected { background-color: rgb(0, 120, 255); }QMenu::item QLabel { color: rgb(120, 120, 120); "
        "background-color: rgb(71, 71, 71); padding: 6px 6px 6px 3px; }"));
    QAction *change = menu->addAction(DeviceMediaUploadWindow::text("ChangeImage", "更换图像"));
    connect(change, &QAction::triggered, this, &KXKepov373ScreensaverLabel::updateImage);
    UiPrompts::execMenu(menu, QCursor::pos());
    menu->clear();
    // Each right click builds a new menu parented to the label, so without deleteLater they would
    // pile up until the label is destroyed.
    menu->deleteLater();
}
