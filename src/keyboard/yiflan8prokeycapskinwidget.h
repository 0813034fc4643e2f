#pragma once

#include "keyboard/subcombobox.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class KXDevice;
class QInputDialog;
class QLabel;
class QProgressDialog;
class QPushButton;
class QTimer;

// The key-cap skin page of a Yiflan8Pro keyboard: the skins of the keyboard's five slots in a
// combo box, six previews of the chosen one, the choice remembered and selected on the keyboard,
// newly installed skins taken into a free slot (or, after asking, in place of one), and the apply
// button that writes the chosen skin's twelve images into its slot.
//
// Packets name the slot itself (the entry's real index), also when an empty slot lies before it
// in the box; the remembered choice ("SkinCap/index") is that slot too, as the keyboard reports it.
class Yiflan8ProKeycapSkinWidget : public QWidget
{
    Q_OBJECT
public:
    struct ComboxItemData
    {
        QString name;
        QString dirPath;
        bool isBuiltIn = true;
        bool isFilled() const { return !name.isEmpty() || !dirPath.isEmpty(); }
    };

    // The device the page works on, asked for whenever it is needed (the settings dialog's
    // current device).
    using DeviceProvider = std::function<KXDevice *()>;

    explicit Yiflan8ProKeycapSkinWidget(DeviceProvider device, QWidget *parent = nullptr);
    ~Yiflan8ProKeycapSkinWidget() override;

    // The image files of the entry activated last (for the keyboard replica's skin keys).
    static QStringList &ListCurrSkinImgAbsolutePaths();

    QStringList listSkinImgAbsolutePaths(const ComboxItemData &item) const;
    SubCombobox<ComboxItemData> *comboBox() const { return skinComboBox_; }
    QPushButton *applyButton() const { return applyButton_; }
    QList<QLabel *> previewLabels() const { return previews_; }
    bool isTransferring() const { return transferTimer_ != nullptr; }

    // Chooses an entry as the user does in the combo box (its previews, the stored choice, the
    // keyboard's slot); false when no entry is shown at that position.
    bool chooseEntry(int displayIndex);
    // Writes the skin of a slot into the keyboard (after the checks of the apply button).
    void transferSpecifyComboxIdxSkin(int slot);
    // Time between two images of a transfer (tests shorten it).
    void setImagePause(int ms) { imagePauseMs_ = ms; }

public slots:
    void onAddKeycapSkin(const QString &skinDirName, const QString &skinName);
    void updateKeycapSkinWidget();

signals:
    void sigComboxIdxChanged(int32_t index, QString deviceUUID = QString(), QString serialNumber = QString());
    void sigTransferSkinStarted(QString deviceUUID = QString(), QString serialNumber = QString());
    void sigTransferSkinFinished(QString deviceUUID = QString(), QString serialNumber = QString());
    // The images of a transfer reached the keyboard's queue (true), or it stopped early.
    void sigTransferSkinEnded(bool complete);

private slots:
    void onTransButttonClicked(bool clicked);

private:
    void fillComboBox();
    void activate(int displayIndex);
    int displayIndexOfStoredChoice() const;
    void updateSkinLabels(const QStringList &paths) const;
    void alertMessage(const QString &title, const QString &text);
    // Which entry a new skin replaces: the names of the filled entries in box order; the dialog
    // is the page's child and goes when closed.
    QInputDialog *makeSelectDialog();
    bool isKeyboardDevice(KXDevice *device) const;
    void sendNextImage();
    void endTransfer(bool complete);

    DeviceProvider device_;
    SubCombobox<ComboxItemData> *skinComboBox_ = nullptr;
    QPushButton *applyButton_ = nullptr;
    QProgressDialog *progress_ = nullptr;
    QList<QLabel *> previews_;

    // The running transfer.
    QTimer *transferTimer_ = nullptr;
    QPointer<KXDevice> transferDevice_;
    QStringList transferImages_;
    int transferSlot_ = 0;
    int transferPosition_ = 0;
    int imagePauseMs_ = 400;
};
