#pragma once

#include "profile/actiondata.h"
#include "profile/fileinformation.h"
#include "kxlibrary/kxdevice.h"

#include <QByteArray>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <array>

// What a cell holds and keeps: its action (states, settings, title style, sub-actions), where it
// sits (device, serial number, profile and page, controller kind, location, column and row,
// strip order, target), the writing of its action into the page's manifest, its custom image
// files and a new action's starting values. It knows no widget: composing, running and the
// device writer read it from any thread, and tests use it on its own. Changes that others show
// or announce are told with the signals below.
class KXCellRecord : public QObject
{
    Q_OBJECT
public:
    explicit KXCellRecord(KXDevice *device);
    ~KXCellRecord() override;

    // ---- The cell's address (cellrecord.cpp) -------------------------------------------------
    void setCurrentDevice(KXDevice *device);
    KXDevice *getCurrentDevice() const;
    // The serial number of the keypad the cell belongs to: its device's once the device has
    // one, else the one the cell's view gave it (a view may learn its keypad's serial number only
    // when the keypad connects). Plugins know the keypad by this and the model key.
    QString getSerialNumber() const;
    void setSerialNumber(const QString &serialNumber);
    void setCurrentProfileName(const QString &name);
    QString getCurrentProfileName() const;
    void setCurrentProfilePath(const QString &path);
    QString getCurrentProfilePath() const;
    void setCurrentMainProfileName(const QString &name);
    QString getCurrentMainProfileName() const;
    void setCurrentMainProfilePath(const QString &path);
    QString getCurrentMainProfilePath() const;
    void setController(const QString &controllerKind);
    QString getController() const;
    // While it lives, the record answers with `kind` as its controller kind, unannounced: a
    // picture drawn in the look of another kind. The kind comes back after it.
    class ControllerScope
    {
    public:
        ControllerScope(KXCellRecord &record, const QString &kind)
            : m_record(record)
            , m_previous(record.controller)
        {
            record.controller = kind;
        }
        ~ControllerScope() { m_record.controller = m_previous; }
        ControllerScope(const ControllerScope &) = delete;
        ControllerScope &operator=(const ControllerScope &) = delete;

    private:
        KXCellRecord &m_record;
        const QString m_previous;
    };
    void setSrcController(const QString &controllerKind);
    QString getSrcController() const;
    void setLocation(int location);
    int getLocation() const;
    void setColumn(int column);
    int getColumn() const;
    void setRow(int row);
    int getRow() const;
    void setTouchbarItemOrder(int order);
    int getTouchbarItemOrder() const;
    void setTarget(int target);
    int getTarget() const;
    QString getPluginFilePath() const;
    QString getCurrentDeviceUUID() const;
    // The device's model key followed by the serial number; empty without a device.
    QString getDeviceUUIDAndSerialNumber();
    int getMultiActionItemIndex() const;
    void setMultiActionItemIndex(int index);
    // While it lives, the record answers for the step at `index` (-1: the cell's own action)
    // whatever step the editor has selected; the selection comes back after it.
    class SubjectScope
    {
    public:
        SubjectScope(KXCellRecord &record, int index)
            : m_record(record)
            , m_previous(record.getMultiActionItemIndex())
        {
            record.setMultiActionItemIndex(index);
        }
        ~SubjectScope() { m_record.setMultiActionItemIndex(m_previous); }
        SubjectScope(const SubjectScope &) = delete;
        SubjectScope &operator=(const SubjectScope &) = delete;

    private:
        KXCellRecord &m_record;
        const int m_previous;
    };
    // The state index and the state list of the subject: the cell's own action, or the
    // sub-action selected by multiActionItemIndex (an index outside Actions reads as an empty
    // sub-action).
    int getState() const;
    QJsonArray getStates() const;

    // The path of an image file named by an action or a page: only a plain file name that lies
    // in the profile's "Images" folder gives a path, anything else (empty, "..", separators, a
    // link leading out) gives the empty text. Image files are read and deleted only through it.
    static QString imagesFilePath(const QString &profilePath, const QString &fileName);

    // Sub-action records. Every setter stores the whole action in the page's manifest.
    QString getActionID() const;
    void setActionID(const QString &id);
    // The action's id without its dashes, as plugins know the action; an action without an id
    // gets one first. Empty without an action or for an index outside Actions.
    QString getContext();
    // The same as it stands, without giving the action an id (empty while it has none).
    QString knownContext() const;
    QJsonObject getMultiActionItemSettingsData(int index) const;
    void setMultiActionItemSettingsData(const QJsonObject &settings, int index);
    void setMultiActionItemData(const QJsonObject &item, int index);

    // ---- States and settings (cellrecord_states.cpp) ----------------------------------------
    void setState(int index, bool keepMovie);
    void setState(int index) { setState(index, false); }
    void setStates(const QJsonArray &states);
    void setThisSettings(const QJsonObject &settings);
    // Replaces the settings of the subject; a sub-action keeps its "ProfileUUID" when the new
    // settings bring none.
    void setSettings(const QJsonObject &settings);
    bool isInMultiAction() const;
    static QList<StatesData> StatesJsonArrayToStatesData(const QJsonArray &states);
    // The state object that clearing puts in place.
    static QJsonObject defaultStateObject();

    // ---- Title style (cellrecord_titlestyle.cpp) --------------------------------------------
    // Every getter takes a state index; -1 is the current state.
    // While one lives on a thread, the getters there take the global style as the settings were
    // when it began: a picture's title asks the settings once, not once per getter.
    class GlobalStyleReading
    {
    public:
        GlobalStyleReading();
        ~GlobalStyleReading();
        GlobalStyleReading(const GlobalStyleReading &) = delete;
        GlobalStyleReading &operator=(const GlobalStyleReading &) = delete;

    private:
        quint64 m_generation;
        const quint64 *m_outer;
    };
    QString getName(int stateIndex) const;
    QString getTitle(int stateIndex) const;
    bool userTitleEnabled() const;
    bool getShowTitleState(int stateIndex) const;
    QColor getTitleColor(int stateIndex) const;
    QColor getbackgroundColor(int stateIndex) const;
    int getbackgroundTransparency(int stateIndex) const;
    QString getTitleAlignment(int stateIndex) const;
    QString getTitleFontFramily(int stateIndex) const;
    bool getTitleBoldState(int stateIndex) const;
    bool getTitleItalicState(int stateIndex) const;
    int getTitleFontSize(int stateIndex) const;
    bool getTitleUnderlineState(int stateIndex) const;
    void setTitle(const QString &title);
    void setShowTitleState(bool show);
    void setShowTitleState(Qt::CheckState hideWhenChecked);
    void setTitleColor(const QColor &color);
    void setTitleStyle(Qt::CheckState show, int alignment, const QString &family, int size, bool bold, bool italic,
                       bool underline, const QColor &color);
    void deleteTitleStyle();
    void setbackgroundColor(const QColor &color);
    void setbackgroundTransparency(int transparency);
    void setTitleAlignment(int alignment);
    void setTitleAlignment(const QString &alignment);
    void setTitleFontFramily(const QString &family);
    void setTitleBoldState(bool bold);
    void setTitleItalicState(bool italic);
    void setTitleFontSize(int size);
    void setTitleUnderlineState(bool underline);

    // ---- Typed settings of the built-in kinds (cellrecord_settings.cpp) ----------------------
    QString getWebActionUrl() const;
    bool getWebActionIsOpenInBrowser() const;
    QString getOpenActionUrl() const;
    QString getOpenActionArguments() const;
    QString getCloseActionUrl() const;
    QString getTextActionText() const;
    bool getTextActionIsSendingEnter() const;
    bool getTextActionUseCopyAndPaste() const;
    int getKnobOperatingGroupActionIndex() const;
    int getmultiactionCycleIndex() const;
    int getmultiactionCycleNumberIndex() const;
    int getmultiactionCycleDelayIndex() const;
    int getmultiactionCycleModeIndex() const;
    int getMouseEventActionEventIndexKnob() const;
    int getMouseEventActionButtonIndexKnob() const;
    int getMouseEventActionXCoordinateKnob() const;
    int getMouseEventActionYCoordinateKnob() const;
    int getMouseEventActionAmountOfWheelMovementknob() const;
    int getMouseEventActionOpenModifier() const;
    int getSoundboardActionType() const;
    QString getSoundboardActionOutputType() const;
    QString getSoundboardActionFileUrl() const;
    int getSoundboardActionVolume() const;
    int getvMixShortcutActionIndex() const;
    QString getYouTubeChatMessage() const;
    QString getNetworkIPAddress() const;
    QString getNetworkPort() const;
    QString getNetworkPacket() const;
    QString getActionProfileUUID() const;
    void setActionProfileUUID(const QString &uuid);
    int getPageIndex() const;
    void setPageIndex(int index);
    int getHotkeyActionKeyModifiers() const;
    bool getHotkeyActionModifierKey(const QString &field, int entry) const;
    int getHotkeyActionCode(const QString &field, int entry) const;
    static bool getMultiactionItemHotkeyActionModifierKey(const QJsonObject &settings, const QString &field, int entry);
    static int getMultiactionItemHotkeyActionCode(const QJsonObject &settings, const QString &field, int entry);
    void resetHotkeyActionSettings(int entry);
    QStringList getHotkeyActionDisplayString(int entry) const;
    // The kinds whose hotkey fields carry the suffix "_Mac".
    static bool isMacKeyedHotkeyKind(const QString &uuid);
    // An empty hotkey entry.
    static QJsonObject emptyHotkeyEntry();
    // A hotkey item for one key code, without modifiers.
    static QJsonObject hotkeyItem(int keyCode);

    // ---- Run-time display data, page number, file information (cellrecord_scratch.cpp)
    void setTmpDisplayString(const QString &text);
    // The same, for a caller that starts the cell's picture anew itself.
    void setTmpDisplayStringUnannounced(const QString &text);
    void setTmpDisplayImageData(const QByteArray &data);
    QString getTmpDisplayString() const;
    QByteArray getTmpDisplayImageData() const;
    void setTmpBackgroundImage(const QImage &image);
    QByteArray getTmpBackgroundImage() const;
    void setTmpTopPictureImage(const QImage &image);
    QByteArray getTmpTopPictureImage() const;
    void setTmpTransparentBackgroundImage(const QImage &image);
    QByteArray getTmpTransparentBackgroundImage() const;
    void setTmpBackgroundImageRect(const QRect &rect);
    QRect getTmpBackgroundImageRect() const;
    void setPageGotoChecked(bool checked);
    bool isPageGotoChecked() const;
    bool disableCaching() const;
    void setFileInformation(const FileInformation &information);
    void setFileInformation(const QFileInfo &fileInfo);
    // A file dragged onto the cell: its path becomes the source and file path of the file
    // information, and its target path too when withTarget; the rest stays.
    void setFileInformationPaths(const QString &path, bool withTarget);
    FileInformation getFileInformation() const;
    FileInformation getFileInformation(const QString &path) const;
    QString getOldCustomImagesAbsolutePath(const QString &fileName) const;

    // ---- Item records of a container action (cellrecord.cpp) ----------------------------------
    // The item array of a container action and its items. Every setter stores the whole action
    // in the page's manifest; an item index equal to the item count appends, any other index
    // outside the array changes nothing (the store still runs).
    QJsonArray getMultiActionData() const;
    void setMultiActionData(const QJsonArray &items);
    QJsonObject getMultiActionItemData(int index) const;
    QJsonObject getMultiActionItemDelaysData(int index) const;
    void setMultiActionItemDelaysData(const QJsonObject &delays, int index);
    // The cell action's own settings, never a selected item's.
    QJsonObject getThisSettings() const;

    QString getActionUUID() const;
    QString getThisActionUUID() const;

    // ---- The action as the cell holds it (cellrecord.cpp) -------------------------------------
    // The cell action's own fields, whatever item is selected. The changes below are neither
    // stored nor announced unless they say so: the caller stores the action (storeAction) once
    // its change is complete.
    ActionData getActionData() const;
    void setActionData(const ActionData &action);
    // Its place on the page ("column,row", "touchbarSubitems,N", ...).
    QString getCoordinates() const;
    void setCoordinates(const QString &coordinates);
    int getThisState() const;
    QJsonArray getThisStates() const;
    // Replaces the own states and stores the action, unannounced: the caller starts the picture
    // anew itself.
    void setThisStates(const QJsonArray &states);
    // An action that does not name the kind of cell it sits on takes the cell's.
    void adoptCellController();
    // The action being taken down loses its id, so that nothing reaches it by its context.
    void forgetActionID();
    // The flags the action's plugin manifest gives it.
    void setManifestFlags(bool supportedInMultiActions, bool disableCaching, bool visibleInActionsList,
                          bool userTitleEnabled);
    // Empties the cell: an action of no kind at the cell's own place with one default state, and
    // none of the run-time data of the action before (selection, inspector page, display data,
    // target, plugin folder, file information). Unstored and unannounced.
    void clearAction();

    // Writes the whole action into the page's manifest.
    void storeAction();
    // The subject's sub-action object (an empty object for an index outside Actions).
    QJsonObject selectedItem() const;
    // The settings the typed accessors read: the subject's.
    QJsonObject subjectSettings() const;
    // Column and row of the cell's location for its device's model.
    void updateCoordinatesFromLocation();

    // A stored title as the key shows it: a kind's default name reads in the interface language.
    static QString shownTitle(const QString &kind, const QString &stored);

    // ---- What the plugin events carry (cellrecord_pluginevents.cpp) -------------------------
    // The current settings: the selected item's when one is selected, else the action's own.
    QJsonObject getSettings() const;
    bool haveAction() const;
    bool isSupportGetWebIcon() const;
    void setPluginFilePath(const QString &path);
    void setPropertyInspectorContext(const QString &context);
    // Forgets the inspector page without the farewell: the caller has told the plugin already,
    // or the action is gone.
    void clearPropertyInspectorContext();
    QString getPropertyInspectorContext() const;

    // Per-kind settings of the subject (the selected item's, else the action's own).
    int getMouseEventActionEventIndex() const;
    int getMouseEventActionButtonIndex() const;
    int getMouseRadioButtonIndex() const;
    int getMouseEventActionXCoordinate() const;
    int getMouseEventActionYCoordinate() const;
    int getMouseEventActionDestXCoordinate() const;
    int getMouseEventActionDestYCoordinate() const;
    int getMouseEventActionAmountOfWheelMovement() const;

    // How the page's motion graph plays, as the last press read it.
    int getMotionGraphModeAllOrKey() const { return motionGraphModeAllOrKey; }
    void setMotionGraphModeAllOrKey(int mode) { motionGraphModeAllOrKey = mode; }

    // ---- Where the cell stands, as its holders set it (cellrecord.cpp) ------------------------
    // The step of the action trigger whose slot this cell is; -1 for a cell of a page.
    int getTriggerSlotIndex() const;
    void setTriggerSlotIndex(int index);
    // The three placeholder locks of a greyed cell: no dragging the action out, no selection by
    // click, a drop replaces without the replace question. The device view sets them.
    std::array<bool, 3> getGreyFlags() const;
    void setGreyFlags(const std::array<bool, 3> &flags);
    // The coordinates of the cells whose return key shows greyed.
    QStringList getGreyCoordinateList() const;
    // The item of a container action whose picture a download under way is for; -1 for none.
    int getPendingImageItemIndex() const;
    void setPendingImageItemIndex(int index);
    // The settings of the greyscale open-applications icons, made by the first such action.
    QJsonObject getOpenAppsGreySettings() const;
    // The category and the name the property inspector last showed for the cell's action, "xxx"
    // until it has shown them.
    QString getInspectorFirstText() const;
    QString getInspectorSecondText() const;
    void setInspectorTexts(const QString &first, const QString &second);

    // ---- Per-kind defaults of a new action (cellrecord_defaults.cpp) ------------------------
    // A newly chosen action as AddAction would place it (the defaults of its kind, its states
    // brought up to date), for a holder that stores it itself, such as the touch strip.
    void prepareNewAction(ActionData &record);
    // Gives a newly chosen action the starting values of its kind.
    void applyNewActionDefaults(ActionData &record);
    // The states of a newly added action with the older key names replaced by the current ones
    // and, on the knobs of the models that show one, the knob picture of the kind.
    static QJsonArray migrateNewActionStates(const QJsonArray &states, const QString &uuid, const QString &modelKey,
                                             const QString &controllerKind);
    // The folder of the installed applications' icons ("images/appsImage" of the application
    // data) and the icon file name of an application path: its MD5 digest in lower-case
    // hexadecimal followed by ".jpg".
    static QString appsImageFolder();
    static QString appsImageFileName(const QString &applicationPath);
    // The greyscale icons of the open-applications action are made once per run; tests start
    // a new "run" with this.
    static void resetOpenAppsGreySettingsForTesting();

    // ---- Custom image files and image conversions (cellrecord_customimages.cpp) -------------
    // The absolute path of a custom image in the page's Images folder (made when missing). The
    // older per-cell "state0.png" is moved there on the way. Names that are not one plain file
    // name inside that folder give the empty text.
    QString getCustomImagesAbsolutePath(const QString &fileName);
    // Delete the custom file of the current state's image or background image.
    void tryToRemoveOldImage();
    void tryToRemoveOldBackGroundImage();
    // Deletes every custom file of the action before it is replaced or deleted.
    void removeCustomImages();
    // Writes the greyscale twin of a plugin image (path relative to the plugin folder).
    void generateGreyPicture(const QString &imagePath);
    // The name generateGreyPicture writes for an image path.
    static QString greyPictureName(const QString &imagePath);

    // ---- The main profile and its pages (cellrecord_pages.cpp) ------------------------------
    // The position (from 1) of the cell's page among its main profile's pages; -1 when absent.
    int getCurrentPags();
    // Whether the cell's view shows a keyboard-skin profile (its main profile's manifest has
    // "IsKeyBoard").
    bool CheckCurrentMainProfileHasKeyBoardField();
    // Whether a key-cap skin profile of a keyboard model blocks editing: the model is one of
    // the keyboards and the view shows a keyboard-skin profile.
    bool isKeyboardSkinLocked(const QString &modelKey);
    // Stores a knob's page change on every page of the cell's main profile.
    void storeOnEveryPage(const ActionData &record);
    // Copies the per-cell "state0.png" of the cell at (column, row) into the Images folder of
    // the page and renames the states that use it.
    QJsonArray adoptLegacyImages(QJsonArray states, int column, int row);
    // The pages of the cell's main profile: (page id, page folder) in page order.
    QList<QPair<QString, QString>> mainProfilePages() const;

signals:
    // The controller kind changed: the cell takes the look of the new kind.
    void controllerChanged();
    // A title parameter of the action changed, before it is stored: plugins learn of it.
    void titleParametersChanged();
    // What the cell shows changed (its state, states, a title, its display text): the cell starts
    // its picture anew.
    void shownPictureChanged();
    // A new inspector page replaces the one held, or none follows it: the plugin learns that its
    // inspector went away.
    void propertyInspectorLeaving();
    // The motion-effect file of the action is about to be deleted: whatever plays it lets it go
    // first.
    void motionEffectFileRemoving();
    // A line for the debug log.
    void sigPrintLog(QString logText);

private:
    // The state object of the action's own States at the resolved index; false when outside.
    bool ownStateIndex(int stateIndex, int *resolved) const;
    // The state's "FontStyle", else the global title style's; empty when the index names no state.
    QString titleFontStyle(int stateIndex) const;
    // Writes one key into every state of the action's own States.
    void writeIntoEveryState(const QString &key, const QJsonValue &value);
    void afterTitleChange();
    QJsonObject openApplicationsSettings();
    QJsonObject openFolderSettings(const QJsonObject &settingsAsGiven);
    void removeStateImageFile(const char *key);
    QString moveOlderStateImage();

    // ---- The record's data: reached through the accessors above only -------------------------
    int triggerSlotIndex = -1;
    std::array<bool, 3> greyFlags{{false, false, false}};
    QStringList greyCoordinateList;
    QJsonObject openAppsGreySettings;
    int pendingImageItemIndex = -1;
    QString inspectorFirstText = QStringLiteral("xxx");
    QString inspectorSecondText = QStringLiteral("xxx");
    QString propertyInspectorContext;
    QString thisSerialNumber;
    int multiActionItemIndex = -1;
    QPointer<KXDevice> currentDevice;
    QString currentProfileName;
    QString currentProfilePath;
    QString currentMainProfileName;
    QString currentMainProfilePath;
    QString controller = QStringLiteral("Keypad");
    QString srcController;
    QString pluginFilePath;
    int location = -1;
    int touchbarItemOrder = -1;
    int column = -1;
    int row = -1;
    ActionData actionData;
    int target = 0;
    bool pageGotoChecked = true;
    FileInformation fileInformation;
    QString tmpDisplayString;
    QRect tmpBackgroundImageRect;
    QByteArray tmpBackgroundImage;
    QByteArray tmpTopPictureImage;
    QByteArray tmpTransparentBackgroundImage;
    QByteArray tmpDisplayImageData;
    int motionGraphModeAllOrKey = 0;
};

// ---- Custom image files and image conversions (cellrecord_customimages.cpp) ------------------
// A full-screen picture for a secondary screen: decoded, turned a quarter counter-clockwise and
// encoded as JPEG. Empty when the bytes hold no image.
QByteArray rotateAndConvertQByteArray(const QByteArray &imageBytes);
