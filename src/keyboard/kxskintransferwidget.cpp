/*
 * Fills the slot combo box from the stored pack folders and writes a slot's pictures into the
 * keypad, either for the upload button or for a pack given to transferPack. Both routes count in
 * with enterTransfer, take the picture files in natural order, send them one by one through
 * sendBytesToDevice and count out with leaveTransfer as the last step. Worker code reaches the
 * device through onGuiThread, which hands over a job and waits on the state in Transfers.
 * endTransfers sets the ending flag there, which wakes those waits and the pauses, and then blocks
 * until no worker is left.
 */
#include "keyboard/kxskintransferwidget.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/custommessagebox.h"
#include "common/kxsettings.h"
#include "common/languageutilities.h"
#include "common/utilities.h"
#include "device/devicemoderules.h"
#include "device/devicepacket.h"
#include "device/keycappack.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/mequal71keypads.h"
#include "keyboard/keycapskincontrols.h"
#include "kxlibrary/kxdevice.h"

#include <QBuffer>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>
#include <QPushButton>
#include <QRecursiveMutex>
#include <QThread>
#include <QtConcurrent>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

using namespace DeviceModeRules;

namespace {

// Header and picture of one image go to the device together, whoever sends.
QRecursiveMutex sendMutex;

QString translated(const QString &key, const QString &fallback)
{
    return LanguageUtilities::instance()->getTranslation(key, fallback);
}

// The first command byte of a picture, naming its group. Calculator and keyboard pictures are sent
// with eighteenKeys true, digit pictures with false, and only KeyboardGroup moves the gap counter.
constexpr quint8 CalculatorGroup = 0x11;
constexpr quint8 KeyboardGroup = 0x1F;
constexpr quint8 DigitGroup = 0xFF;

} // namespace

bool myCompareFileNames(const QFileInfo &first, const QFileInfo &second)
{
    return KeycapPack::compareFileNames(first, second);
}

// What the transfer workers share with the GUI thread. `ending` is set on the GUI thread only, so
// a call a worker handed to the GUI thread either runs while the worker waits for it or not at
// all. `running` counts the workers inside the panel.
struct KXSKinTransferWidget::Transfers
{
    // Guards both fields below and also the local done flag of each onGuiThread call.
    std::mutex mutex;
    // One condition serves three events: a finished GUI job, the start of the ending and a worker
    // leaving. Waiters therefore test their own predicate, and notifiers must use notify_all,
    // since notify_one could wake the wrong waiter.
    std::condition_variable changed;
    // Goes from false to true once and is not cleared again, so a panel that has ended its
    // transfers starts no new one.
    bool ending = false;
    int running = 0;
};


KXSKinTransferWidget::KXSKinTransferWidget(KXDeviceDisplayWidget *view, QWidget *parent)
    : QWidget(parent)
    , settingsPath_(QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/skin.plist")))
    , keycapFolder_(QDir::toNativeSeparators(Utilities::getAppDataLocation() + QStringLiteral("/keycap")))
    , view_(view)
    , modelKey_(view ? view->getCurrentDeviceUUID() : QString())
    , transfers_(std::make_shared<Transfers>())
{
    const KXSettings &settings = KXSettings::file(settingsPath_);
    comboBox_ = new QComboBox(this);
    transferButton_ = new QPushButton(this);
    // Created without a parent, so the destructor has to delete it.
    progress_ = new QProgressDialog;
    progress_->setLabelText(translated(QStringLiteral("ImageTrans"), QStringLiteral("正在替换中，请您耐心等待...")));
    progress_->setCancelButtonText(translated(QStringLiteral("Cancel"), QStringLiteral("取消")));
    progress_->setRange(0, 100);

    comboBox_->setFixedSize(110, 30);
    comboBox_->setEditable(false);
    comboBox_->setFocusPolicy(Qt::NoFocus);
    comboBox_->setMaxVisibleItems(5);
    // The text takes the palette's colours, so it greys like every disabled text while the menu
    // holds still for a write; the face is then the window's, as a disabled button's is.
    comboBox_->setStyleSheet(QStringLiteral(
        "QComboBox { padding: 2px; border: 1px solid palette(window); border-radius: 6px; background: "
        "palette(button); padding-left: 25px; } QComboBox:disabled { background: palette(window); border-color: "
        "palette(mid); } QComboBox QAbstractItemView { background: palette(window); color: palette(text); "
        "border-radius: 6px; font-size: 12px; outline: 0px; padding-left: 23px; padding-right: 2px; } "
        "QComboBox::drop-down { width: 15px; right: 0; } QScrollBar { width: 13px; background: palette(button); } "
        "QScrollBar::handle { background: palette(light); "
        "border-radius: 2px; min-height: 20px; } QScrollBar::add-line, QScrollBar::sub-line { height: 0px; background: "
        "none; } QScrollBar::add-page, QScrollBar::sub-page { background: none; }"));

    // Empty for a model without built-in styles. The combo box then has no entries and its index
    // is -1, which showSlotOnKeypad ignores.
    const QStringList names = entryNames(modelKey_);
    for (int i = 0; i < names.size(); ++i) {
        const QString folderName = settings.value(Mequal71Keypads::packSlotKey(modelKey_, i)).toString();
        // A stored name is used only when it names a pack folder inside the key-cap folder.
        const QString folder = KeycapPack::packFolderPath(keycapFolder_, folderName);
        const QString name = folder.isEmpty() ? QString() : getNameByManifestFile(folder);
        // Entry i stays slot i: a pack without a name shows the slot's own name.
        if (!name.isEmpty()) {
            comboBox_->addItem(name);
            slotFolders_[i] = folderName;
        } else {
            comboBox_->addItem(names.at(i));
            slotFolders_[i] = QString();
        }
    }
    // Connected before the stored index is announced below, because that signal is what runs the
    // handler for the first time.
    connect(comboBox_, QOverload<int>::of(&QComboBox::activated), this, &KXSKinTransferWidget::onComboxCallback);
    const int stored = settings.value(QStringLiteral("ttcomboBox"), 0).toInt();
    comboBox_->setCurrentIndex(stored);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user. It is
    // emitted by hand so that the stored style gets its preview and is selected on the keypad too.
    emit comboBox_->activated(stored);

    KeycapSkinControls::setUpApplyButton(transferButton_,
                                         translated(QStringLiteral("Reload"), QStringLiteral("上传到设备")));
    connect(transferButton_, &QPushButton::clicked, this, &KXSKinTransferWidget::onTransButttonCallback);

    progress_->setFixedSize(450, 150);
    progress_->setWindowFlags(progress_->windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->setWindowTitle(translated(QStringLiteral("KeycapUploadTitle"), QStringLiteral("正在上传键帽")));
    progress_->setCancelButton(nullptr);
    progress_->setStyleSheet(QStringLiteral(
        "QProgressDialog { background-color: #2D2D2D; color: white; } QLabel, QProgressBar { color: white; }"));
    progress_->hide();
    // A new QProgressDialog starts a timer that would show it by itself after a few seconds. reset
    // stops that timer, so the dialog stays hidden until openProgress.
    progress_->reset();

    KeycapSkinControls::setUpSlotChoice(&slotChoice_);

    auto *layout = new QHBoxLayout(this);
    layout->setSpacing(10);
    layout->addStretch();
    layout->addWidget(comboBox_);
    layout->addWidget(transferButton_);
    layout->addStretch();
}

KXSKinTransferWidget::~KXSKinTransferWidget()
{
    // No worker may use this panel once it is gone.
    endTransfers();
    // Comes after the wait, since a worker still running would post its progress to this dialog.
    delete progress_;
}

// Runs on the GUI thread. The wait releases the mutex, so workers can see the flag and count
// themselves out. A worker blocked in onGuiThread or pause is woken by the notification and gets
// false, which is why blocking the GUI thread here does not lock both sides up. A second call
// finds the count at zero and returns at once.
void KXSKinTransferWidget::endTransfers()
{
    std::unique_lock<std::mutex> lock(transfers_->mutex);
    transfers_->ending = true;
    transfers_->changed.notify_all();
    transfers_->changed.wait(lock, [this] { return transfers_->running == 0; });
}

// Flag and count are handled under one lock. Otherwise endTransfers could see zero workers between
// the test and the increment, and the panel could go while a worker was just starting. Each true
// result needs exactly one leaveTransfer.
bool KXSKinTransferWidget::enterTransfer()
{
    std::lock_guard<std::mutex> lock(transfers_->mutex);
    if (transfers_->ending)
        return false;
    ++transfers_->running;
    return true;
}

void KXSKinTransferWidget::leaveTransfer()
{
    // The panel may be destroyed as soon as the count is down: only the shared state is used.
    const std::shared_ptr<Transfers> shared = transfers_;
    {
        std::lock_guard<std::mutex> lock(shared->mutex);
        --shared->running;
    }
    shared->changed.notify_all();
}

// A snapshot only: the flag may be set right after the return. Loops ask again before each
// picture.
bool KXSKinTransferWidget::ending() const
{
    std::lock_guard<std::mutex> lock(transfers_->mutex);
    return transfers_->ending;
}

bool KXSKinTransferWidget::pause(int milliseconds)
{
    std::unique_lock<std::mutex> lock(transfers_->mutex);
    // wait_for returns the predicate's value, so a full wait gives true and an ending panel gives
    // false. A length of zero or less does not wait but still reports the ending.
    return !transfers_->changed.wait_for(lock, std::chrono::milliseconds(qMax(0, milliseconds)),
                                         [this] { return transfers_->ending; });
}

// Does not use Qt's blocking queued call, because endTransfers may hold the GUI thread while it
// waits for this very worker. The job is queued instead, and the worker waits for either its
// completion or the ending. Jobs may capture the caller's locals by reference, because the caller
// does not return while its job can still run.
bool KXSKinTransferWidget::onGuiThread(const std::function<void()> &job)
{
    // Queuing to the own thread and then waiting would never end, so the job runs directly,
    // without a look at the ending flag.
    if (QThread::currentThread() == thread()) {
        job();
        return true;
    }
    // The queued call holds its own references to the shared state and to the done flag, so both
    // outlive a worker that has stopped waiting.
    const std::shared_ptr<Transfers> shared = transfers_;
    auto done = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        this,
        [shared, done, job] {
            {
                // The worker has given up waiting: what `job` refers to is gone.
                std::lock_guard<std::mutex> lock(shared->mutex);
                if (shared->ending)
                    return;
            }
            // Runs without the mutex, so a job may itself call methods that lock it, such as
            // ending. The flag cannot change meanwhile, as it is set on this same thread.
            job();
            {
                std::lock_guard<std::mutex> lock(shared->mutex);
                *done = true;
            }
            shared->changed.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(shared->mutex);
    shared->changed.wait(lock, [&] { return *done || shared->ending; });
    // Still under the lock. A job that finished just before the ending counts as run, so its
    // results may be used.
    return *done;
}

// The position in the list is the slot number, which the constructor relies on when it pairs names
// with stored packs.
QStringList KXSKinTransferWidget::entryNames(const QString &modelKey)
{
    if (!Mequal71Keypads::hasBuiltInStyles(modelKey))
        return {};
    QStringList names;
    for (int slot = 0; slot < Mequal71Keypads::SlotCount; ++slot)
        names << Mequal71Keypads::builtInStyleName(slot);
    return names;
}

bool KXSKinTransferWidget::hasBuiltInTransfer(const QString &modelKey)
{
    return Mequal71Keypads::hasBuiltInStyles(modelKey);
}

QAbstractButton *KXSKinTransferWidget::applyButton()
{
    return transferButton_;
}

// Gives an empty string when no manifest can be opened or none has an object under "lang"; the
// constructor then falls back to the slot's built-in name. If "lang" is there but the name is
// missing or not a string, the result is "undefined", which is not empty, so the pack keeps its
// slot.
QString KXSKinTransferWidget::getNameByManifestFile(const QString &folder) const
{
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files);
    for (const QFileInfo &file : files) {
        if (file.fileName().compare(QLatin1String("manifest.json"), Qt::CaseInsensitive) != 0)
            continue;
        QFile manifest(file.absoluteFilePath());
        if (!manifest.open(QIODevice::ReadOnly))
            continue;
        const QJsonValue lang = QJsonDocument::fromJson(manifest.readAll()).object().value(QStringLiteral("lang"));
        if (!lang.isObject())
            continue;
        // Any language string other than exactly "en" selects the Chinese name.
        const QString member = Utilities::getLanguageString(QStringLiteral("Brenwick")) == QLatin1String("en")
                                   ? QStringLiteral("en_name")
                                   : QStringLiteral("zh_name");
        const QJsonValue name = lang.toObject().value(member);
        return name.isString() ? name.toString() : QStringLiteral("undefined");
    }
    return QString();
}

void KXSKinTransferWidget::onComboxCallback(int index)
{
    if (!view_)
        return;
    const int mode = view_->getDisplayMode();
    // In other display modes a choice changes neither the preview nor the keypad, and it is not
    // stored.
    if (mode != DisplayCalculatorCaps && mode != DisplayDigitCaps)
        return;
    view_->showKeycapPicture(mode);
    applySkinToDevice();
    // Read back by the constructor as the entry to start with.
    KXSettings::file(settingsPath_).setValue(QStringLiteral("ttcomboBox"), index);
}

void KXSKinTransferWidget::applySkinToDevice()
{
    showSlotOnKeypad(comboBox_->currentIndex());
}

void KXSKinTransferWidget::showSlotOnKeypad(int slot)
{
    // With no style chosen there is nothing to apply (the record would be empty).
    if (slot < 0)
        return;
    QPointer<KXDevice> device = view_ ? view_->getCurrentDevice() : QPointer<KXDevice>();
    // Only selects the slot on the keypad; the pictures already in it are not sent again.
    if (device && device->isHidDeviceOpen())
        device->queueRecords({DevicePacket::skinApplyRecord(slot)}, 0);
}

// Called at the start of each transfer, so that the gap counting of the keyboard pictures begins
// at zero and is not influenced by the last picture of the previous run.
void KXSKinTransferWidget::resetSendBytesToDeviceArgs()
{
    gapCounter_ = 0;
    previousImagePath_.clear();
}

// The workers read these values without a lock, so set them before a transfer starts.
void KXSKinTransferWidget::setPauses(int lockedMs, int afterMs, int groupMs)
{
    lockedPauseMs_ = lockedMs;
    afterPauseMs_ = afterMs;
    groupPauseMs_ = groupMs;
}

// False both for a closed or vanished device and for an ending panel; a caller that must tell them
// apart asks ending as well.
bool KXSKinTransferWidget::deviceOpen()
{
    // Asked on the GUI thread, where the view's device lives and goes.
    bool open = false;
    auto ask = [this, &open] {
        QPointer<KXDevice> device = view_ ? view_->getCurrentDevice() : QPointer<KXDevice>();
        open = device && device->isHidDeviceOpen();
    };
    return onGuiThread(ask) && open;
}

bool KXSKinTransferWidget::sendBytesToDevice(const QString &path, int index, bool eighteenKeys, int slot,
                                             const QByteArray &command)
{
    // Decoded and encoded as PNG again, so the device gets PNG data whatever format the file has.
    // This happens before the lock is taken, so that it does not hold up another sender.
    QImage image(path);
    if (image.isNull()) {
        qCritical().noquote() << "+++++========="
                              << "sendBytesToDevice"
                              << "pixmap is not exists." << ('"' + path + '"');
        return false;
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The round trip through char keeps the bits: 0xFF may be stored as -1 in a signed char and
    // becomes 255 again here, so it still equals DigitGroup. An empty command counts as 0.
    const quint8 commandByte = command.isEmpty() ? 0 : quint8(command.at(0));

    // The mutex belongs to the file, not to the panel, so pictures from two panels cannot mix
    // either. It also covers the gap counter and the previous path.
    QMutexLocker lock(&sendMutex);
    if (commandByte == KeyboardGroup) {
        // The key positions are in the file names; a folder name must not move them.
        gapCounter_ = DevicePacket::nextSkinGapCounter(gapCounter_, QFileInfo(previousImagePath_).fileName(),
                                                       QFileInfo(path).fileName());
        // Stored after the counter is computed, since the step depends on the previous name and
        // the current one together.
        previousImagePath_ = path;
    }
    const QList<ImageStruct> records = DevicePacket::skinImageRecords(png, commandByte, slot, index, eighteenKeys,
                                                                      gapCounter_);
    bool sent = false;
    auto send = [this, &records, &sent] {
        QPointer<KXDevice> device = view_ ? view_->getCurrentDevice() : QPointer<KXDevice>();
        // Exactly two records are expected, the header and the picture. With any other number
        // nothing is queued and the result is false. The device is looked up here again because it
        // may have gone since the last picture.
        if (records.size() == 2 && device && device->isHidDeviceOpen()) {
            device->queueRecords({records.at(0)}, 0);
            device->queueRecords({records.at(1)}, 0);
            sent = true;
        }
    };
    // Returning here releases the mutex through the locker.
    if (!onGuiThread(send))
        return false;
    // The lock is still held, so no other picture can follow within this time. It is released
    // before the second pause, which slows down this transfer only. An ending panel cuts both
    // short.
    pause(lockedPauseMs_);
    lock.unlock();
    pause(afterPauseMs_);
    // True means that both records were queued, not that the keypad has confirmed them.
    return sent;
}

// Does not wait for the GUI thread. The strings are copied into the queued call, and Qt drops that
// call if the panel is destroyed before it runs.
void KXSKinTransferWidget::error(const QString &titleKey, const QString &titleDefault, const QString &textKey,
                                 const QString &textDefault)
{
    // A transfer that was ended has nothing to complain about.
    if (ending())
        return;
    // The view is asked on the GUI thread, where it lives and goes.
    QMetaObject::invokeMethod(
        this,
        [this, titleKey, titleDefault, textKey, textDefault] {
            if (view_)
                view_->tickMessageError(translated(titleKey, titleDefault), translated(textKey, textDefault));
        },
        Qt::QueuedConnection);
}

// Queued to the dialog's thread. Calls posted by one worker run in the order they were posted, so
// opening, progress and closing cannot overtake each other.
void KXSKinTransferWidget::setProgress(int value)
{
    QProgressDialog *dialog = progress_;
    QMetaObject::invokeMethod(
        progress_, [dialog, value] { dialog->setValue(value); }, Qt::QueuedConnection);
}

void KXSKinTransferWidget::openProgress()
{
    // Shown as the first picture goes: a transfer takes ten seconds and more.
    QProgressDialog *dialog = progress_;
    QMetaObject::invokeMethod(
        progress_,
        [dialog] {
            // reset clears what the last transfer left behind, and show makes the dialog appear
            // now instead of after its minimum duration.
            dialog->reset();
            dialog->setValue(0);
            dialog->show();
        },
        Qt::QueuedConnection);
}

void KXSKinTransferWidget::closeProgress()
{
    QProgressDialog *dialog = progress_;
    QMetaObject::invokeMethod(
        progress_, [dialog] { dialog->close(); }, Qt::QueuedConnection);
}

// Touches the dialog directly, unlike closeProgress, so it has to be called on the GUI thread.
void KXSKinTransferWidget::resetTransferProgress()
{
    progress_->close();
    progress_->setValue(0);
}

// Waits until the signals have been emitted, so this is done before the first picture is sent.
void KXSKinTransferWidget::stopCellAnimations()
{
    onGuiThread([this] {
        if (!view_)
            return;
        for (KXActionCanvasLabel *cell : view_->getActionCanvasLabelList())
            emit cell->sigTryToStopMotionGraphMovie();
    });
}

QStringList KXSKinTransferWidget::sortedFiles(const QString &folder) const
{
    // Unsorted on purpose: the order comes from myCompareFileNames. The position in this list
    // decides which key a picture goes to, so plain text order, with 10 before 2, would put
    // pictures on the wrong keys.
    QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    std::sort(files.begin(), files.end(), myCompareFileNames);
    QStringList paths;
    for (const QFileInfo &file : std::as_const(files))
        paths << file.absoluteFilePath();
    return paths;
}

// Sends only the groups of the current display mode: calculator and keyboard pictures for the
// calculator caps, otherwise the 30 digit pictures. In the sorted skin folder, positions 2 to 37
// are the calculator pictures and 38 to 67 the digit pictures; the first two files are not sent.
bool KXSKinTransferWidget::mequal71LocalTransferBtnCallback(int slot)
{
    stopCellAnimations();
    resetSendBytesToDeviceArgs();
    const QString pack = slotFolders_.value(slot);
    // A slot without a pack uses the pictures beside the program, numbered from one: slot 0 reads
    // mequal71-style1.
    const QString skinFolder = !pack.isEmpty()
                                   ? KeycapPack::skinFolder(keycapFolder_, pack)
                                   : QDir::toNativeSeparators(QCoreApplication::applicationDirPath()
                                                              + QStringLiteral("/skin/mequal71-style%1").arg(slot + 1));
    const QStringList files = skinFolder.isEmpty() ? QStringList() : sortedFiles(skinFolder);
    bool calculator = false;
    // Read once, so a change of display mode during the transfer does not switch the groups
    // halfway.
    if (!onGuiThread([this, &calculator] { calculator = view_ && view_->getDisplayMode() == DisplayCalculatorCaps; }))
        return false;
    // Never past the pictures present: a short folder is reported like an empty one.
    if (files.size() < (calculator ? 38 : KeycapPack::SkinPictureCount)) {
        qWarning().noquote() << "key-cap style" << slot + 1 << "not sent:" << skinFolder << "holds" << files.size()
                             << "pictures";
        error(QStringLiteral("TransferFailed"), QStringLiteral("传输失败"), QStringLiteral("TransferTips"),
              QStringLiteral("下载内容出现错误，请稍后重试"));
        return false;
    }
    openProgress();
    int sent = 0;
    if (!calculator) {
        for (int index = 0; index < 30 && !ending(); ++index) {
            // The bool result adds 0 or 1. Index 0 takes file 38 and index 29 takes file 67.
            sent += sendBytesToDevice(files.at(index + 38), index, false, slot, QByteArray(1, char(DigitGroup)));
            // Ends at 29 * 100 / 30 = 96. The maximum of 100 is not reached, where QProgressDialog
            // would reset itself; closeProgress does the closing.
            setProgress(index * 100 / 30);
        }
        closeProgress();
        // One picture not queued, or a loop cut short by the ending, makes the result false, and
        // the style is then not recorded as uploaded.
        return sent == 30;
    }
    for (int index = 0; index < 36; ++index) {
        if (ending()) {
            closeProgress();
            return false;
        }
        sent += sendBytesToDevice(files.at(index + 2), index, true, slot, QByteArray(1, char(CalculatorGroup)));
        setProgress(index * 100 / 58);
    }
    const QString keyboardFolder = skinFolder + QLatin1Char('/') + KeycapPack::keyboardFolderName();
    if (!QFileInfo(keyboardFolder).isDir()) {
        error(QStringLiteral("TransferFailed"), QStringLiteral("传输失败"), QStringLiteral("DirNotExist"),
              QStringLiteral("文件夹不存在"));
        closeProgress();
        return false;
    }
    // Counted before the first of them is sent, so that the loop below cannot index past the end.
    const QStringList keyboardFiles = sortedFiles(keyboardFolder);
    if (keyboardFiles.size() < KeycapPack::KeyboardPictureCount) {
        error(QStringLiteral("TransferFailed"), QStringLiteral("传输失败"), QStringLiteral("TransferTips"),
              QStringLiteral("下载内容出现错误，请稍后重试"));
        closeProgress();
        return false;
    }
    for (int index = 0; index < KeycapPack::KeyboardPictureCount && !ending(); ++index) {
        sent += sendBytesToDevice(keyboardFiles.at(index), index, true, slot, QByteArray(1, char(KeyboardGroup)));
        // Continues the calculator group's scale: its last picture gives 35 * 100 / 58 = 60, the
        // first one here 36 * 100 / 58 = 62.
        setProgress((36 + index) * 100 / 58);
    }
    closeProgress();
    return sent == 36 + KeycapPack::KeyboardPictureCount;
}

// Unlike the built-in path, this one sends all three groups whatever the display mode. The pack is
// checked as a whole first, so an incomplete one is refused before any picture goes out.
bool KXSKinTransferWidget::mequal71PlavudTransferBtnCallback(const QString &packFolderName, int slot)
{
    stopCellAnimations();
    const KeycapPack::Check pack = KeycapPack::checkPack(keycapFolder_, packFolderName);
    if (!pack.ok) {
        // Separates a folder that cannot be found from one with unusable content, for the error
        // text only.
        const bool missing = KeycapPack::skinFolder(keycapFolder_, packFolderName).isEmpty();
        error(QStringLiteral("TransferFailed"), QStringLiteral("传输失败"),
              missing ? QStringLiteral("DirNotExist") : QStringLiteral("TransferTips"),
              missing ? QStringLiteral("文件夹不存在") : QStringLiteral("下载内容出现错误，请稍后重试"));
        return false;
    }
    resetSendBytesToDeviceArgs();
    openProgress();
    // Sends one picture; false stops the whole transfer. The progress argument counts in
    // ninetieths: the first calculator picture has 2 and shows 2 percent, the last digit picture
    // has 89 and shows 98.
    auto step = [&](const QString &path, int index, bool eighteen, quint8 command, int progress) {
        if (ending())
            return false;
        if (!deviceOpen()) {
            error(QStringLiteral("TransferFailed"), QStringLiteral("传输失败"), QStringLiteral("TransferTips"),
                  QStringLiteral("下载内容出现错误，请稍后重试"));
            return false;
        }
        sendBytesToDevice(path, index, eighteen, slot, QByteArray(1, char(command)));
        setProgress(progress * 100 / 90);
        return !ending();
    };
    for (int index = 0; index < 36; ++index) {
        if (!step(pack.skinFiles.at(index + 2), index, true, CalculatorGroup, index + 2))
            return false;
    }
    for (int index = 0; index < KeycapPack::KeyboardPictureCount; ++index) {
        if (!step(pack.keyboardFiles.at(index), index, true, KeyboardGroup, index + 38))
            return false;
    }
    // False here means that the panel began to end during the pause, so the digit group is not
    // started.
    if (!pause(groupPauseMs_))
        return false;
    for (int index = 0; index < 30; ++index) {
        if (!step(pack.skinFiles.at(index + 38), index, false, DigitGroup, index + 60))
            return false;
    }
    closeProgress();
    return true;
}

// Runs on the caller's thread and returns when the transfer is over. It leaves slotFolders_ alone;
// the combo box entry is up to the caller, through setSlotFolder.
bool KXSKinTransferWidget::transferPack(const QString &packFolderName, int slot)
{
    if (!enterTransfer())
        return false;
    qInfo().noquote() << "key-cap pack" << packFolderName << "goes into style slot" << slot + 1 << "of keypad"
                      << modelKey_;
    const bool sent = mequal71PlavudTransferBtnCallback(packFolderName, slot);
    if (sent) {
        QString key;
        // The key depends on the serial number, which is asked of the view on the GUI thread. It
        // stays empty when the view is gone or the panel is ending, and then nothing is recorded.
        onGuiThread([this, slot, &key] { key = uploadedKey(slot); });
        // Has the same form as slotContent, so a later press of the button recognises the pack and
        // asks whether to upload it again.
        if (!key.isEmpty())
            KXSettings::file(settingsPath_).setValue(key, QStringLiteral("pack:") + packFolderName);
    }
    qInfo().noquote() << "key-cap pack" << packFolderName
                      << (sent ? "written into style slot" : "not written into style slot") << slot + 1;
    // Has to stay behind the last use of a member, as the panel may be destroyed right after it.
    leaveTransfer();
    return sent;
}

void KXSKinTransferWidget::onTransButttonCallback()
{
    const int index = comboBox_->currentIndex();
    // Key and content are taken here on the GUI thread and passed to the worker as copies, so the
    // record matches the slot the user was asked about.
    const QString key = uploadedKey(index);
    const QString content = slotContent(index);
    // "Again" only when this very style already went into this slot of this keypad.
    const bool again = !key.isEmpty() && KXSettings::file(settingsPath_).value(key).toString() == content;
    const QString question = again
                                 ? translated(QStringLiteral("IsReloadAgain"),
                                              QStringLiteral("是否将%1的键帽再次上传到设备？"))
                                 : translated(QStringLiteral("IsReload"), QStringLiteral("是否将%1的键帽上传到设备？"));
    const auto answer = CustomMessageBox::showQuestion(LanguageUtilities::instance(), nullptr,
                                                       translated(QStringLiteral("Tips"), QStringLiteral("提示")),
                                                       question.arg(comboBox_->itemText(index)));
    if (answer != QMessageBox::Yes)
        return;
    // One transfer at a time: a second would interleave its pictures and share the counters.
    if (buttonTransferRunning_)
        return;
    // Counted in before the worker starts: the panel waits for it before it goes.
    if (!enterTransfer())
        return;
    // Set here and cleared in the finish step of runButtonTransfer, both on the GUI thread, so it
    // needs no lock.
    buttonTransferRunning_ = true;
    transferButton_->setEnabled(false);
    (void)QtConcurrent::run([this, index, key, content] {
        runButtonTransfer(index, key, content);
        leaveTransfer();
    });
}

QString KXSKinTransferWidget::slotContent(int slot) const
{
    const QString pack = slotFolders_.value(slot);
    return pack.isEmpty() ? QStringLiteral("style") : QStringLiteral("pack:") + pack;
}

// An empty key means that there is no view to ask; callers then neither compare nor store
// anything.
QString KXSKinTransferWidget::uploadedKey(int slot) const
{
    return view_ ? Mequal71Keypads::uploadedStyleKey(modelKey_, view_->getCurrentDeviceSerialNumber(), slot)
                 : QString();
}

// Worker side of the button: moves the keypad to another slot, writes the pictures, records the
// success and restores the selection. The normal exits go through finish, which enables the
// controls again and emits transferFinished.
void KXSKinTransferWidget::runButtonTransfer(int slot, const QString &uploadedKey, const QString &content)
{
    auto finish = [this](bool complete) {
        QMetaObject::invokeMethod(
            this,
            [this, complete] {
                buttonTransferRunning_ = false;
                comboBox_->setEnabled(true);
                transferButton_->setEnabled(true);
                emit transferFinished(complete);
            },
            Qt::QueuedConnection);
    };
    if (!deviceOpen()) {
        error(QStringLiteral("Tips"), QStringLiteral("提示"), QStringLiteral("ConnectNotTips"),
              QStringLiteral("当前设备未连接"));
        finish(false);
        return;
    }
    if (!hasBuiltInTransfer(modelKey_)) {
        finish(false);
        return;
    }
    int current = 0;
    // The keypad shows another slot while this one is rewritten. The menu and the view stay on
    // the style being written, and the menu holds still until the write ends.
    if (!onGuiThread([this, slot, &current] {
            current = comboBox_->currentIndex();
            comboBox_->setEnabled(false);
            showSlotOnKeypad(nextSlot(slot));
        }))
        return;
    qInfo().noquote() << "key-cap style" << slot + 1 << "goes to keypad" << modelKey_;
    const bool complete = mequal71LocalTransferBtnCallback(slot);
    qInfo().noquote() << "key-cap style" << slot + 1
                      << (complete ? "written into the keypad" : "not written completely");
    // Only a complete write is recorded. After a partial one the earlier record stays as it was.
    if (complete && !uploadedKey.isEmpty())
        KXSettings::file(settingsPath_).setValue(uploadedKey, content);
    // setCurrentIndex alone would not run the handler, so it is called directly to bring the
    // keypad back to the chosen slot. This also happens after a failed write, since the keypad was
    // moved away in either case.
    if (!onGuiThread([this, current] {
            comboBox_->setCurrentIndex(current);
            onComboxCallback(current);
        }))
        return;
    finish(complete && !ending());
}
