#include "device/kxdevicedisplaywidget.h"

#include "common/kxsettings.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "device/devicemoderules.h"
#include "device/keycappack.h"
#include "device/keycapskinslots.h"
#include "device/mequal71custommessagebox.h"
#include "device/viewpartplaces.h"
#include "devicemodel/mequal71keypads.h"
#include "devicemodel/modelgroups.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QGuiApplication>
#include <QCoreApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QtConcurrent>

using namespace DeviceModeRules;

namespace {

// Both dialogs of the import stand with their lower-right corner at the centre of the primary
// screen.
QPoint dialogPlace(const QWidget &question)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QPoint centre = screen ? screen->geometry().center() : QPoint();
    return centre - QPoint(question.width(), question.height());
}

} // namespace

void KXDeviceDisplayWidget::setKeycapSkinSlots(KeycapSkinSlots *skinSlots)
{
    keycapSkinSlots = skinSlots;
    keycapSkinPanel = skinSlots ? skinSlots->panelWidget() : nullptr;
    // The strip stands below the key-cap picture and shows in the key-cap modes only.
    if (keycapSkinPanel && outerLayout && keycapSkinPanel->parentWidget() == this) {
        // Above the line that says how to reach the other display modes.
        const int hint = displayModeHint ? outerLayout->indexOf(displayModeHint.data()) : -1;
        outerLayout->insertWidget(hint >= 0 ? hint - 1 : outerLayout->count(), keycapSkinPanel);
        keycapSkinPanel->hide();
    }
    if (keycapSkinPanel && (keypadDisplayMode == DisplayCalculatorCaps || keypadDisplayMode == DisplayDigitCaps))
        changeDisplayMode(keypadDisplayMode);
}

void KXDeviceDisplayWidget::setKeyboardWebPage(QWidget *page)
{
    keyboardWebPage = page;
    // Under the keyboard's keys, taking the height the property inspector leaves.
    if (page && outerLayout && page->parentWidget() == this)
        outerLayout->addWidget(page, 1);
    // The help keeps clear of the page's controls wherever they move.
    if (auto *places = dynamic_cast<ViewPartPlaces *>(page)) {
        const QPointer<KXDeviceDisplayWidget> view(this);
        places->whenPlacesChange([view] {
            if (view && view->noUseDeviceButton && view->noUseDeviceButton->isVisible())
                view->placeHelpButton();
        });
    }
}

KeycapSkinSlots *KXDeviceDisplayWidget::getKeycapSkinSlots() const
{
    return keycapSkinPanel ? keycapSkinSlots : nullptr;
}

bool KXDeviceDisplayWidget::compareFileNames(const QFileInfo &first, const QFileInfo &second)
{
    return KeycapPack::compareFileNames(first, second);
}

bool KXDeviceDisplayWidget::isKeycapTransferRunning() const
{
    return keycapTransfer.isRunning();
}

void KXDeviceDisplayWidget::finishKeycapTransfer()
{
    // The transfer waits for this thread between pictures: it is stopped first, so the wait
    // below never waits on itself.
    if (KeycapSkinSlots *skinSlots = getKeycapSkinSlots())
        skinSlots->endTransfers();
    keycapTransfer.waitForFinished();
}

void KXDeviceDisplayWidget::onAddKeyPadPack(QString keypad, QString name)
{
    qInfo() << Q_FUNC_INFO << keypad << name;
    const LanguageUtilities *language = LanguageUtilities::instance();

    // The pack goes into this view's keypad, so this view's model decides.
    if (!ModelGroups::isMequal71Family(modelKey)) {
        tickMessageError(language->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示")),
                         language->getTranslation(QStringLiteral("TransferNotConnTips"),
                                                  QStringLiteral("当前设备不是Mequal71系列或者未连接")));
        return;
    }

    // The folder name comes from a downloaded file: nothing of the pack is read, and nothing is
    // changed, before it has proved to be a complete pack inside the key-cap folder.
    const KeycapPack::Check pack = KeycapPack::checkPack(KeycapPack::keycapFolder(), keypad);
    if (!pack.ok) {
        qWarning().noquote() << "onAddKeyPadPack: pack refused:" << keypad << "-" << pack.reason;
        tickMessageError(language->getTranslation(QStringLiteral("TransferFailed"), QStringLiteral("传输失败")),
                         language->getTranslation(QStringLiteral("DirNotExist"), QStringLiteral("文件夹不存在")));
        return;
    }

    if (keypadDisplayMode != DisplayCalculatorCaps) {
        changeDisplayMode(DisplayCalculatorCaps);
        instructModeAfterConnected(DisplayCalculatorCaps);
    }

    KeycapSkinSlots *skinSlots = getKeycapSkinSlots();
    if (!skinSlots)
        return;
    if (isKeycapTransferRunning()) {
        qWarning() << "onAddKeyPadPack: a pack is still being transferred";
        return;
    }

    const QString settingsFile = skinSlots->skinSettingsFile();
    const bool dontAsk =
        KXSettings::file(settingsFile).value(Mequal71Keypads::doNotAskAgainKey(modelKey), false).toBool();
    Mequal71CustomMessageBox question(settingsFile, this, modelKey);
    const QPoint place = dialogPlace(question);
    if (!dontAsk) {
        question.move(place);
        if (question.exec() != QDialog::Accepted)
            return;
    }

    QStringList labels;
    const QString keycapFolder = KeycapPack::keycapFolder();
    for (int i = 0; i < SlotCount; ++i) {
        const QString folder = skinSlots->slotFolder(i);
        // Stored folder names are read only as plain names inside the key-cap folder.
        if (!folder.isEmpty() && KeycapPack::isPlainFolderName(folder))
            labels.append(
                skinSlots->displayNameOfPack(QDir::toNativeSeparators(keycapFolder + QLatin1Char('/') + folder)));
        else
            labels.append(Mequal71Keypads::builtInStyleName(i));
    }
    QInputDialog *choice = skinSlots->slotChoiceDialog();
    if (!choice)
        return;
    choice->setComboBoxItems(labels);
    choice->move(place);
    const int slot = UiPrompts::execChoice(choice);
    if (slot < 0 || slot >= SlotCount)
        return;

    // The keypad leaves the slot that is about to be overwritten; the menu and the view stay on
    // it, so that they show what is being written.
    const QComboBox *slotBox = skinSlots->slotComboBox();
    if (slotBox && slot == slotBox->currentIndex())
        skinSlots->showSlotOnKeypad(nextSlot(slot));

    startKeycapTransfer(pack.folderName, slot, name);
}

void KXDeviceDisplayWidget::startKeycapTransfer(const QString &packFolder, int slot, const QString &name)
{
    KeycapSkinSlots *skinSlots = getKeycapSkinSlots();
    if (!skinSlots)
        return;

    // Keys pressed on the keypad during the transfer are not handled, and the slot controls
    // stay still until it ends.
    if (kxCurrentDevice)
        disconnect(kxCurrentDevice.data(), &KXDevice::sigHandleKeyEvents, nullptr, nullptr);
    if (skinSlots->slotComboBox())
        skinSlots->slotComboBox()->setEnabled(false);
    if (skinSlots->applyButton())
        skinSlots->applyButton()->setEnabled(false);

    const QString settingsFile = skinSlots->skinSettingsFile();
    const QString slotKey = Mequal71Keypads::packSlotKey(modelKey, slot);
    // Guards checked on the GUI thread only: the steps after the transfer are dropped when the
    // view or the panel has gone meanwhile.
    const QPointer<KXDeviceDisplayWidget> view(this);
    const QPointer<QWidget> panel(keycapSkinPanel);

    keycapTransfer = QtConcurrent::run([=] {
        const bool sent = skinSlots->transferPack(packFolder, slot);
        if (sent && !slotKey.isEmpty())
            KXSettings::file(settingsFile).setValue(slotKey, packFolder);

        QMetaObject::invokeMethod(
            qApp,
            [=] {
                if (!view || !panel)
                    return;
                view->finishKeycapImport(skinSlots, sent, packFolder, slot, name);
            },
            Qt::QueuedConnection);
    });
}

void KXDeviceDisplayWidget::finishKeycapImport(KeycapSkinSlots *skinSlots, bool sent, const QString &packFolder,
                                               int slot, const QString &name)
{
    QComboBox *box = skinSlots->slotComboBox();
    if (sent) {
        if (box)
            box->setItemText(slot, name);
        skinSlots->setSlotFolder(slot, packFolder);
    } else {
        skinSlots->resetTransferProgress();
    }
    // The keypad shows the slot again, as if the user had chosen it.
    if (box) {
        box->setCurrentIndex(slot);
        emit box->activated(slot);
    }
    if (kxCurrentDevice) {
        connect(kxCurrentDevice.data(), &KXDevice::sigHandleKeyEvents, this,
                [this](int code, int value) { emit sigHandleKeyEvents(kxCurrentDevice, code, value); });
    }
    if (box)
        box->setEnabled(true);
    if (skinSlots->applyButton())
        skinSlots->applyButton()->setEnabled(true);
    if (sent) {
        OkDialog done(this);
        done.exec();
    }
}

void KXDeviceDisplayWidget::tickMessageError(QString title, QString content)
{
    QMetaObject::invokeMethod(
        this,
        [this, title, content] {
            // Through the prompt seam, so that tests answer it like every other box.
            UiPrompts::Request request;
            request.kind = UiPrompts::Kind::Critical;
            request.parent = this;
            request.title = title;
            request.text = content;
            request.buttons = QMessageBox::Ok;
            request.styleSheet = QStringLiteral(
                "QLabel { color: white; } QPushButton { background-color: #2D2D2D; color: white; border: 2px solid white; "
                "border-radius: 5px; padding: 6px 12px; }QPushButton:hover { background-color: #333333; }QPushButton:pressed "
                "{ background-color: black; color: white; }");
            UiPrompts::message(request);
        },
        Qt::QueuedConnection);
}
