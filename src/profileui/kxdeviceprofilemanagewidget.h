#pragma once

#include "common/kxradiobutton.h"
#include "kxlibrary/profileinformation.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

class KXBaseSelectButton;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidgetItem;

// The profile column at the side of the main window: the profiles of the device being worked on,
// in the user's order, the current one checked; a bar to create, remove and edit profiles; the
// device chooser and the picture of the model. The panel never switches a device itself: it
// moves its check mark and announces the profile (sigSelectProfile,
// sigSelectProfileAndUpdatePage); the main window makes it current and saves the choice.
//
// kxdeviceprofilemanagewidget.cpp builds and fills the panel, _operations.cpp keeps the list in
// step with the store and switches.
class KXDeviceProfileManageWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KXDeviceProfileManageWidget(QWidget *parent = nullptr);
    ~KXDeviceProfileManageWidget() override;

    void initProfileWidgetDisplay(const QString &deviceUUID);
    void updateEquipmentModelImage(const QString &deviceUUID);
    void setCurrentDisplayDevice(const QString &deviceName, const QString &serialNumber);
    void updateDisplayDeviceList(const QString &deviceName, const QString &serialNumber);
    void changeDisplayDevice(const QString &oldName, const QString &oldSerialNumber, const QString &newName,
                             const QString &newSerialNumber);
    QList<ProfileInformation> getProfileInformationList() const;
    void onAdjustProfileDisplaySequence(int from, int to);
    // The first profile button at or after the position, then from the top (wrapping); null when
    // the list holds none.
    KXRadioButton *GetNextAvailableKXRadioButton(int index) const;
    // The first profile button at or before the position, then from the bottom; null when none.
    KXRadioButton *GetPreviousAvailableKXRadioButton(int index) const;
    void updateDeviceStyle(QString deviceUUID);

    // The model's picture: the resource path ("" for none) and whether the save button shows.
    static QString equipmentPicture(const QString &deviceUUID, bool *showSaveButton = nullptr);
    // The picture the panel shows for a model: its layout drawn from its replica, or the fixed
    // picture where no drawing fits.
    static QPixmap modelPicture(const QString &deviceUUID, const QString &fixedPicture, const QSize &size);

    // For the window and tests: the parts of the panel.
    KXBaseSelectButton *deviceChooser() const { return deviceSelectButton; }
    QWidget *profileList() const { return profileListWidget; }
    QVBoxLayout *profileLayout() const { return profileListLayout; }
    QPushButton *keyboardHeaderButton() const { return keyboardSceneButton; }
    QPushButton *scenesHeaderButton() const { return scenesButton; }
    QLabel *equipmentLabel() const { return equipmentModelImageLabel; }
    QPushButton *saveButton() const { return saveSettingsButton; }
    ProfileInformation entryOf(KXRadioButton *button) const { return profileButtonMap.value(button); }

signals:
    void sigSelectTheme(QWidgetItem *theme);
    void sigThemeNameChaged(QWidgetItem *theme, QString newThemeName);
    void sigSelectProfile(ProfileInformation profileInformation);
    void sigSelectProfileAndUpdatePage(ProfileInformation profileInformation, int page);
    void sigCreateProfile();
    void sigRemoveProfile(ProfileInformation profileInformation);
    void sigOpenEditProfileWidget();
    void sigUsbDeviceChanged(QString deviceName, QString serialNumber);
    void sigSaveSettings();
    void sigUpdateLanguageCombox();
    void sigShowTransferMode(bool mode);

public slots:
    void onAddProfile(const ProfileInformation &profileInformation);
    void onProfileAppIdentifierChanged(const ProfileInformation &newProfileInformation);
    void onRenameProfile(const ProfileInformation &newProfileInformation);
    void onDeleteProfile(const ProfileInformation &profileInformation);
    void onSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, QString serialNumber);
    void onSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, int page, QString serialNumber);
    void onSwitchToDefaultProfile(const QString &deviceUUID, QString serialNumber);
    void onSwitchToPreviousProfile(const QString &deviceUUID, QString serialNumber);
    void onSwitchToNextProfile(const QString &deviceUUID, QString serialNumber);
    void onSwitchToDefaultTheme();
    KXRadioButton *getCurrentClickedButton() { return currentClickedButton; }
    KXRadioButton *getPreClickedButton() { return preClickedButton; }
    void onClickRemoveProfile();
    void onDeviceChanged(int index);

private slots:
    void onClickProfileItem(KXRadioButton *tmpProfielItem);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    void buildDeviceChooser();
    KXRadioButton *makeProfileButton(const ProfileInformation &entry);
    // The keyboard header for the listed keyboard profile; false when it is not the keyboard's
    // own profile (then nothing changes).
    void addKeyboardHeader(KXRadioButton *button, const ProfileInformation &entry, QList<QString> *order);
    // A second profile named "Keyboard" of a keyboard model becomes "Keyboard_" everywhere.
    void renameSecondKeyboardProfile(KXRadioButton *button, const QString &modelKey);
    // The model's display order with the panel's profiles in the panel's order.
    QList<QString> displayOrderWithPanel(const QString &deviceUUID) const;
    void saveDisplayOrder(const QString &deviceUUID);
    ProfileInformation entryAt(int position) const;
    KXRadioButton *buttonAt(int position) const;
    void check(KXRadioButton *button);
    void publishCount();
    static bool isPanelDevice(const QString &deviceUUID, const QString &serialNumber);
    void switchByName(const QString &deviceUUID, const QString &ProfileUUID, QString serialNumber, int page,
                      bool pageForm);

    QWidget *profileListWidget = nullptr;
    QScrollArea *profileScrollArea = nullptr;
    QVBoxLayout *profileListLayout = nullptr;
    QWidget *profileEditToolWidget = nullptr;
    QWidget *deviceManageWidget = nullptr;
    QLabel *deviceTipsLabel = nullptr;
    KXBaseSelectButton *deviceSelectButton = nullptr;
    QPushButton *saveSettingsButton = nullptr;
    QLabel *equipmentModelImageLabel = nullptr;
    QHash<KXRadioButton *, ProfileInformation> profileButtonMap;
    QPointer<KXRadioButton> currentClickedButton;
    QPointer<KXRadioButton> preClickedButton;
    bool keyboardProfileShown = false;
    QPointer<QPushButton> keyboardSceneButton;
    QPointer<QPushButton> scenesButton;
    // The profile that was current when "Keyboard Scene" was last clicked.
    QPointer<KXRadioButton> rememberedProfileButton;
};
