/*
 * Builds the shared window for sending a media file to a device and follows the upload through the
 * device's signals. Showing the window, or calling followUploads without showing it, connects the
 * bound device; its signals then drive the progress bar, the status text and the locking of the
 * inputs. What is being uploaded is noted with recordOnSuccess and reaches the settings only when
 * the device reports success. Closing stops a running upload and releases the device, which also
 * makes the delayed steps of startMovie give up.
 */
#include "upload/devicemediauploadwindow.h"

#include "common/customstyleitemdelegate.h"
#include "common/custommessagebox.h"
#include "common/languageutilities.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "upload/uploadrecords.h"

#include "kxlibrary/kxdevice.h"
#include "common/kxsettings.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMutexLocker>
#include <QProgressBar>
#include <QPushButton>
#include <QRecursiveMutex>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel *rowLabel(const QString &caption, QWidget *parent)
{
    auto *label = new QLabel(caption, parent);
    label->setFixedHeight(30);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

DeviceMediaUploadWindow::DeviceMediaUploadWindow(const Texts &texts, QWidget *locationWidget, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(rowLabel(text("Path_", "路径："), this));
    pathEdit = new QLineEdit(this);
    pathEdit->setFixedHeight(30);
    pathEdit->setPlaceholderText(text(texts.placeholder, texts.placeholderDefault));
    pathRow->addWidget(pathEdit, 1);
    auto *select = new QPushButton(this);
    select->setIcon(QIcon(QStringLiteral(":/images/select_icon.png")));
    select->setToolTip(text(texts.selectTip, texts.selectTipDefault));
    select->setFixedHeight(30);
    connect(select, &QPushButton::clicked, this, [this] { selectFile(); });
    pathRow->addWidget(select);
    layout->addLayout(pathRow);

    auto *locationRow = new QHBoxLayout;
    locationRow->setContentsMargins(0, 0, 0, 0);
    locationRow->addWidget(rowLabel(text(texts.locationLabel, texts.locationLabelDefault), this));
    // The window becomes the parent of the widget it is given and deletes it with its other
    // children.
    locationWidget->setParent(this);
    locationWidget->setFixedHeight(30);
    locationRow->addWidget(locationWidget, 1);
    layout->addLayout(locationRow);

    auto *progressRow = new QHBoxLayout;
    progressRow->setContentsMargins(0, 0, 0, 0);
    progressRow->addWidget(rowLabel(text("UploadProgress_", "上传进度："), this));
    progress = new QProgressBar(this);
    progress->setFixedHeight(30);
    progress->setAlignment(Qt::AlignCenter);
    progress->setMinimum(0);
    progress->setValue(0);
    progressRow->addWidget(progress, 1);
    status = new QLabel(this);
    status->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    status->hide();
    progressRow->addWidget(status, 1);
    layout->addLayout(progressRow);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    uploadButton = new QPushButton(text(texts.button, texts.buttonDefault), this);
    uploadButton->setFixedHeight(30);
    connect(uploadButton, &QPushButton::clicked, this, [this] { startFromButton(); });
    buttonRow->addWidget(uploadButton);
    buttonRow->addStretch();
    layout->addLayout(buttonRow);

    // The captions share one column, as wide as the widest of them in its own font.
    int captionWidth = 80;
    QList<QLabel *> captions;
    for (QHBoxLayout *row : {pathRow, locationRow, progressRow}) {
        // The first item of each row must be its caption label, since the result of the cast is
        // used unchecked. A new row in this list has to keep to that.
        auto *caption = qobject_cast<QLabel *>(row->itemAt(0)->widget());
        caption->ensurePolished();
        captionWidth = qMax(captionWidth,
                            caption->fontMetrics().horizontalAdvance(caption->text()) + 2 * caption->margin() + 2);
        captions << caption;
    }
    for (QLabel *caption : std::as_const(captions))
        caption->setFixedWidth(captionWidth);

    // From here on this is a window of its own: the parent passed in no longer deletes it, so
    // whoever creates it must. setParent also resets the window flags, so they have to be set
    // after it.
    setParent(nullptr);
    setAttribute(Qt::WA_ShowModal);
    setWindowFlags(Qt::WindowCloseButtonHint);
    setWindowTitle(text(texts.title, texts.titleDefault));
    setStyleSheet(QStringLiteral(
        "QWidget { background-color: rgb(45, 45, 45); }QLabel { color: rgb(255, 255, 255); }QLineEdit { color: "
        "rgb(255, 255, 255); border: 1px solid rgb(122, 122, 122); }QPushButton {   color: rgb(255, 255, 255); "
        "background-color: rgb(50, 50, 50);   border: 1px solid rgb(122, 122, 122); border-radius: 5px 5px 0px 0px;   "
        "padding: 5px;}QPushButton:hover { background-color: rgb(60, 60, 60); }QPushButton:focus { outline: none; }"));
    // The usual size, or more where the captions or the words need it.
    ensurePolished();
    // Measured last, because the style sheet's padding and borders change the size hint. A hint of
    // 520 by 150 gives 520 by 160.
    setFixedSize(QSize(480, 160).expandedTo(sizeHint()));
    hide();
}

QComboBox *DeviceMediaUploadWindow::makeSlotSelector(const QStringList &entries)
{
    // Created without a parent; the caller has to pass it on, for instance as the constructor's
    // location widget, to have it owned.
    auto *combo = new QComboBox;
    combo->addItems(entries);
    combo->setMaxVisibleItems(10);
    // Items without the focus frame; a styled delegate still lets the sheet reach them.
    combo->setItemDelegate(new CustomStyleItemDelegate(combo));
    QFile style(QStringLiteral(":/qss/QComboBox.qss"));
    if (style.open(QIODevice::ReadOnly))
        combo->setStyleSheet(QString::fromUtf8(style.readAll()));
    combo->setCurrentIndex(0);
    return combo;
}

QString DeviceMediaUploadWindow::text(const char *key, const char *fallback)
{
    return LanguageUtilities::instance()->getTranslation(QString::fromUtf8(key), QString::fromUtf8(fallback));
}

void DeviceMediaUploadWindow::showError(const char *titleKey, const char *titleDefault, const QString &message)
{
    // With a sink set, the message is handed to the caller as text and no dialog opens, so an
    // upload without a visible window is not held up by a message box. A later message replaces an
    // earlier one.
    if (refusalSink) {
        *refusalSink = message;
        return;
    }
    CustomMessageBox::showError(LanguageUtilities::instance(), nullptr, text(titleKey, titleDefault), message,
                                QMessageBox::Ok);
}

void DeviceMediaUploadWindow::showInformation(const QString &message)
{
    if (refusalSink) {
        *refusalSink = message;
        return;
    }
    CustomMessageBox::showInformation(LanguageUtilities::instance(), nullptr, text("Tips", "提示"), message,
                                      QMessageBox::Ok);
}

KXDevice *DeviceMediaUploadWindow::currentDevice() const
{
    return device.data();
}

void DeviceMediaUploadWindow::setCurrentDevice(KXDevice *newDevice)
{
    // A device bound while shown takes over the connections; the old one keeps none.
    disconnectDevice();
    device = newDevice;
    if (signalsConnected)
        connectDevice();
}

void DeviceMediaUploadWindow::followUploads()
{
    // Sets the same flag as showEvent, so a device bound later is connected at once. The flag
    // stays set until the window is closed.
    signalsConnected = true;
    connectDevice();
}

void DeviceMediaUploadWindow::connectDevice()
{
    // Makes repeated calls harmless: binding a device and then calling followUploads connects
    // twice, and without this each signal would be handled twice.
    disconnectDevice();
    KXDevice *bound = device.data();
    if (!bound)
        return;
    connections
        << connect(bound, &KXDevice::sigExceededLogoSizeLimit, this, &DeviceMediaUploadWindow::exceededLogoSizeLimit)
        << connect(bound, &KXDevice::sigSetUploadProgressMaxSize, this, &DeviceMediaUploadWindow::setMaxProgressSize)
        << connect(bound, &KXDevice::sigUpdateLogoUploadProgress, this, &DeviceMediaUploadWindow::updateUploadProgress)
        << connect(bound, &KXDevice::sigLogoUploaded, this, &DeviceMediaUploadWindow::uploadFinished)
        << connect(bound, &KXDevice::sigLogoUploadError, this, &DeviceMediaUploadWindow::uploadError);
}

void DeviceMediaUploadWindow::disconnectDevice()
{
    for (const QMetaObject::Connection &connection : std::as_const(connections))
        disconnect(connection);
    connections.clear();
}

void DeviceMediaUploadWindow::setInputsEnabled(bool enabled)
{
    pathEdit->setEnabled(enabled);
    uploadButton->setEnabled(enabled);
}

void DeviceMediaUploadWindow::exceededLogoSizeLimit()
{
    // The upload was refused, so what was noted for it must not be recorded by a later success.
    pendingWhat.clear();
    progress->hide();
    status->setText(text("FileSizeExceededLimitSize", "文件大小已超过限制大小！"));
    status->show();
    setInputsEnabled(true);
}

void DeviceMediaUploadWindow::setMaxProgressSize(int maximum)
{
    // The device announces the size at the start of an upload. The inputs stay locked from here
    // until one of the finished, error or size-limit handlers unlocks them.
    progress->setMaximum(maximum);
    progress->setValue(0);
    progress->show();
    status->hide();
    setInputsEnabled(false);
}

void DeviceMediaUploadWindow::updateUploadProgress(int value)
{
    // The last step is left out on purpose of the bar's meaning: only uploadFinished fills it.
    // With a maximum of 200, a report of 200 leaves the bar at its previous value, and closeEvent
    // still treats the upload as running.
    if (value != progress->maximum())
        progress->setValue(value);
}

void DeviceMediaUploadWindow::uploadFinished()
{
    progress->setValue(progress->maximum());
    setInputsEnabled(true);
    KXDevice *bound = device.data();
    // An upload that was not announced through recordOnSuccess has an empty name here and leaves
    // no record.
    if (bound && !pendingWhat.isEmpty()) {
        KXSettings &settings = KXSettings::instance();
        // Both parts are filled in by one arg call, so a percent sign in the device name is not
        // taken for a placeholder. uploadedMedia builds the same key and must change together with
        // this one.
        settings.setValue(QStringLiteral("UploadedMedia/%1/%2")
                              .arg(Utilities::perDeviceName(bound->getCurrentDeviceUUID(), bound->getSerialNumber()),
                                   pendingWhat),
                          pendingPath);
    }
    // The members are copied and cleared before the signal goes out, so a receiver may start the
    // next upload and call recordOnSuccess without having its values wiped afterwards.
    const QString what = pendingWhat;
    const QString path = pendingPath;
    pendingWhat.clear();
    pendingPath.clear();
    if (bound && !what.isEmpty())
        emit sigMediaUploaded(what, path);
}

QString DeviceMediaUploadWindow::uploadedMedia(const QString &model, const QString &serial, const QString &what)
{
    KXSettings &settings = KXSettings::instance();
    return settings.value(QStringLiteral("UploadedMedia/%1/%2").arg(Utilities::perDeviceName(model, serial), what))
        .toString();
}

void DeviceMediaUploadWindow::recordOnSuccess(const QString &what, const QString &path)
{
    // Only remembered here. It has to be called before the device reports success; an error, a
    // size refusal or closing the window drops it.
    pendingWhat = what;
    pendingPath = path;
}

void DeviceMediaUploadWindow::uploadError(const QString &message)
{
    pendingWhat.clear();
    progress->hide();
    status->setText(text("FailedToUpload", "上传失败：") + message);
    status->show();
    setInputsEnabled(true);
}

void DeviceMediaUploadWindow::interruptVideoUpload()
{
    if (KXDevice *bound = device.data())
        bound->sendCommandRecord(UploadRecords::interrupt(), false);
}

void DeviceMediaUploadWindow::startMovie(const MovieSend &send, QRecursiveMutex *mutex)
{
    KXDevice *bound = device.data();
    if (!bound)
        return;
    {
        // The lock covers only the queueing of the start record. It is not held through the waits
        // below, and the data step takes it again, so the mutex must outlive both timers.
        QMutexLocker locker(mutex);
        bound->queueRecords({UploadRecords::movieStart()}, 0);
    }
    // The inputs stay locked through the wait, so a second click cannot start a second movie.
    setInputsEnabled(false);
    QPointer<KXDevice> target = bound;
    // Built now and copied into the timers, so later changes to the caller's movie settings do not
    // affect this upload.
    const ImageStruct record = UploadRecords::movieData(send.movie, send.timeouts);
    // The waits add up: with afterStart 500 and dataDelay 100, the data goes out about 600 ms
    // after the start record. Both timers have this window as context and do not fire once it is
    // destroyed.
    QTimer::singleShot(send.afterStart, Qt::PreciseTimer, this, [this, target, record, send, mutex] {
        // During the wait the device may have been deleted, exchanged or released by closing the
        // window. Then the movie is dropped and the inputs are unlocked again.
        if (!target || device != target) {
            setInputsEnabled(true);
            return;
        }
        if (send.beforeData)
            send.beforeData();
        QTimer::singleShot(send.dataDelay, Qt::PreciseTimer, this, [this, target, record, send, mutex] {
            // Checked again, because beforeData and the second wait give the device another chance
            // to change.
            if (!target || device != target) {
                setInputsEnabled(true);
                return;
            }
            QMutexLocker locker(mutex);
            // Either the record is sent directly, or it is queued together with the device's
            // follow-up record.
            const bool handed = send.sendNow ? target->sendRecordNow(record, false)
                                             : target->queueRecords({record, target->makeFollowUpRecord()}, 0);
            if (!handed) {
                setInputsEnabled(true);
                // No device signal will report a record that was not handed over, so the error
                // handler is called directly, with no detail to show.
                uploadError(QString());
            }
        });
    });
}

void DeviceMediaUploadWindow::showEvent(QShowEvent *event)
{
    // Already true when followUploads was called earlier; the existing connections are then kept.
    if (!signalsConnected) {
        signalsConnected = true;
        connectDevice();
    }
    pathEdit->clear();
    progress->setValue(0);
    progress->show();
    status->hide();
    setInputsEnabled(true);
    QWidget::showEvent(event);
}

void DeviceMediaUploadWindow::closeEvent(QCloseEvent *event)
{
    if (KXDevice *bound = device.data()) {
        // The bar is the only sign of unfinished work here, which is why a full bar has to mean a
        // finished upload.
        if (progress->maximum() > 0 && progress->value() != progress->maximum())
            bound->cancelUpload();
        // A locked button means that an upload or one of startMovie's waits is still going on.
        // Only window kinds that ask for it through interruptsOnClose send the interrupt record
        // for this model.
        if (!uploadButton->isEnabled() && interruptsOnClose(bound->getCurrentDeviceUUID()))
            interruptVideoUpload();
    }
    if (signalsConnected) {
        signalsConnected = false;
        disconnectDevice();
    }
    pendingWhat.clear();
    // Released only after the cancel and interrupt above, which need the device. Waiting movie
    // steps now find that it differs from their target and stop, and the window needs
    // setCurrentDevice before its next use.
    device = nullptr;
    QWidget::closeEvent(event);
}
