#pragma once

#include <QColor>
#include <QDir>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "kxlibrary/imagestruct.h"
#include "kxlibrary/profileinformation.h"

class FontStyleGlobalWidget;
class KXActionCanvasWidget;
class KXProfileConfigurator;
class KXProfileEditor;
class LightSpripBrightness;
class LightSpripColor;
class LightStripToggleSwitch;
class LoadingBox;
class ScreenOffDisconnectOption;
class Zatrek77ProBackgroundMenu;
class Zatrek77ProLightStripMenu;
class KXDevice;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

// The settings dialog: one top-level window, made once by the main window and kept for the whole
// run, with a tab bar over pages of which one is visible. It edits the application's settings
// (language, start at login, resets, plugins) and those of the device the window shows; every
// device setting is sent to that device and kept under its model key and serial number.
class KXSetting : public QWidget
{
    Q_OBJECT
public:
    enum Page {
        GeneralPage,
        ScreenshotPage,
        DevicePage,
        ScenePage,
        PluginsPage,
        DeviceAddressPage,
        KeyCapSkinPage,
        StylePage,
        PageCount
    };

    explicit KXSetting(QWidget *parent = nullptr);
    ~KXSetting() override;

    // The one dialog; null while none exists.
    static KXSetting *GetInstance();

    // The window that made the dialog (not owned).
    QWidget *mainWindow = nullptr;
    // That window's key canvas, which the light colours and the background menu act on.
    void setActionCanvas(KXActionCanvasWidget *canvas);
    KXActionCanvasWidget *actionCanvas() const;

    // ---- Frame ---------------------------------------------------------------------------------
    Page currentPage() const;
    void showPage(Page page);
    QToolButton *toolButton(Page page) const { return m_toolButtons.value(page); }
    QWidget *page(Page page) const { return m_pages.value(page); }
    // Puts a page's content in place (the keycap skins, made by the keyboard subsystem).
    void setPageContent(Page page, QWidget *content);
    int keyboardLayout() const { return m_keyboardLayout; }

    // ---- Set by the main window ---------------------------------------------------------------
    // Folder of the plugins that come with the application.
    void setBuiltInPluginsFolder(const QString &folder) { m_builtInPluginsFolder = folder; }

    // ---- General tab -----------------------------------------------------------------------------
    QComboBox *languageComboBox() const { return m_languageCombo; }
    int languageIndex() const { return m_languageIndex; }
    QTreeWidgetItem *powerOnItem() const { return m_powerOnItem; }
    QTreeWidgetItem *minimizeItem() const { return m_minimizeItem; }
    QCheckBox *automaticallyDetectCheckBox() const { return m_automaticallyDetect; }
    QCheckBox *usageStatementCheckBox() const { return m_usageStatement; }
    QPushButton *resetCurrentDeviceButton() const { return m_resetCurrentDevButton; }
    QLabel *versionLabel() const { return m_versionLabel; }
    QPushButton *checkForUpdatesButton() const { return m_checkForUpdatesButton; }
    QLabel *poweredByLabel() const { return m_poweredBy; }

    static QString langNameToPathName(const QString &code);
    // Start at login: an XDG autostart entry "com.<name>.desktop" in the user's autostart folder.
    static QString autoLaunchFilePath(const QString &applicationName);
    static void setAppAutoLaunch(const QString &applicationName);
    static void setAppAutoMinimize(const QString &applicationName);
    static bool removeAppAutoLaunch(const QString &applicationName);
    static bool isAppAutoLaunchSet(const QString &applicationName);
    // Profile folders of one device (by manifest); deletes nothing.
    static QStringList CheckManifestFilesAndDelete(const QString &profilesFolder, const QString &model,
                                                   const QString &serial);
    // Removes the visible files directly in a folder of the application data; its sub-folders
    // and what they hold stay.
    static void deleteAllFilesInDirectory(const QString &folder);
    // The readable profile files directly in a folder: the ".kexoraProfile" ones, then the
    // ".takivProfile" ones, whatever the letter case of the ending.
    static QStringList readDefaultCurDevProfileFiles(const QString &folder);

    // ---- Device tab ------------------------------------------------------------------------------
    void setCurrentDevice(KXDevice *device);
    KXDevice *currentDevice() const;
    void updateDisplay(QString model, QString serial);
    void calibrateFunction(KXDevice *device);
    static bool GetDevUpdateToolCanUpdate_Version(const QString &model, const QString &version);
    // A keypad was connected: asks for its firmware offer (sigCheckFirmwareInBackground) when
    // the update tool can update the firmware it reports.
    void checkForUpdaterFirmwaresInBackground(const QString &model, const QString &version);
    // The busy indicator of the firmware check the update button started; null when none runs.
    LoadingBox *firmwareCheckBusyBox() const;
    qint64 getScreenOffTime(int index) const;
    int getDefaultScreenOffTimeIndex() const;
    static int getRotateIndex();
    static int getRotateAngle(int index);

    QLabel *serialNumberLabel() const { return m_serialValue; }
    QLabel *firmwareLabel() const { return m_firmwareValue; }
    QPushButton *updateFirmwareButton() const { return m_updateFirmwareButton; }
    QComboBox *rotationComboBox() const { return m_globalRotation; }
    QComboBox *deviceRotationComboBox() const { return m_deviceRotation; }
    QComboBox *osComboBox() const { return m_osCombo; }
    QComboBox *toggleSwitchComboBox() const { return m_toggleSwitch; }
    QComboBox *screenOffComboBox() const { return m_screenOff; }
    // The three-choice list of the keyboards; kept off screen.
    QComboBox *keyboardScreenOffComboBox() const { return m_keyboardScreenOff; }
    QSlider *brightnessSlider() const { return m_brightnessSlider; }
    QSlider *lightBrightnessSlider() const { return m_lightBrightnessSlider; }
    QComboBox *lightControlComboBox() const { return m_lightControl; }
    QCheckBox *vibrationCheckBox() const { return m_vibration; }
    QComboBox *sensitivityComboBox() const { return m_sensitivity; }
    QPushButton *calibrateButton() const { return m_calibrateButton; }
    QCheckBox *largeIconCheckBox() const { return m_largeIcon; }
    QPushButton *bootLogoButton() const { return m_bootLogoButton; }
    QCheckBox *touchSlideCheckBox() const { return m_touchSlide; }
    QCheckBox *touchClickCheckBox() const { return m_touchClick; }
    LightSpripBrightness *lightStripBrightnessRow() const { return m_stripBrightness; }
    LightSpripColor *lightStripColorRow() const { return m_stripColor; }
    ScreenOffDisconnectOption *screenOffDisconnectRow() const { return m_screenOffOption; }
    LightStripToggleSwitch *lightStripSwitchRow() const { return m_stripSwitch; }
    Zatrek77ProBackgroundMenu *backgroundMenuRow() const { return m_backgroundMenu; }
    Zatrek77ProLightStripMenu *lightStripMenuRow() const { return m_lightStripMenu; }
    // Whether a row (by its label's key, e.g. "OSTips") is shown on the Device tab.
    bool isDeviceRowShown(const QString &key) const;

    // ---- Plugins tab -----------------------------------------------------------------------------
    QCheckBox *obsPluginCheckBox() const { return m_obsPlugin; }
    QLabel *importPluginTipsLabel() const { return m_importTips; }
    static QString storeCacheFilePath();
    // Imports a plugin folder (".kxPlugin", ".takivPlugin") or archive (".kxPlugin.zip") through
    // the plugin installer; false when the path is not one or the import could not start.
    bool importPlugin(const QString &path);
    // Moves a file of the application data into a folder there (made when missing), replacing a
    // file of its name; false, with a log line, when it could not.
    static bool CutFileToDirectory(const QString &filePath, const QString &folder);
    // Moves each file directly in the folder into its sub-folder "backup".
    static void traverseDirectoryAndCutFile(const QDir &folder);

    // ---- Scene and Style pages -------------------------------------------------------------------
    KXProfileEditor *profileEditor() const { return m_profileEditor; }
    KXProfileConfigurator *profileConfigurator() const { return m_profileConfigurator; }
    FontStyleGlobalWidget *fontStyleGlobalWidget() const { return m_fontStyleGlobal; }

    // ---- Boot logo -------------------------------------------------------------------------------
    // The second stage of a two-stage boot logo: the stored still logo after a GIF.
    void changedLogoPlezel513();
    // The still logo kept for the two-stage family, and the default shipped beside the program.
    static QString plezel513LogoFolder();
    static QString plezel513LogoFile();
    static QString plezel513DefaultLogo();

    // ---- Screenshot page -------------------------------------------------------------------------
    // The capture tool's shape arguments for the checked options.
    QStringList screenshotArguments() const;
    QCheckBox *proportionalScalingCheckBox() const { return m_proportionalScaling; }
    QCheckBox *roundedCornersCheckBox() const { return m_roundedCorners; }
    QCheckBox *circularScreenshotCheckBox() const { return m_circularScreenshot; }

signals:
    void sigShowDebuggerWindow();
    void sigRestartApplication();
    void sigResetApplicationData();
    void sigLanguageChanged(const QString &code);
    void sigCheckForUpdates();
    void sigDisplayAngleChanged(KXDevice *device);
    void sigOSComboxIndexChanged(int index, bool fromDevice);
    void sigUpdateDeviceBrightnessDisplay();
    void sigPrintLog(const QString &text);
    // The update button's check: the receiver ends it with firmwareCheckFinished().
    void sigFirmwareUpdateRequested(const QString &toolName, const QString &version);
    void sigCheckFirmwareInBackground(const QString &model, const QString &version);
    void sigUpdateActionList(const QString &pluginName, const QString &pluginPath, bool isEnable);
    void sigPluginImportRefused(const QString &path, const QString &reason);
    // The profile editor's requests, re-emitted for the main window.
    void sigProfileItemPositionChanged(int oldIndex, int newIndex);
    void sigCreateProfile();
    void sigProfileAppIdentifierChanged(const ProfileInformation &newProfileInformation);
    void sigRenameProfile(const ProfileInformation &newProfileInformation);
    void sigRemoveProfile(const ProfileInformation &profileInformation, bool isLastProfile);
    void sigSwitchProfile(const QString &deviceUUID, const QString &ProfileUUID, QString serialNumber);
    void sigFontStyleGlobalChanged();
    // Boot-logo uploads: the main window runs the shared upload dialog on these.
    void sigShowUploadProgressDialog(const QString &deviceUUID, const QString &deviceSerialNumber);
    void sigSetIsPlezel513UpLoad(bool isPlezel513UpLoad = false);
    void sigCloseUploadProgressDialog();

public slots:
    void openEditProfileWidget();
    void initEditProfileWidget(QString device, QString currentDisplaySerialNumber);
    void updateProfileEditWidgetDisplay(const ProfileInformation &profileInformation, bool isRemove);
    void renameProfile(const ProfileInformation &newProfileInformation);
    void onToolButtonClicked();
    void checkForUpdates();
    void openCacheFolder();
    void switchLanguage(int position);
    // The profile panel's request to offer the edition's list for the current model again; the
    // first entry is then applied as if chosen.
    void onUpdateLanguageCombox();
    void bootUpItemClicked(QTreeWidgetItem *item, int column);
    void ResetCurrentDev();
    void resetApplicationData();
    void onRotateAngleChanged(int angleIndex);
    void onYiflan8ProOsComboChanged(int index);
    void clickLargeIconCheckBox(bool checked);
    void onScreenOffTimeChanged(qint64 time);
    void updateDeviceBrightDisplay(const QString &model, const QString &serial);
    void updateDeviceLightBrightDisplay(const QString &model, const QString &serial);
    void updateSerialNumberDisplay(const QString &serial);
    void updateDeviceBrightnessDisplay(int value);
    void updateAutomaticallyDetectState();
    void updateFirmwareVersionDisplay(const QString &version);
    void updateFirmware();
    // The update button's check has its answer: the button works again, the busy box goes.
    void firmwareCheckFinished();
    void changedLogo();
    void clickEnableOBSPluginCheckBox(bool checked);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A text shown by a widget, kept with its key so that a language switch redraws it.
    struct TextEntry
    {
        QPointer<QObject> target;
        QString key;
        QString defaultText;
        bool labelColon = false;
    };
    QString tr2(const QString &key, const QString &defaultText) const;
    // With `labelColon` the text is a word that others join too ("Rotate"), shown here as a
    // label: the colon of the language shown follows it, in every language alike.
    void bindText(QObject *target, const QString &key, const QString &defaultText, bool labelColon = false);
    void retranslate();

    void buildFrame();
    QWidget *buildGeneralPage();
    QWidget *buildDevicePage();
    QWidget *buildPluginsPage();
    QWidget *buildScreenshotPage();
    QWidget *buildDeviceAddressPage();
    QWidget *buildScenePage();
    QWidget *buildStylePage();
    void fillLanguageCombo();
    QComboBox *makeCombo(QWidget *parent);
    QWidget *addRow(QVBoxLayout *column, const QString &key, const QString &defaultText, QWidget *control,
                    bool labelColon = false);
    void setRowShown(const QString &key, bool shown);
    void readBackAutoLaunch();
    // Texts of the Device tab that depend on the model (logo caption, brightness wording).
    void refreshDeviceTexts(const QString &model);
    void sendPacket(const QByteArray &packet);
    void onScreenOffIndexChanged(int index);
    void onDeviceRotationChanged(int index);
    void onBrightnessChanged(int value);
    void onLightBrightnessChanged(int value);
    void onLightControlChanged(int index);
    void onVibrationToggled(bool on);
    void onToggleSwitchChanged(int index);
    void onSensitivityChanged(int index);
    void onLightColorChanged(int light, const QColor &colour);
    void requestRestart();
    // Boot logo (kxsetting_bootlogo.cpp).
    void uploadStillLogo(KXDevice *device, const QString &model, const QString &serial, const QString &path,
                         bool storedStill);
    void uploadGifLogo(KXDevice *device, const QString &model, const QString &serial, const QString &path);
    bool keepPlezel513Copy(const QString &chosenFile);
    void queueLogo(KXDevice *device, QList<ImageStruct> records);
    QString unconvertibleText() const;
    QString currentModelKey() const;

    static KXSetting *s_instance;

    QString m_editionId;
    int m_keyboardLayout = 0;
    int m_languageIndex = -1;
    QPointer<KXDevice> m_device;
    QString m_shownSerial;
    QString m_shownFirmware;
    QString m_builtInPluginsFolder;
    bool m_pluginDropEnabled = false;
    QList<TextEntry> m_texts;

    QButtonGroup *m_tabGroup = nullptr;
    QHash<int, QToolButton *> m_toolButtons;
    QHash<int, QWidget *> m_pages;

    // General tab.
    QLabel *m_versionLabel = nullptr;
    QPushButton *m_checkForUpdatesButton = nullptr;
    QComboBox *m_languageCombo = nullptr;
    QTreeWidget *m_bootTree = nullptr;
    QTreeWidgetItem *m_powerOnItem = nullptr;
    QTreeWidgetItem *m_minimizeItem = nullptr;
    QCheckBox *m_usageStatement = nullptr;
    QPushButton *m_resetCurrentDevButton = nullptr;
    QCheckBox *m_automaticallyDetect = nullptr;
    QLabel *m_poweredBy = nullptr;

    // Device tab: rows by the key of their label.
    QHash<QString, QWidget *> m_rows;
    QLabel *m_serialValue = nullptr;
    QLabel *m_firmwareValue = nullptr;
    QPushButton *m_updateFirmwareButton = nullptr;
    QPushButton *m_tutorialButton = nullptr;
    QComboBox *m_globalRotation = nullptr;
    QComboBox *m_osCombo = nullptr;
    QComboBox *m_toggleSwitch = nullptr;
    QComboBox *m_screenOff = nullptr;
    QComboBox *m_keyboardScreenOff = nullptr;
    QComboBox *m_deviceRotation = nullptr;
    QLabel *m_brightnessLabel = nullptr;
    QSlider *m_brightnessSlider = nullptr;
    QSlider *m_lightBrightnessSlider = nullptr;
    QComboBox *m_lightControl = nullptr;
    QComboBox *m_sensitivity = nullptr;
    QPushButton *m_calibrateButton = nullptr;
    QCheckBox *m_largeIcon = nullptr;
    QPushButton *m_bootLogoButton = nullptr;
    QCheckBox *m_touchSlide = nullptr;
    QCheckBox *m_touchClick = nullptr;
    QCheckBox *m_vibration = nullptr;
    LightSpripBrightness *m_stripBrightness = nullptr;
    LightSpripColor *m_stripColor = nullptr;
    ScreenOffDisconnectOption *m_screenOffOption = nullptr;
    LightStripToggleSwitch *m_stripSwitch = nullptr;
    Zatrek77ProBackgroundMenu *m_backgroundMenu = nullptr;
    Zatrek77ProLightStripMenu *m_lightStripMenu = nullptr;
    QPointer<KXActionCanvasWidget> m_canvas;
    QPointer<LoadingBox> m_firmwareBusy;

    // Plugins tab.
    QLabel *m_importTips = nullptr;
    QCheckBox *m_obsPlugin = nullptr;

    // Scene and Style pages.
    KXProfileEditor *m_profileEditor = nullptr;
    KXProfileConfigurator *m_profileConfigurator = nullptr;
    FontStyleGlobalWidget *m_fontStyleGlobal = nullptr;

    // Screenshot page.
    QCheckBox *m_proportionalScaling = nullptr;
    QCheckBox *m_roundedCorners = nullptr;
    QCheckBox *m_circularScreenshot = nullptr;
};

// The computer's display-sleep time in milliseconds: the X server's screen-saver time, 0 when it
// never starts; -1 when no X server can be asked.
int GetACSleepTimeout();
