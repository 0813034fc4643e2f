/*
 * Lets the user replace the logo a device shows. changedLogo and changedLogoPlezel513 are the
 * entry points: both need an open device, clear the two-stage mark and hand a file path to
 * uploadStillLogo or uploadGifLogo. Those two check the picture's size, open the progress dialog
 * by signal, build ImageStruct records under logoUploadMutex and pass them to queueLogo, which
 * adds the closing record and queues the list. Once the dialog has been opened, a path that sends
 * nothing has to close it again. For Plezel513 the chosen still is also kept in the user's cache
 * folder, where changedLogoPlezel513 finds it later.
 */
#include "settings/kxsetting.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "common/utilities_safewrite.h"
#include "devicemodel/utilities_capabilities.h"
#include "edition/devicedatasheet.h"
#include "settings/bootlogorules.h"
#include "upload/kxuploaddialog.h"

#include "kxlibrary/dataformatconversion.h"
#include "kxlibrary/kxdevice.h"
#include "kxlibrary/kxgiftool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QPixmap>
#include <QPushButton>
#include <QRecursiveMutex>
#include <QStandardPaths>

// The boot logo: a still picture or a GIF, checked against the model's logo size, converted into
// the bytes the model takes and queued on the device; the shared upload dialog follows it. On the
// two-stage family a GIF is followed by the stored still logo.

namespace {

// Held from the showing of the upload dialog until the records are queued or refused, so two
// logo uploads never interleave their records.
QRecursiveMutex logoUploadMutex;

// A record of a logo upload: the library's fresh record with key location 1.
ImageStruct logoRecord(int kind)
{
    ImageStruct record;
    record.kind = kind;
    // A GIF sent as one block keeps this 1. A still overwrites it with the keyLocation of its
    // conversion, and a GIF sent frame by frame with the frame number, counted from 1.
    record.index = 1;
    return record;
}

} // namespace

// Shared by the still and the GIF path for a conversion that yields no bytes. The text promises
// that nothing was sent, so it may be shown only where queueLogo has not run.
QString KXSetting::unconvertibleText() const
{
    return tr2(QStringLiteral("LogoFileUnreadable"), QStringLiteral("无法转换此图片，未发送任何内容。"));
}

QString KXSetting::plezel513LogoFolder()
{
    // A folder of this user's own: a fixed name in the shared temporary folder could be made
    // beforehand by someone else and hand their picture to the device.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/Plezel513DevLogo");
}

// keepPlezel513Copy writes this file and changedLogoPlezel513 reads it, so both take the path from
// here. The name ends in .jpg even when the chosen file was a PNG, because the file is copied
// without conversion; Qt's image readers fall back on the content when the suffix does not fit.
QString KXSetting::plezel513LogoFile()
{
    return plezel513LogoFolder() + QStringLiteral("/Plezel513Dev.jpg");
}

// The shipped picture next to the executable. It serves as a copy source for the cache folder and
// is not itself uploaded.
QString KXSetting::plezel513DefaultLogo()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Plezel513Dev.jpg");
}

void KXSetting::changedLogo()
{
    // Clears a mark left by an earlier GIF, so that it cannot carry over to this upload.
    // uploadGifLogo sets it again just before its records are queued.
    emit sigSetIsPlezel513UpLoad(false);
    const QString tips = tr2(QStringLiteral("Tips"), QStringLiteral("提示"));
    KXDevice *device = m_device.data();
    if (!device || !device->isHidDeviceOpen()) {
        UiPrompts::error(nullptr, tips,
                         tr2(QStringLiteral("MakeSureDeviceConnedted"), QStringLiteral("请确保设备已连接！")));
        return;
    }
    // Read before the file picker opens, so the filter, the size check and the conversion all use
    // the same model even if the current device changes while the picker is open.
    const QString model = Utilities::getCurrentDevice();
    const QString serial = Utilities::getCurrentSerialNumber();
    // GIF support depends on the firmware as well as on the model, so the same model may or may
    // not be offered *.gif in the picker.
    const bool gifCapable = BootLogoRules::isGifCapable(model, device->getFirmwareVersion());
    const QString image = tr2(QStringLiteral("Image"), QStringLiteral("图像"));
    const QString filter = gifCapable ? QStringLiteral("%1 ( *.jpg *.jpeg *.png *.gif )").arg(image)
                                      : QStringLiteral("%1 ( *.jpg *.jpeg *.png )").arg(image);
    const QString path = UiPrompts::getOpenFileName(this, tr2(QStringLiteral("SelectFile"), QStringLiteral("选择文件")),
                                                    Utilities::getOpenFilePath(), filter);
    if (path.isEmpty())
        return;
    Utilities::saveOpenFilePath(QFileInfo(path).path());
    // The capability is tested together with the suffix: a .gif that gets here on a model without
    // GIF support is handled as a still picture.
    if (QFileInfo(path).suffix() == QLatin1String("gif") && gifCapable)
        uploadGifLogo(device, model, serial, path);
    else
        uploadStillLogo(device, model, serial, path, false);
}

// Sends the stored still without asking for a file. Passing true for storedStill selects
// Stage::StoredStill, which can give another size and another conversion than a file the user has
// just picked.
void KXSetting::changedLogoPlezel513()
{
    emit sigSetIsPlezel513UpLoad(false);
    KXDevice *device = m_device.data();
    if (!device || !device->isHidDeviceOpen()) {
        UiPrompts::error(nullptr, tr2(QStringLiteral("Tips"), QStringLiteral("提示")),
                         tr2(QStringLiteral("MakeSureDeviceConnedted"), QStringLiteral("请确保设备已连接！")));
        return;
    }
    if (!Utilities::makeFoldersSafely(plezel513LogoFolder()).ok) {
        UiPrompts::information(this, tr("Error"), tr("create file error.!"));
        return;
    }
    const QString source = plezel513DefaultLogo();
    const QString target = plezel513LogoFile();
    // The last still logo the user sent stays; the shipped picture only fills a first run.
    if (!QFile::exists(target) && !Utilities::copyFileSafely(source, target).ok) {
        UiPrompts::information(this, tr("Error"), tr("Failed to copy %1 to\n%2").arg(source, target));
        return;
    }
    const QString model = Utilities::getCurrentDevice();
    const QString serial = Utilities::getCurrentSerialNumber();
    Utilities::saveOpenFilePath(QFileInfo(target).path());
    uploadStillLogo(device, model, serial, target, true);
}

// Replaces the stored still with the file just chosen. The old copy is removed before the new one
// is written, so the stored file itself must not be passed in. On false the user has already been
// told, and the caller gives up the upload.
bool KXSetting::keepPlezel513Copy(const QString &chosenFile)
{
    if (!Utilities::makeFoldersSafely(plezel513LogoFolder()).ok) {
        UiPrompts::information(this, tr("Error"), tr("create file error.!"));
        return false;
    }
    const QString target = plezel513LogoFile();
    // QFile::exists follows links and answers false for one whose target is gone, so the link
    // itself is tested too. Otherwise a dangling link would stay in the way of the copy.
    if (QFile::exists(target) || QFileInfo(target).isSymLink())
        QFile::remove(target);
    // Never through a link leading out of the data.
    if (!Utilities::copyFileSafely(chosenFile, target).ok) {
        UiPrompts::information(this, tr("Error"), tr("Failed to copy %1 to\n%2").arg(chosenFile, target));
        return false;
    }
    return true;
}

void KXSetting::uploadStillLogo(KXDevice *device, const QString &model, const QString &serial, const QString &path,
                                bool storedStill)
{
    const BootLogoRules::Stage stage = storedStill ? BootLogoRules::Stage::StoredStill
                                                   : BootLogoRules::Stage::ChosenFile;
    const bool bajem90Family = DeviceDatasheet::getOriginType(model) == DeviceOriginType::Bajem90Family;
    if (Utilities::isSupportDisplayLogoAfterUpload(model))
        device->updateUploadLogoState(true, true);
    device->invalidateDisplay();

    const QSize size = BootLogoRules::resolution(model, bajem90Family, stage);
    const QPixmap picture(path);
    // A still must match exactly: where 800*480 is asked for, 480*800 is refused. A file Qt cannot
    // read gives a null pixmap of 0 by 0, so it ends here as well, with the size message.
    if (picture.size() != size) {
        UiPrompts::information(nullptr, tr2(QStringLiteral("Tips"), QStringLiteral("提示")),
                               tr2(QStringLiteral("MakeSureImageResolutionIs"),
                                   QStringLiteral("请确保图像分辨率为%1*%2！"))
                                   .arg(size.width())
                                   .arg(size.height()));
        device->updateUploadLogoState(false, false);
        return;
    }
    emit sigShowUploadProgressDialog(model, serial);
    QMutexLocker locker(&logoUploadMutex);

    const BootLogoRules::StillConversion conversion = BootLogoRules::stillConversion(model, bajem90Family, stage);
    // The JPEG route encodes the pixmap already loaded. The others read the file again as a
    // QImage, which keeps the pixel format the reader delivers instead of the one the pixmap was
    // converted to.
    const QImage image = conversion.encoding == BootLogoRules::Encoding::Jpeg ? picture.toImage() : QImage(path);
    ImageStruct record = logoRecord(ImageStruct::ScreenSaverStill);
    record.index = conversion.keyLocation;
    record.data = BootLogoRules::convertStill(conversion, path, image);
    // The order of the conditions matters, because keepPlezel513Copy writes to disk: it must run
    // only for a conversion that wants the copy and on this very device.
    if (conversion.keepsTwoStageCopy && device->getCurrentDeviceUUID() == QLatin1String("Plezel513")
        && !keepPlezel513Copy(path)) {
        // Nothing goes to the device, so the progress has nothing to follow.
        emit sigCloseUploadProgressDialog();
        return;
    }
    // Two failures share this branch: no bytes means the conversion failed, too many means the
    // limit was passed. The limit counts only where the conversion asks for it, and a result of
    // exactly MaxStillBytes still goes out.
    if (record.data.isEmpty() || (conversion.sizeLimit && record.data.size() > BootLogoRules::MaxStillBytes)) {
        // The message boxes below wait for the user, so the mutex is released first; another
        // upload would otherwise be blocked until the box is closed.
        locker.unlock();
        if (!record.data.isEmpty())
            emit sigPrintLog(LanguageUtilities::instance()->inInterfaceLanguage(
                QStringLiteral("数据过大 不能处理 "), QStringLiteral("The picture is too large to be sent")));
        emit sigCloseUploadProgressDialog();
        if (record.data.isEmpty())
            UiPrompts::information(nullptr, tr2(QStringLiteral("Tips"), QStringLiteral("提示")), unconvertibleText());
        else
            UiPrompts::warning(nullptr, QStringLiteral("File Too Large"),
                               tr2(QStringLiteral("LogoFileSizeWarning"),
                                   QStringLiteral("所选文件处理后数据大小大于 512kb")),
                               QMessageBox::Ok);
        return;
    }
    // queueLogo locks the same mutex again on this thread, which works only because the mutex is
    // recursive.
    queueLogo(device, {record});
}

// The firmware decides the form: either one JPEG record per frame, or the whole animation
// converted into a single record. Size limits, frame limits and progress counting differ between
// the two.
void KXSetting::uploadGifLogo(KXDevice *device, const QString &model, const QString &serial, const QString &path)
{
    const QString tips = tr2(QStringLiteral("Tips"), QStringLiteral("提示"));
    const bool bajem90Family = DeviceDatasheet::getOriginType(model) == DeviceOriginType::Bajem90Family;
    // Raised before the checks, so each return below that sends nothing lowers it again with
    // (false, false).
    if (Utilities::isSupportDisplayLogoAfterUpload(model))
        device->updateUploadLogoState(true, true);
    device->invalidateDisplay();

    const QSize size = BootLogoRules::resolution(model, bajem90Family);
    // The pixmap holds the first frame. Smaller GIFs pass because the frames are centred on black
    // later. An unreadable file measures 0 by 0 and passes too; it is caught once the records turn
    // out empty.
    const QSize first = QPixmap(path).size();
    if (first.width() > size.width() || first.height() > size.height()) {
        UiPrompts::information(nullptr, tips,
                               tr2(QStringLiteral("MakeSureImageResolutionLessThanOrEqualTo"),
                                   QStringLiteral("请确保动图分辨率小于等于%1*%2！"))
                                   .arg(size.width())
                                   .arg(size.height()));
        device->updateUploadLogoState(false, false);
        return;
    }
    const bool frameGif = BootLogoRules::isFrameGif(device->getFirmwareVersion());
    if (frameGif && QFileInfo(path).size() > BootLogoRules::MaxFrameGifFileBytes) {
        UiPrompts::information(nullptr, tips,
                               tr2(QStringLiteral("FileSizeExceededLimitSize"),
                                   QStringLiteral("文件大小已超过限制大小！"))
                                   + QStringLiteral("5MB"));
        device->updateUploadLogoState(false, false);
        return;
    }
    QList<QImage> frames = BootLogoRules::centreOnBlack(KXGIFTool::decodeGifInRealTime(path, false).frames, size);
    int count = int(frames.size());
    // Only the single-record form has a frame limit. Frames past it are dropped and the upload
    // goes on after the message, which is shown before the mutex is taken.
    if (!frameGif && count > BootLogoRules::MaxBlockGifFrames) {
        count = BootLogoRules::MaxBlockGifFrames;
        frames = frames.mid(0, count);
        UiPrompts::information(nullptr, tips,
                               tr2(QStringLiteral("GifFrameNumberToolTips"),
                                   QStringLiteral("动图帧数大于%1帧，可能无法达到预期的显示效果"))
                                   .arg(BootLogoRules::MaxBlockGifFrames));
    }
    emit sigShowUploadProgressDialog(model, serial);
    QMutexLocker locker(&logoUploadMutex);

    QList<ImageStruct> records;
    if (frameGif) {
        // Each frame gets an equal share of the total, rounded down: a limit of 5000000 bytes over
        // 40 frames would leave 125000 for each. The test for zero avoids a division by zero when
        // no frame could be decoded.
        const int budget = count > 0 ? int(quint32(BootLogoRules::MaxFrameGifFileBytes) / quint32(count)) : 0;
        int total = 0;
        for (int i = 0; i < count; ++i) {
            ImageStruct record = logoRecord(ImageStruct::LogoFrame);
            record.index = i + 1;
            // Marks the last frame: three frames go out with indexes 1, 2, 3 and flags 0, 0, 1.
            record.flag = i + 1 == count ? 1 : 0;
            record.data = BootLogoRules::frameJpeg(frames.at(i), budget);
            total += int(record.data.size());
            records << record;
        }
        // The progress runs up to the sum of the JPEG sizes. The record that queueLogo adds is not
        // part of this total.
        emit device->sigSetUploadProgressMaxSize(total);
    } else {
        ImageStruct record = logoRecord(ImageStruct::ConvertedGif);
        record.data = DataFormatConversion::gifToBin(frames, count, QImage::Format_BGR888, false, true, 180, false,
                                                     false);
        records << record;
    }
    // The list is empty when the frame form had no frames, while the single record exists but has
    // no data when its conversion failed. The list has to be tested first, since constFirst needs
    // an element.
    if (records.isEmpty() || records.constFirst().data.isEmpty()) {
        // An unreadable GIF: nothing would reach the device.
        locker.unlock();
        emit sigCloseUploadProgressDialog();
        device->updateUploadLogoState(false, false);
        UiPrompts::information(nullptr, tips, unconvertibleText());
        return;
    }
    // Set only now that nothing can refuse the upload any more, so a rejected GIF leaves the mark
    // cleared.
    if (!frameGif && device->getCurrentDeviceUUID() == QLatin1String("Plezel513"))
        emit sigSetIsPlezel513UpLoad(true);
    queueLogo(device, records);
}

// The list is taken by value, so adding the follow-up record does not touch the caller's. That
// record has to stay last, after all the logo data.
void KXSetting::queueLogo(KXDevice *device, QList<ImageStruct> records)
{
    QMutexLocker locker(&logoUploadMutex);
    records << device->makeFollowUpRecord();
    device->restartScreenOffCountdown();
    device->queueRecords(records, true);
}
