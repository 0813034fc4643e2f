#pragma once

#include "device/keycapskinslots.h"

#include <QByteArray>
#include <QFileInfo>
#include <QInputDialog>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class KXDeviceDisplayWidget;
class QComboBox;
class QProgressDialog;
class QPushButton;

// Natural order of two file names (digits compared as numbers), the order every skin folder's
// pictures are taken in.
bool myCompareFileNames(const QFileInfo &first, const QFileInfo &second);

// The key-cap skin strip of a Mequal71 keypad's device view: the keypad's five style slots in a
// combo box (a built-in style or a downloaded pack per slot), the preview and slot selection on
// choosing one, and the button that writes the chosen slot's pictures into the keypad again.
// The view shows it in the key-cap display modes and imports downloaded packs through it.
//
// Transfers run on a worker thread; the records reach the device on the GUI thread, where the
// device is checked before each picture, so a keypad unplugged in the middle gets nothing more.
// A worker never waits for the GUI thread once the panel is ending (endTransfers): the view and
// the panel stop their transfers at once and wait for them without the GUI thread being needed.
class KXSKinTransferWidget : public QWidget, public KeycapSkinSlots
{
    Q_OBJECT
public:
    KXSKinTransferWidget(KXDeviceDisplayWidget *view, QWidget *parent = nullptr);
    ~KXSKinTransferWidget() override;

    // The entry names of a model's built-in styles; none for a model without them.
    static QStringList entryNames(const QString &modelKey);
    static bool hasBuiltInTransfer(const QString &modelKey);

    QString getNameByManifestFile(const QString &folder) const;
    void applySkinToDevice();
    void resetSendBytesToDeviceArgs();
    // Sends one picture (header and PNG) to the keypad; false when it was not sent.
    bool sendBytesToDevice(const QString &path, int index, bool eighteenKeys, int slot, const QByteArray &command);
    // The built-in path: true when every picture of the slot went to the keypad.
    bool mequal71LocalTransferBtnCallback(int slot);
    bool mequal71PlavudTransferBtnCallback(const QString &packFolderName, int slot);

    // Pauses of a transfer (tests shorten them): with the lock held and after each picture, and
    // between the keyboard group and the last group of a pack.
    void setPauses(int lockedMs, int afterMs, int groupMs);
    QProgressDialog *progressDialog() const { return progress_; }
    QPushButton *transferButton() const { return transferButton_; }

    // KeycapSkinSlots
    QWidget *panelWidget() override { return this; }
    QComboBox *slotComboBox() override { return comboBox_; }
    QAbstractButton *applyButton() override;
    QInputDialog *slotChoiceDialog() override { return &slotChoice_; }
    QString slotFolder(int slot) const override { return slotFolders_.value(slot); }
    void setSlotFolder(int slot, const QString &folderName) override { slotFolders_[slot] = folderName; }
    QString skinSettingsFile() const override { return settingsPath_; }
    QString displayNameOfPack(const QString &packFolderPath) override { return getNameByManifestFile(packFolderPath); }
    void showSlotOnKeypad(int slot) override;
    bool transferPack(const QString &packFolderName, int slot) override;
    void resetTransferProgress() override;
    void endTransfers() override;

public slots:
    void onComboxCallback(int index);
    void onTransButttonCallback();

signals:
    // The button's transfer ended (true: every picture was queued).
    void transferFinished(bool complete);

private:
    struct Transfers;
    // Runs `job` on the GUI thread and waits for it; false (and `job` not run) once the panel is
    // ending. On the GUI thread it runs at once.
    bool onGuiThread(const std::function<void()> &job);
    // Waits that long, or less when the panel is ending; false then.
    bool pause(int milliseconds);
    bool ending() const;
    // A worker counts itself in (false once the panel is ending) and out again.
    bool enterTransfer();
    void leaveTransfer();
    bool deviceOpen();
    void error(const QString &titleKey, const QString &titleDefault, const QString &textKey,
               const QString &textDefault);
    void setProgress(int value);
    void openProgress();
    void closeProgress();
    void stopCellAnimations();
    QStringList sortedFiles(const QString &folder) const;
    void runButtonTransfer(int slot, const QString &uploadedKey, const QString &content);
    // What a slot holds as it is recorded once written into the keypad: "style" for the built-in
    // style, "pack:<folder>" for a pack.
    QString slotContent(int slot) const;
    // The record of what was written into that slot of the keypad shown (empty without one).
    QString uploadedKey(int slot) const;

    QComboBox *comboBox_ = nullptr;
    QPushButton *transferButton_ = nullptr;
    QMap<int, QString> slotFolders_;
    QProgressDialog *progress_ = nullptr;
    QInputDialog slotChoice_;
    QString settingsPath_;
    QString keycapFolder_;
    QPointer<KXDeviceDisplayWidget> view_;
    QString modelKey_;
    int gapCounter_ = 0;
    QString previousImagePath_;
    int lockedPauseMs_ = 100;
    int afterPauseMs_ = 200;
    int groupPauseMs_ = 1000;
    bool buttonTransferRunning_ = false;
    std::shared_ptr<Transfers> transfers_;
};
