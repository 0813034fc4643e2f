/*
 * Follows one upload through the signals of a device and shows it as text and a bar.
 * setCurrentDevice only stores the device; showing the dialog makes the connections, so the device
 * has to be set first. The bar doubles as state: it reaches its maximum only in uploadFinished,
 * and closeEvent reads a bar short of its maximum as an upload to cancel. Closing normally also
 * lets go of the device, so it must be set again before the next showing.
 */
#include "upload/kxuploaddialog.h"

#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "devicemodel/utilities_capabilities.h"

#include "kxlibrary/kxdevice.h"
#include "upload/bootlogostages.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

KXUploadDialog::KXUploadDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr_("UploadProfile", "配置上传"));
    // With WA_ShowModal the dialog is modal even when opened with show(), which returns at once
    // and lets the caller go on to queue its data.
    setAttribute(Qt::WA_ShowModal);
    setWindowFlags(Qt::WindowCloseButtonHint);
    setFixedSize(400, 120);

    statusLabel = new QLabel(tr_("Uploading", "正在上传..."), this);
    statusLabel->setAlignment(Qt::AlignCenter);
    bar = new QProgressBar(this);
    bar->setFixedHeight(32);
    bar->setAlignment(Qt::AlignCenter);
    bar->setMinimum(0);
    bar->setValue(0);
    closeButton = new QPushButton(tr_("Close", "关闭"), this);
    closeButton->setFixedSize(64, 32);
    closeButton->setEnabled(false);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(statusLabel);
    layout->addWidget(bar);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(closeButton);
    row->addStretch();
    layout->addLayout(row);
}

QString KXUploadDialog::tr_(const char *key, const char *fallback) const
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

QString KXUploadDialog::statusText() const
{
    return statusLabel->text();
}

void KXUploadDialog::setCurrentDevice(KXDevice *device)
{
    // Runs before the pointer changes, so signals of the former device can no longer move the bar
    // of the new one.
    disconnectDevice();
    currentDevice = device;
}

KXDevice *KXUploadDialog::getCurrentDevice() const
{
    return currentDevice.data();
}

void KXUploadDialog::setWindowStyleByProcess(bool showClose)
{
    closeButton->setVisible(showClose);
}

void KXUploadDialog::setSoftwareRelease(bool release)
{
    softwareRelease = release;
}

void KXUploadDialog::connectDevice()
{
    // Showing twice never connects twice.
    disconnectDevice();
    KXDevice *device = currentDevice.data();
    if (!device)
        return;
    // The connections are kept so that disconnectDevice can undo exactly these and leave other
    // connections to the device alone.
    connections << connect(device, &KXDevice::sigExceededLogoSizeLimit, this, &KXUploadDialog::exceededLogoSizeLimit)
                << connect(device, &KXDevice::sigSetUploadProgressMaxSize, this, &KXUploadDialog::setMaxProgressSize)
                << connect(device, &KXDevice::sigUpdateLogoUploadProgress, this, &KXUploadDialog::updateUploadProgress)
                << connect(device, &KXDevice::sigLogoUploaded, this, &KXUploadDialog::uploadFinished)
                << connect(device, &KXDevice::sigLogoUploadError, this, &KXUploadDialog::uploadError);
}

void KXUploadDialog::disconnectDevice()
{
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        disconnect(connection);
    connections.clear();
}

void KXUploadDialog::showEvent(QShowEvent *event)
{
    connectDevice();
    // Text, bar and button are reset before the base class handles the event, so the result of the
    // last upload is not carried over.
    bar->setValue(0);
    statusLabel->setText(tr_("StartUpload", "开始上传"));
    closeButton->setEnabled(false);
    QDialog::showEvent(event);
}

void KXUploadDialog::closeEvent(QCloseEvent *event)
{
    if (!softwareRelease && currentDevice) {
        KXDevice *device = currentDevice.data();
        // With a maximum of 100, closing at 40 cancels and closing at 100 does not. An error
        // leaves the bar where it stopped, so closing after one at 40 calls cancelUpload as well.
        if (bar->maximum() > 0 && bar->value() != bar->maximum()) {
            device->cancelUpload();
            if (Utilities::isSupportDisplayLogoAfterUpload(device->getCurrentDeviceUUID()))
                device->updateUploadLogoState(false, true);
        }
        disconnectDevice();
        // The pointer is dropped only after its last use above. A later show without
        // setCurrentDevice finds no device and connects nothing.
        currentDevice = nullptr;
    }
    QDialog::closeEvent(event);
}

void KXUploadDialog::exceededLogoSizeLimit()
{
    statusLabel->setText(tr_("FileSizeExceededLimitSize", "文件大小已超过限制大小！"));
    closeButton->setEnabled(true);
}

void KXUploadDialog::setMaxProgressSize(int maximum)
{
    // Zero goes in before the new maximum: an old value of 90 under a new maximum of 50 would be
    // out of range and make QProgressBar reset itself.
    bar->setValue(0);
    bar->setMaximum(maximum);
    statusLabel->setText(tr_("Uploading", "正在上传..."));
    closeButton->setEnabled(false);
}

void KXUploadDialog::updateUploadProgress(int value)
{
    // Only the end of the upload fills the bar.
    if (value < bar->maximum())
        bar->setValue(value);
}

void KXUploadDialog::uploadFinished()
{
    // This is the step that makes value equal maximum, which tells closeEvent there is nothing
    // left to cancel.
    bar->setValue(bar->maximum());
    statusLabel->setText(tr_("UploadSuccessful", "上传成功"));
    closeButton->setEnabled(true);
    closeButton->setVisible(true);
    // The zero timer emits the signal from the event loop, after this method has returned and any
    // next stage has been started.
    QTimer::singleShot(0, this, &KXUploadDialog::sigUploadFinihed);
    if (isPlezel513Upload) {
        // Cleared before startNextStage, so a flag set for the next stage is not wiped. hide()
        // sends no close event, so the device stays bound.
        isPlezel513Upload = false;
        hide();
        KXServices::get<BootLogoStages>().startNextStage();
    }
}

void KXUploadDialog::uploadError(const QString &text)
{
    statusLabel->setText(tr_("FailedToUpload", "上传失败：") + text);
    closeButton->setEnabled(true);
    // Shown as well as enabled, because a movie upload may have hidden the button through
    // setWindowStyleByProcess.
    closeButton->setVisible(true);
}
