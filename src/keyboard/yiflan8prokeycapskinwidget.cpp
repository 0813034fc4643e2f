#include "keyboard/yiflan8prokeycapskinwidget.h"

#include "common/custommessagebox.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/utilities.h"
#include "device/devicepacket.h"
#include "devicemodel/mequal71keypads.h"
#include "edition/devicedatasheet.h"
#include "keyboard/keyboardskinrules.h"
#include "keyboard/keycapskincontrols.h"
#include "kxlibrary/kxdevice.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressDialog>
#include <QPushButton>
#include <QRecursiveMutex>
#include <QTimer>
#include <QTransform>
#include <QVBoxLayout>

namespace {

// The sends of this page's transfers.
QRecursiveMutex sendMutex;

QString tr_(const QString &key, const QString &fallback)
{
    return LanguageUtilities::instance()->getTranslation(key, fallback);
}

QString keycapCountText()
{
    return QStringLiteral("keycaps size is not") + QString::number(KeyboardSkin::ImageCount);
}

} // namespace

QStringList &Yiflan8ProKeycapSkinWidget::ListCurrSkinImgAbsolutePaths()
{
    static QStringList paths;
    return paths;
}

Yiflan8ProKeycapSkinWidget::Yiflan8ProKeycapSkinWidget(DeviceProvider device, QWidget *parent)
    : QWidget(parent)
    , device_(std::move(device))
{
    setAttribute(Qt::WA_StyledBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setStyleSheet(QStringLiteral(
        "QWidget { background-color: rgb(48, 48, 48); } QPushButton { color: white; background-color: rgb(50, 50, "
        "50); border: 1px solid rgb(122, 122, 122); } QPushButton:hover { background-color: rgb(70, 70, 70); }"));

    auto *layout = new QVBoxLayout(this);
    layout->addStretch();
    auto *container = new QWidget(this);
    auto *grid = new QGridLayout(container);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    for (int k = 0; k < KeyboardSkin::KeysPerSet; ++k) {
        auto *label = new QLabel(container);
        label->setFixedSize(54, 54);
        label->setAlignment(Qt::AlignCenter);
        label->setScaledContents(true);
        label->setStyleSheet(
            QStringLiteral("QLabel {background-color: rgb(60,60,60);border: none;border-radius: 10px;}"));
        grid->addWidget(label, k / 3, k % 3);
        previews_ << label;
    }
    layout->addWidget(container, 0, Qt::AlignCenter);
    layout->addStretch();

    skinComboBox_ = new SubCombobox<ComboxItemData>(KeyboardSkin::SlotCount, this);
    applyButton_ = new QPushButton(this);
    KeycapSkinControls::setUpApplyButton(applyButton_, tr_(QStringLiteral("applyYiflan8"), QStringLiteral("应用")));
    connect(applyButton_, &QPushButton::clicked, this, &Yiflan8ProKeycapSkinWidget::onTransButttonClicked);

    auto *row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch();
    row->addWidget(skinComboBox_);
    row->addWidget(applyButton_);
    row->addStretch();
    layout->addLayout(row);

    progress_ = new QProgressDialog;
    progress_->setRange(0, 100);
    progress_->setLabelText(tr_(QStringLiteral("ImageTrans"), QStringLiteral("正在替换中，请您耐心等待...")));
    progress_->setCancelButton(nullptr);
    progress_->setFixedSize(450, 150);
    progress_->setWindowFlags(progress_->windowFlags() & ~Qt::WindowCloseButtonHint & ~Qt::WindowContextHelpButtonHint);
    progress_->setWindowModality(Qt::ApplicationModal);
    progress_->setWindowTitle(tr_(QStringLiteral("KeycapUploadTitle"), QStringLiteral("正在上传键帽")));
    progress_->setStyleSheet(QStringLiteral("QProgressDialog { background-color: #2D2D2D; } QLabel { color: white; }"));
    progress_->hide();
    progress_->reset();

    fillComboBox();
    hide();
}

Yiflan8ProKeycapSkinWidget::~Yiflan8ProKeycapSkinWidget()
{
    delete progress_;
}

void Yiflan8ProKeycapSkinWidget::fillComboBox()
{
    for (int slot = 0; slot < KeyboardSkin::SlotCount; ++slot) {
        const QString folder = KeyboardSkin::builtInFolder(slot);
        if (QFileInfo(folder).isDir())
            skinComboBox_->set_item(uint32_t(slot), {Mequal71Keypads::builtInStyleName(slot), folder, true});
    }
    for (int slot = 0; slot < KeyboardSkin::SlotCount; ++slot) {
        const QString folderName = KeyboardSkin::slotFolderName(slot);
        if (folderName.isEmpty() || KeyboardSkin::manifestImages(folderName).size() != KeyboardSkin::ImageCount)
            continue;
        QString name = KeyboardSkin::manifest(folderName).value(QStringLiteral("Name")).toString();
        if (name.isEmpty())
            name = Mequal71Keypads::builtInStyleName(slot);
        skinComboBox_->set_item(
            uint32_t(slot),
            {name, QDir::toNativeSeparators(KeyboardSkin::userSkinFolder() + QLatin1Char('/') + folderName), false});
    }
    connect(skinComboBox_, QOverload<int>::of(&QComboBox::activated), this, &Yiflan8ProKeycapSkinWidget::activate);

    const int display = displayIndexOfStoredChoice();
    if (display >= 0) {
        skinComboBox_->setCurrentIndex(display);
        emit skinComboBox_->activated(display);
    }
}

int Yiflan8ProKeycapSkinWidget::displayIndexOfStoredChoice() const
{
    const int count = skinComboBox_->count();
    if (count == 0)
        return -1;
    const int stored = Utilities::getSkinCap();
    for (int display = 0; display < count; ++display) {
        if (skinComboBox_->realIndex(display) == stored)
            return display;
    }
    return count - 1;
}

QStringList Yiflan8ProKeycapSkinWidget::listSkinImgAbsolutePaths(const ComboxItemData &item) const
{
    // Positions stay as the skin gives them: a built-in style by file name, a user skin in the
    // order of its manifest, so that every image goes to its own key.
    if (item.isBuiltIn)
        return KeyboardSkin::builtInImages(item.dirPath);
    if (!QFileInfo(item.dirPath).isDir())
        return {};
    return KeyboardSkin::manifestImages(QFileInfo(item.dirPath).fileName());
}

bool Yiflan8ProKeycapSkinWidget::chooseEntry(int displayIndex)
{
    if (displayIndex < 0 || displayIndex >= skinComboBox_->count())
        return false;
    skinComboBox_->setCurrentIndex(displayIndex);
    activate(displayIndex);
    return true;
}

void Yiflan8ProKeycapSkinWidget::activate(int displayIndex)
{
    const int real = skinComboBox_->realIndex(displayIndex);
    if (real < 0 || real >= skinComboBox_->items().size()) {
        qCritical() << "skinComboBox_, QOverload<int>::of(&QComboBox::activated) failed, skinInfo_ptr is invaild.";
        return;
    }
    const QStringList images = listSkinImgAbsolutePaths(skinComboBox_->items().at(real));
    updateSkinLabels(images);
    Utilities::saveSkinCap(real);
    ListCurrSkinImgAbsolutePaths() = images;
    emit sigComboxIdxChanged(real, Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());

    KXDevice *device = device_ ? device_() : nullptr;
    if (device && device->isHidDeviceOpen())
        device->queueRecords({DevicePacket::record(DevicePacket::styleSelectQueued(real))}, 0);
}

void Yiflan8ProKeycapSkinWidget::updateSkinLabels(const QStringList &paths) const
{
    if (paths.size() < KeyboardSkin::KeysPerSet || previews_.isEmpty())
        return;
    for (int k = 0; k < previews_.size() && k < KeyboardSkin::KeysPerSet; ++k) {
        QLabel *label = previews_.at(k);
        const QImage image(paths.at(k));
        if (image.isNull()) {
            label->clear();
            continue;
        }
        const QImage scaled = image.scaled(label->size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        QPixmap rounded(scaled.size());
        rounded.fill(Qt::transparent);
        QPainter painter(&rounded);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rounded.rect()), 12, 12);
        painter.setClipPath(clip);
        painter.drawImage(0, 0, scaled);
        painter.end();
        label->setPixmap(rounded);
    }
}

void Yiflan8ProKeycapSkinWidget::alertMessage(const QString &title, const QString &text)
{
    UiPrompts::Request request;
    request.kind = UiPrompts::Kind::Critical;
    request.parent = this;
    request.title = title;
    request.text = text;
    request.buttons = QMessageBox::Ok;
    UiPrompts::message(request);
}

bool Yiflan8ProKeycapSkinWidget::isKeyboardDevice(KXDevice *device) const
{
    return device && device->isHidDeviceOpen()
           && DeviceDatasheet::getOriginType(device->getCurrentDeviceUUID()) == DeviceOriginType::Yiflan8Family;
}

void Yiflan8ProKeycapSkinWidget::onAddKeycapSkin(const QString &skinDirName, const QString &skinName)
{
    Q_UNUSED(skinName)
    if (DeviceDatasheet::getOriginType(Utilities::getCurrentDevice()) != DeviceOriginType::Yiflan8Family) {
        alertMessage(tr_(QStringLiteral("Tips"), QStringLiteral("提示")),
                     tr_(QStringLiteral("TransferNotConnTipsYiflan8"),
                         QStringLiteral("当前设备不是 Yiflan8 系列或者未连接")));
        return;
    }
    // Twelve images that exist, not just twelve lines: a skin short of one would be taken now
    // and dropped at the next start.
    const QStringList images = KeyboardSkin::manifestImages(skinDirName);
    if (images.size() != KeyboardSkin::ImageCount) {
        alertMessage(tr_(QStringLiteral("Tips"), QStringLiteral("提示")), keycapCountText());
        return;
    }
    const ComboxItemData item{KeyboardSkin::manifestName(skinDirName),
                              QDir::toNativeSeparators(KeyboardSkin::userSkinFolder() + QLatin1Char('/') + skinDirName),
                              false};

    int slot = -1;
    if (skinComboBox_->filledCount() < int(skinComboBox_->capacity())) {
        for (int real = 0; real < skinComboBox_->items().size(); ++real) {
            if (!skinComboBox_->items().at(real).isFilled()) {
                slot = real;
                break;
            }
        }
        skinComboBox_->set_item(uint32_t(slot), item);
    } else {
        const auto confirm = UiPrompts::question(
            this, QString(QChar(0x200B)),
            tr_(QStringLiteral("TransferSpaceTips"),
                QStringLiteral("检测到您的设备当前皮肤数\n量已达上限，请问是否要替\n换已有的皮肤风格之一？")),
            QMessageBox::Yes | QMessageBox::No);
        if (confirm != QMessageBox::Yes)
            return;
        QInputDialog *choice = makeSelectDialog();
        if (!choice->findChild<QComboBox *>()) {
            qCritical() << "Yiflan8ProKeycapSkinWidget::onAddKeycapSkin failed, selectComboBox is invaild.";
            delete choice;
            return;
        }
        const int display = UiPrompts::execChoice(choice);
        if (display < 0)
            return;
        slot = skinComboBox_->realIndex(display);
        skinComboBox_->replace_item(uint32_t(display), item);
    }
    if (slot < 0) {
        qCritical() << "Yiflan8ProKeycapSkinWidget::onAddKeycapSkin failed, selectIdx is invaild.";
        return;
    }
    KeyboardSkin::setSlotFolderName(slot, skinDirName);
    updateSkinLabels(images);
    for (int display = 0; display < skinComboBox_->count(); ++display) {
        if (skinComboBox_->realIndex(display) == slot) {
            skinComboBox_->setCurrentIndex(display);
            emit skinComboBox_->activated(display);
            break;
        }
    }
}

QInputDialog *Yiflan8ProKeycapSkinWidget::makeSelectDialog()
{
    auto *dialog = new QInputDialog(this);
    KeycapSkinControls::setUpSlotChoice(dialog);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QStringList names;
    for (int display = 0; display < skinComboBox_->count(); ++display)
        names << skinComboBox_->itemText(display);
    dialog->setComboBoxItems(names);
    return dialog;
}

void Yiflan8ProKeycapSkinWidget::updateKeycapSkinWidget()
{
    const int display = displayIndexOfStoredChoice();
    if (display >= 0)
        skinComboBox_->setCurrentIndex(display);
}

// ---- Writing a skin into the keyboard ----------------------------------------------------------

void Yiflan8ProKeycapSkinWidget::onTransButttonClicked(bool clicked)
{
    Q_UNUSED(clicked)
    if (!isKeyboardDevice(device_ ? device_() : nullptr)) {
        alertMessage(tr_(QStringLiteral("Tips"), QStringLiteral("提示")),
                     tr_(QStringLiteral("TransferNotConnTipsYiflan8"),
                         QStringLiteral("当前设备不是 Yiflan8 系列或者未连接")));
        return;
    }
    const int slot = Utilities::getSkinCap();
    const auto answer = CustomMessageBox::showQuestion(LanguageUtilities::instance(), nullptr,
                                                       tr_(QStringLiteral("Tips"), QStringLiteral("提示")),
                                                       tr_(QStringLiteral("IsApplyYiflan8"),
                                                           QStringLiteral("是否应用")));
    if (answer == QMessageBox::Yes)
        transferSpecifyComboxIdxSkin(slot);
}

void Yiflan8ProKeycapSkinWidget::transferSpecifyComboxIdxSkin(int slot)
{
    // One transfer at a time: two would interleave their images and their slot selections.
    if (isTransferring()) {
        qWarning() << "Keyboard skin: a transfer is still running";
        return;
    }
    if (slot < 0 || slot >= skinComboBox_->items().size() || !skinComboBox_->items().at(slot).isFilled()) {
        qCritical() << "skinComboBox_, QOverload<int>::of(&QComboBox::activated) failed, skinInfo_ptr is invaild.";
        return;
    }
    const QStringList images = listSkinImgAbsolutePaths(skinComboBox_->items().at(slot));
    if (images.size() != KeyboardSkin::ImageCount) {
        alertMessage(tr_(QStringLiteral("Tips"), QStringLiteral("提示")), keycapCountText());
        return;
    }
    KXDevice *device = device_ ? device_() : nullptr;
    if (!device || !device->isHidDeviceOpen())
        return;

    emit sigTransferSkinStarted(QString(), QString());
    {
        QMutexLocker lock(&sendMutex);
        device->sendRecordNow(DevicePacket::record(DevicePacket::styleSelect(slot + 1)), false);
    }
    transferDevice_ = device;
    transferImages_ = images;
    transferSlot_ = slot;
    transferPosition_ = 0;
    applyButton_->setEnabled(false);
    transferTimer_ = new QTimer(this);
    transferTimer_->setInterval(imagePauseMs_);
    connect(transferTimer_, &QTimer::timeout, this, &Yiflan8ProKeycapSkinWidget::sendNextImage);
    transferTimer_->start();
    emit sigTransferSkinFinished(QString(), QString());
    sendNextImage();
}

void Yiflan8ProKeycapSkinWidget::sendNextImage()
{
    if (!transferTimer_)
        return;
    // The device goes away when it is unplugged: nothing more is sent to it.
    if (!transferDevice_ || !transferDevice_->isHidDeviceOpen()) {
        endTransfer(false);
        return;
    }
    const QString path = transferImages_.value(transferPosition_);
    QImage image(path);
    if (image.isNull()) {
        qCritical().noquote() << "operator()"
                              << ": pixmap is not exists." << path;
        endTransfer(false);
        return;
    }
    image = image.transformed(QTransform().rotate(90), Qt::SmoothTransformation);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // A picture that does not encode is not sent as an empty one: the transfer ends failed.
    if (!image.save(&buffer, "JPG", -1) || jpeg.isEmpty()) {
        qCritical().noquote() << "The key cap picture could not be encoded:" << path;
        endTransfer(false);
        return;
    }

    const QList<ImageStruct> records = DevicePacket::skinKeyRecords(jpeg, transferPosition_, transferSlot_,
                                                                    transferSlot_);
    if (records.size() != 2) {
        endTransfer(false);
        return;
    }
    {
        QMutexLocker lock(&sendMutex);
        transferDevice_->queueRecords({records.at(0)}, 0);
        transferDevice_->queueRecords({records.at(1)}, 0);
    }
    progress_->setValue(transferPosition_ * 100 / KeyboardSkin::ImageCount);
    ++transferPosition_;
    if (transferPosition_ >= KeyboardSkin::ImageCount)
        endTransfer(true);
}

void Yiflan8ProKeycapSkinWidget::endTransfer(bool complete)
{
    if (transferTimer_) {
        transferTimer_->stop();
        transferTimer_->deleteLater();
        transferTimer_ = nullptr;
    }
    transferDevice_.clear();
    transferImages_.clear();
    // Never left on screen: the dialog has no button of its own.
    progress_->close();
    progress_->reset();
    applyButton_->setEnabled(true);
    emit sigTransferSkinEnded(complete);
}
