/*
 * Lists four screensaver slots, remembers a file for each in the settings and uploads a slot's
 * file on request. The full path lives in the tooltip of the row's name label: showPath() writes
 * it, slotPath() reads it, and the settings are updated next to it. startUpload() queues a still
 * picture at once, but turns a GIF or MP4 into a movie that follows its start record in timed
 * steps.
 */
#include "upload/kxgiforpicturelabel.h"

#include "common/custommessagebox.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities_paths.h"
#include "devicemodel/uploadmodelgroups.h"
#include "upload/kxkepov373screensaverupdatewindow.h"
#include "upload/kxuploaddialog.h"
#include "upload/mediaconvert.h"
#include "upload/uploadrecords.h"

#include "kxlibrary/kxdevice.h"
#include "common/kxsettings.h"
#include "common/utilities_safewrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMutexLocker>
#include <QPixmap>
#include <QPushButton>
#include <QRecursiveMutex>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Shared by the labels of this file, so that conversions and queued records from different threads
// do not mix.
QRecursiveMutex screensaverUploadMutex;

QString tr_(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

QString slotKey(int slot)
{
    return QStringLiteral("screensaver/%1").arg(slot);
}

// Compares lowercase endings only; any other path is handled as a still picture.
bool isAnimation(const QString &path)
{
    return path.endsWith(QLatin1String(".gif")) || path.endsWith(QLatin1String(".mp4"));
}

} // namespace

KXGifOrPictureLabel::KXGifOrPictureLabel(QWidget *parent, KXDevice *boundDevice)
    : QLabel(parent)
    , device(boundDevice)
{
    // Created without a parent, so Qt does not delete it along with the label; the destructor has
    // to.
    dialog = new KXUploadDialog(nullptr);
    setFixedSize(360, 230);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    list = new QListWidget(this);
    list->setFixedSize(360, 230);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(list);
    setStyleSheet(QStringLiteral(
        "QLabel { color: rgb(255, 255, 255); border: 1px solid rgb(71, 71, 71); }QPushButton {   background-color: "
        "#232323;   border: 1px solid #dcdfe6;   border-radius: 5px;   color: white;}QPushButton:hover {   "
        "background-color: palette(midlight);   color: palette(button-text);}QPushButton:pressed, QPushButton:checked {   border: 1px solid "
        "#3a8ee6;   color: #409eff;}QProgressBar {   background-color: #191B1C;   color: white;}"));
    initializeListView();
}

KXGifOrPictureLabel::~KXGifOrPictureLabel()
{
    dialog->setSoftwareRelease(true);
    delete dialog;
}

// The row number is the slot number throughout, so rows must be added in slot order and never
// moved.
void KXGifOrPictureLabel::initializeListView()
{
    KXSettings &settings = KXSettings::instance();
    for (int slot = 0; slot < 4; ++slot) {
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        auto *name = new QLabel(row);
        name->setFixedSize(230, 25);
        name->setWordWrap(false);
        name->setAlignment(Qt::AlignCenter);
        layout->addWidget(name);
        layout->addItem(new QSpacerItem(5, 1, QSizePolicy::Expanding, QSizePolicy::Minimum));
        auto *send = new QPushButton(tr_("Load", "Load"), row);
        send->setToolTip(QStringLiteral("load a image or gif mp4"));
        send->setFixedSize(45, 25);
        auto *choose = new QPushButton(tr_("up/del", "Up/Del"), row);
        choose->setToolTip(QStringLiteral("uplpad/delete the file"));
        choose->setFixedSize(45, 25);
        layout->addWidget(send, 0, Qt::AlignRight);
        layout->addWidget(choose, 0, Qt::AlignRight);
        auto *item = new QListWidgetItem(list);
        item->setSizeHint(row->sizeHint());
        list->setItemWidget(item, row);
        // Has to come after setItemWidget(), since showPath() finds the label through the list and
        // does nothing while the row has no widget.
        showPath(slot, settings.value(slotKey(slot)).toString());
        // The slot is captured by value; a reference to the loop variable would dangle by the time
        // of the click.
        connect(send, &QPushButton::clicked, this, [this, slot] { sendSlot(slot); });
        connect(choose, &QPushButton::clicked, this, [this, slot] { chooseOrForgetSlot(slot); });
    }
}

// Relies on the name being the only QLabel in the row; a second one could be found in its place. A
// row without a widget gives null, which callers check.
QLabel *KXGifOrPictureLabel::nameLabel(int slot) const
{
    QWidget *row = list->itemWidget(list->item(slot));
    return row ? row->findChild<QLabel *>() : nullptr;
}

QString KXGifOrPictureLabel::slotPath(int slot) const
{
    QLabel *name = nameLabel(slot);
    return name ? name->toolTip() : QString();
}

// The visible text may be cut with an ellipsis to fit the label, so it must not be read back as a
// path. An empty path clears both text and tooltip.
void KXGifOrPictureLabel::showPath(int slot, const QString &path)
{
    QLabel *name = nameLabel(slot);
    if (!name)
        return;
    name->setToolTip(path);
    name->setText(path.isEmpty() ? QString() : name->fontMetrics().elidedText(path, Qt::ElideRight, name->width()));
}

void KXGifOrPictureLabel::sendSlot(int slot)
{
    list->setCurrentRow(slot);
    const QString path = slotPath(slot);
    if (path.isEmpty()) {
        UiPrompts::information(this, tr_("Tips", "提示"), tr_("FileTips", "无法选中空文件"));
        return;
    }
    startUpload(path, slot);
}

// One button with two roles. A filled slot is only ever emptied, after a Yes, and the method
// returns whatever the answer; choosing a replacement takes another click. An empty slot opens the
// file dialog.
void KXGifOrPictureLabel::chooseOrForgetSlot(int slot)
{
    list->setCurrentRow(slot);
    KXSettings &settings = KXSettings::instance();
    if (!slotPath(slot).isEmpty()) {
        if (UiPrompts::question(this, tr_("DeleteConfirm", "Delete Confirm"), tr_("DeleteTips", "sure"),
                                QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::Yes) {
            showPath(slot, QString());
            settings.remove(slotKey(slot));
        }
        return;
    }
    // Slot 0 is offered animations, slots 1 to 3 still pictures.
    const QString filter = slot == 0 ? QStringLiteral("%1 (*.gif *.mp4)") : QStringLiteral("%1 (*.jpg *.jpeg *.png )");
    const QString path = UiPrompts::getOpenFileName(this, tr_("SelectScreensaver", "选择屏保"),
                                                    Utilities::getOpenFilePath(), filter.arg(tr_("Image", "图像")));
    if (path.isEmpty())
        return;
    // Stills must measure exactly 320 x 480, so 480 x 320 is refused; an unreadable still has size
    // 0 x 0 and fails too. Animations skip the check because startUpload() converts them.
    if (QPixmap(path).size() != QSize(320, 480) && !isAnimation(path)) {
        CustomMessageBox::showInformation(
            LanguageUtilities::instance(), nullptr, tr_("Tips", "提示"),
            tr_("MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！").arg(320).arg(480), QMessageBox::Ok);
        return;
    }
    Utilities::saveOpenFilePath(QFileInfo(path).path());
    showPath(slot, path);
    settings.setValue(slotKey(slot), path);
}

// False means a refusal or, for a still, that queueing failed. For an animation, true comes back
// before the movie has been sent.
bool KXGifOrPictureLabel::startUpload(const QString &path, int slot)
{
    if (path.isEmpty()) {
        CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, tr_("Error", "错误"),
                                    tr_("ScreensaverPathPlaceholderText", "请输入需要更新的屏保路径"), QMessageBox::Ok);
        return false;
    }
    KXDevice *target = device.data();
    if (!target || !target->isHidDeviceOpen() || !UploadModelGroups::isKepov373Family(target->getCurrentDeviceUUID())) {
        CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, tr_("Tips", "提示"),
                                    tr_("MakeSureDeviceConnedted", "请确保设备已连接！"), QMessageBox::Ok);
        return false;
    }
    if (!isAnimation(path)) {
        // Read anew, as the path may come from the settings of an earlier run and the file may
        // have changed or gone since.
        const QImage image(path);
        if (image.isNull()) {
            // Nothing readable would reach the device as an empty picture.
            CustomMessageBox::showInformation(
                LanguageUtilities::instance(), nullptr, tr_("Tips", "提示"),
                tr_("MakeSureImageResolutionIs", "请确保图像分辨率为%1*%2！").arg(320).arg(480), QMessageBox::Ok);
            return false;
        }
        // The dialog is bound and shown before the records are queued, so it is in place when the
        // transfer begins.
        dialog->setCurrentDevice(target);
        dialog->show();
        QMutexLocker locker(&screensaverUploadMutex);
        // The picture and its follow-up record go in one call, which hands them over as a single
        // ordered list.
        const QList<ImageStruct> records{
            UploadRecords::stillScreensaver(KXKepov373ScreensaverUpdateWindow::stillBytes(image), slot),
            target->makeFollowUpRecord()};
        target->restartScreenOffCountdown();
        return target->queueRecords(records, 0);
    }

    // The slot's own animation, made into the device's MJPEG movie.
    QByteArray movie;
    {
        // Held through the conversion as well as the queueing: each MP4 is converted into the same
        // output.mov, which another thread could overwrite before it is read back.
        QMutexLocker locker(&screensaverUploadMutex);
        if (path.endsWith(QLatin1String(".gif"))) {
            movie = MediaConvert::framesToMemMov(KXKepov373ScreensaverUpdateWindow::screensaverFramesFromGif(path));
        } else {
            Utilities::makeFoldersSafely(Utilities::getAppDataLocation());
            const QString converted = QDir(Utilities::getAppDataLocation()).filePath(QStringLiteral("output.mov"));
            if (MediaConvert::convertMP4toMOV(path, converted, 320, 480, true)) {
                QFile file(converted);
                if (file.open(QIODevice::ReadOnly))
                    movie = file.readAll();
            }
        }
        target->queueRecords({UploadRecords::movieStart()}, 0);
    }
    if (movie.isEmpty())
        return true;
    // Built now and captured by value, so the timers below need neither the source file nor
    // output.mov.
    const ImageStruct record = UploadRecords::movieData(movie, ImageStruct::screensaverMovieTimeouts());
    dialog->setCurrentDevice(target);
    dialog->setWindowStyleByProcess(false);
    // The device can be unplugged and deleted during the two seconds of waiting; the QPointer then
    // turns null and the steps below do nothing.
    const QPointer<KXDevice> guard = target;
    // Counted from here, the dialog appears after 1000 ms and the movie is written after 2000 ms,
    // the start record having been queued before. With this label as the context object, deleting
    // it cancels a pending step, so the first lambda never touches a deleted dialog.
    QTimer::singleShot(1000, this, [this, guard, record] {
        if (!guard)
            return;
        dialog->show();
        QTimer::singleShot(1000, this, [guard, record] {
            if (guard)
                guard->writeRecord(record, false);
        });
    });
    return true;
}
