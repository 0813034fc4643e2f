#pragma once

#include "cell/cellpicture.h"
#include "cell/cellrecord.h"
#include "profile/actiondata.h"
#include "profile/fileinformation.h"
#include "profile/plugindata.h"
#include "profile/statesdata.h"
#include "kxlibrary/imagestruct.h"
#include "kxlibrary/kxdevice.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPainterPath>
#include <QPair>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSizeF>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QWaitCondition>
#include <QtGlobal>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

class CellInputOperations;
class KXCellRunner;
namespace MultiAction { class RunControl; }
class CellPluginOperations;
class QAbstractButton;
class QCheckBox;
class QDialog;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QIODevice;
class QMimeData;
class QMovie;
class QPainter;
class QPaintEvent;
class QThread;
class QTimer;
class QWebSocket;

// One key, knob, touch-strip item, secondary-screen area, information area or fixed hardware
// button of a device replica. A cell holds at most one action, everything needed to show it, run
// it and tell plugins about it, and writes every change of its action into its page's manifest at
// once.
//
// The cell is the widget: painting, mouse, keys, drag and drop, copy and paste, menus, its look
// and the signals the views connect to. What it holds and does beyond that lives on three
// objects it owns, which callers reach through it (cell->record().getTitle(-1)):
//   record()   KXCellRecord (cellrecord.h): the action, states, settings, title style, address,
//              and storing the action into the page's manifest; no widget
//   picture()  KXCellPicture (cellpicture.h): composition and the records sent to the device;
//              no widget
//   runner()   KXCellRunner (cellrunner.h): presses, knobs, key reports, multi-action runs,
//              plugin events, deferred tasks
// The widget's own code is in kxactioncanvaslabel*.cpp, one section a file as marked below.
class KXActionCanvasLabel : public QLabel
{
    Q_OBJECT
public:
    // Whether the cell may send its composed image to the device.
    enum SendImageState { SendImageOff = 0, SendImageOn = 1 };
    // What a knob did.
    enum KnobActionType { KnobPress = 0, KnobTurnIncrease = 1, KnobTurnDecrease = 2 };
    // How a shared span picture is cut into this cell's slice.
    struct SpanGeometry
    {
        qreal frameWidth = -1.0;
        qreal cornerRadius = -1.0;
        int keyGap = -1; // pixels between neighbouring cells
    };

    // A (hardware code, is-modifier) pair of a key report.
    using HardwareKey = QPair<quint8, bool>;

    // ---- The plugin system as the cell reaches it -------------------------------------------
    // The plugin manager installs its lookups when it starts; until then they find no plugin and
    // no action counts as removed. The events go to the running plugin server (nowhere while
    // none runs) unless replaced, as tests do to watch them.
    struct PluginSystem
    {
        PluginSystem();
        std::function<QString(const QString &uuid)> findPluginPathByUUID;
        std::function<QJsonObject(const QString &uuid)> findActionDataFromPluginByUUID;
        std::function<bool(const QString &modelKey, const QString &uuid)> isPluginRemoved;
        std::function<void(const QString &uuid, const QString &context, const QString &modelKey,
                           const QJsonObject &settings, int column, int row, int state,
                           bool isInMultiAction, const QString &controller,
                           const QString &serialNumber)>
            willDisappear;
        // The plugin learns that the user deleted or replaced its action (same arguments).
        std::function<void(const QString &uuid, const QString &context, const QString &modelKey,
                           const QJsonObject &settings, int column, int row, int state,
                           bool isInMultiAction, const QString &controller,
                           const QString &serialNumber)>
            deleteAction;
        // The plugin learns that the inspector of its action went away.
        std::function<void(const QString &uuid, const QString &context, const QString &modelKey,
                           const QString &serialNumber)>
            propertyInspectorDidDisappear;
        // Closes (code 1000) the connection of the inspector page registered under a context.
        std::function<void(const QString &context)> closeInspectorConnection;
        // Whether a plugin with this action kind is running and registered.
        std::function<bool(const QString &uuid)> isPluginActionConnected;
        // Whether the OBS Studio connection is up; while unset the OBS keys go ahead.
        std::function<bool()> isObsConnected;
    };
    static void setPluginSystem(const PluginSystem &system);
    static const PluginSystem &pluginSystem();

    // ---- Construction and plain accessors (kxactioncanvaslabel.cpp) -------------------------
    explicit KXActionCanvasLabel(KXDevice *device, QWidget *parent = nullptr);
    ~KXActionCanvasLabel() override;

    // The cell's action and address, kept and stored by the record.
    KXCellRecord &record() { return *cellRecord; }
    const KXCellRecord &record() const { return *cellRecord; }
    // The cell's picture: composition and output to the device.
    KXCellPicture &picture() { return *cellPicture; }
    const KXCellPicture &picture() const { return *cellPicture; }
    // What runs the cell's action (cellrunner.h).
    KXCellRunner &runner() { return *cellRunner; }
    const KXCellRunner &runner() const { return *cellRunner; }

    void changeToReleaseStyles();
    void changeToClickStyles();
    // ---- The cell look (kxactioncanvaslabel_styles.cpp) --------------------------------------
    // Replaces the style sheet by the look of the cell's controller kind, strip flag, model and
    // location, released or clicked (the cell selected in the editor), and sets the frame values
    // of firstSpanGeometry (keypad keys) and secondSpanGeometry (the knobs of some models) that
    // keep painted slices inside the frame. The radius follows the size at the time of the call.
    void changeStyles(bool clicked);
    bool isOnClickStyles() const;
    QMovie *getBackgroundMotionGraphMovie() const;
    void setSendImageState(SendImageState state);
    SendImageState getActionSendImageState() const;
    bool GetIsOnKeyDown() const;
    // ---- Placing, reading and clearing the action (kxactioncanvaslabel_placement.cpp) --------
    void setActionData(ActionData &actionData, bool flag);
    void resetActionData(bool flag);
    void stopPerformMultiAction();
    QString getContext();
    void willDisappear();
    void willDisappearMultiActionItems(const QStringList &uuids);
    // The state object that clearing puts in place.
    static QJsonObject defaultStateObject();

    // ---- The animated frame and the page number on show (kxactioncanvaslabel_scratch.cpp) ----
    void setTmpMotionGraphImage(const QImage &image);
    QImage getTmpMotionGraphImage() const;
    void updatePageGotoCheckedState();
    void clearPageGotoAtionImages();

    // ---- Picks, knob switch guard, capture windows (kxactioncanvaslabel_picks.cpp) ----------
    // Models on which a knob switches at most one page or profile per guard period.
    static bool isKnobSwitchGuardModel(const QString &modelKey);
    // For a knob turn that would switch: false while the guard is set; otherwise sets the guard,
    // starts its timer and returns true.
    bool takeKnobSwitchTurn();
    bool isKnobSwitchGuarded() const;
    // The part of an interactive-background choice that happens on the device view's hidden
    // cell: location 100, the action built from its manifest entry with a new ActionID, placed
    // and stored in the cell's main profile.
    void placeInteractiveBackgroundAction(const QJsonObject &manifestAction);
    // The deferred area-2 clears that follow clearing the cell's area (200 ms, the view's device)
    // and clearing a captured picture (100 ms, the cell's device).
    void scheduleLocationImageClear();
    void scheduleCapImageClear();

    // ---- Repeating loops and class-wide objects (kxactioncanvaslabel_loops.cpp) -------------
    // Builds the playback of an animated image anew from its bytes (buffer, movie, frame cache,
    // frame timer) and starts the frame timer with 1 ms. False when the bytes hold fewer than
    // two frames (a single frame is a still picture).
    bool startMotionGraphPlayback(const QByteArray &imageBytes);
    bool isMotionGraph() const;
    // The motion-graph tips dialog: while it exists no second one is shown; OK with "ask no more"
    // ticked turns the tips off.
    static void attachMotionGraphTipsDialog(QDialog *dialog, QCheckBox *askNoMore,
                                            QAbstractButton *okButton);
    static QDialog *motionGraphTipsDialog();

    // Class-wide objects.
    static QImage warnImg;
    static QImage OKImg;
    static QString CurrentCopyDevice;
    static QRecursiveMutex sendMutex;   // every image, key report and light command of a cell

    // ---- Putting the picture on the window (kxactioncanvaslabel_image.cpp) -------------------
public:
    // Queues the cell's current picture for its device (as sendThisPixmap) and puts it on the
    // window (as updateThisPixmap). A still picture that is the same for both is composed once.
    void sendAndShowThisPixmap();
    // Puts the on-screen picture on the widget, rounded to the shape of the control.
    void updateThisPixmap();
    void showComposedPicture(const QImage &picture);

    // ---- Motion-graph animation (kxactioncanvaslabel_motion.cpp) -----------------------------
public:
    // Restarts the carousel timer with its interval when the carousel has one.
    void tryToStartDisplayLunbo();
    static void showQueryMotionGraphTipsDialog();

    // ---- Background slices (kxactioncanvaslabel_slices.cpp) ----------------------------------
protected:
    void paintEvent(QPaintEvent *event) override;
private:
    void paintEmptySlotMark(bool mark);
protected:

    // ---- Background areas of screen-behind-keys models (kxactioncanvaslabel_areas.cpp) -------
public:
    void ClearLoactionImage();
    void ClearCapImage();
    void onSelectBackgroundLib();
    void ShowCapImage();
    void ShowCapShotScreen();
    void ShowReCordVedio();
    QString getDeviceUUIDAndSerialNumber();
    int getCurrentPags();
    // The nine stored entry names of the three areas.
    static const QStringList &backgroundAreaEntryNames();
signals:
    // The background layer opens these windows: the library for the cell's
    // device, the editor preset to an area (0 keys, 1 knobs, -1 its own default), the
    // screen-region selector for a screenshot or a recording.
    void sigOpenBackgroundLibrary(KXActionCanvasLabel *cell, bool interactive);
    void sigOpenBackgroundEditor(KXActionCanvasLabel *cell, int area);
    void sigOpenScreenRegionSelector(KXActionCanvasLabel *cell, bool recording, int area);
private:
    enum class AreaClearVariant { Location, Capture };
    void clearBackgroundAreas(AreaClearVariant variant);
    void showNoCaptureWindowMessage();


    // ---- Editing by mouse, drag and clipboard -------------------------------------------------
    // kxactioncanvaslabel_drop.cpp      taking drags and drops (catalogue actions, cells, files)
    // kxactioncanvaslabel_mouse.cpp     press, double click, release, drag out, context menu
    // kxactioncanvaslabel_clipboard.cpp copy and paste of one action and of several cells
    // kxactioncanvaslabel_delete.cpp    deleting the action
public:
    // A drag entering the cell: whether it may be dropped here. Remembers on the cell what the
    // drop needs (the drag data, a file path).
    void dragEnterEventPublic(QDragEnterEvent *event);
    // A drop handed over by a widget that takes drags for the cell (the touch strip): the
    // acceptance rules are not applied on that road.
    void dropEventPublic(QDropEvent *event);
    // Whether the cell's view shows a keyboard-skin profile (its main profile's manifest has
    // "IsKeyBoard").
    bool CheckCurrentMainProfileHasKeyBoardField();
    // Whether a key-cap skin profile of a keyboard model blocks editing: the model is one of
    // the keyboards and the view shows a keyboard-skin profile.
    bool isKeyboardSkinLocked(const QString &modelKey);
    // Clears the alert and OK marks a plugin put on the cell.
    void clearThisImgStatus();
    // Whether the path names a sound file without video.
    static bool isSoundboardFile(const QString &path);
    // The percent codes of a dropped file's address that are turned back into characters.
    static QString decodeDroppedFilePath(const QString &text);
    // The two questions a drop or a deletion may ask; true when the user confirmed. Ticking
    // "don't ask again" and confirming turns the question off.
    bool showQueryReplaceActionDialog();
    bool showQueryDeleteActionDialog();

    // Copy and paste. The copy record is a QMimeData named "kxCopyAction" whose dynamic
    // properties carry the action ("kxActionData"), the main profile folder
    // ("kxActionMainKXProfilePath"), the page folder ("kxCurrentProfilePath", several-cell form)
    // and the custom image paths ("kxActionCustomImageFilePath", with the state index appended
    // in the several-cell form).
    void myCopy();
    void myPaste();
    bool havePasteData();
    // Empties the clipboard when it holds a copied cell (another device became current).
    static void clearCopiedCell();
    void MultiMyCopy(QList<QMimeData *> *records);
    bool MultiMyPaste(QMimeData *record, bool showInspector);
    // The context menu, built anew for each right click.
    QMenu *buildMenu();

public slots:
    // Deletes the action without asking (the trigger editor and the device view call it).
    void deleteAction();
    void copyAction();
    void pasteAction();
    void showMenu();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    bool judgeDragEntry(const QMimeData *mimeData, QObject *source);
    bool handleDrop(const QMimeData *mimeData, QObject *source);
    // How a drop ended: placed (the cell gets its selected look), ended without a change but
    // accepted (a declined replacement), or refused.
    enum class DropOutcome { Placed, Declined, Refused };
    DropOutcome dropCatalogueAction(const QMimeData *mimeData);
    void dropCell(KXActionCanvasLabel *source);
    DropOutcome dropFile();
    // Takes the held action off the cell before another one replaces it.
    void takeDownForReplacement(bool tellPluginDeleted, bool removeImages);
    // Takes the action down as a paste replaces it.
    void retireForPaste();
    // The inspector's farewell for the cell's action: the plugin is told and the page's
    // connection closed.
    void closePropertyInspectorConnection();
    // Stores a knob's page change on every page of the cell's main profile.
    void storeOnEveryPage(const ActionData &record);
    // The page-change action moved between knobs P (holding it now) and Q on every page.
    void movePageChangeOnEveryPage(KXActionCanvasLabel *holder, KXActionCanvasLabel *other);
    // The two cells' images queued to the device in one go.
    static void sendPairImages(KXActionCanvasLabel *first, KXActionCanvasLabel *second);
    // A cell left with nothing on it after a swap or a move into a routine.
    void becomeEmpty();
    // Copies the per-cell "state0.png" of the cell at (column, row) into the Images folder of
    // the page and renames the states that use it.
    QJsonArray adoptLegacyImages(QJsonArray states, int column, int row);
    bool pasteFolderAction(ActionData &record, const QString &sourceMainPath, bool secondTry);
    // Puts a pasted action on the cell with fresh ids, stores it and sends its image.
    void placePastedAction(ActionData action);
    // The pages of the cell's main profile: (page id, page folder) in page order.
    QList<QPair<QString, QString>> mainProfilePages() const;
    void startCarouselIfAny();
    // Asks a question with a "don't ask again" box; confirming with the box ticked stores false
    // through storeAskFlag.
    bool askWithAskNoMore(const QString &textKey, const QString &textDefault,
                          const QString &acceptKey, const QString &acceptDefault,
                          void (*storeAskFlag)(bool));

    QPoint pressPosition;

    // ---- What the plugin events carry (kxactioncanvaslabel_pluginevents.cpp) -----------------
public:
    // The current settings: the selected item's when one is selected, else the action's own.
    QJsonObject getSettings() const;
    bool haveAction() const;
    bool isSupportGetWebIcon() const;
    void setPluginFilePath(const QString &path);
    void setPropertyInspectorContext(const QString &context);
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

    // ---- Press feedback (cellrunner_press.cpp runs it) -----------------------------------------
public:
    int getMotionGraphModeAllOrKey() const { return motionGraphModeAllOrKey; }

    // ---- Adding an action (kxactioncanvaslabel_add.cpp) --------------------------------------
public:
    // Puts a newly chosen action on the cell in one go: the defaults of its kind, its states
    // brought to the current key names, placed, stored in the page, a knob's page change copied
    // to every page of the cell's profile on the models that need it, shown and selected.
    void AddAction(ActionData actionData);
    // A newly chosen action as AddAction would place it (the defaults of its kind, its states
    // brought up to date), for a holder that stores it itself, such as the touch strip.
    void prepareNewAction(ActionData &record);
    // An action dragged from the action list (a "kxAction" drag carrying "kxActionData") becomes
    // the cell's new action, with an id of its own, through AddAction. False, changing nothing,
    // when the drag carries no action.
    bool addDraggedAction(const QMimeData *mimeData);
    // The states of a newly added action with the older key names replaced by the current ones
    // and, on the knobs of the models that show one, the knob picture of the kind.
    static QJsonArray migrateNewActionStates(const QJsonArray &states, const QString &uuid,
                                             const QString &modelKey,
                                             const QString &controllerKind);
signals:
    // To the execution half's PlayPerformMultiActionLunBo: prepare the carousel timer of the
    // action just placed.
    void sigPlayPerformMultiActionLunBo();
    // To the canvas's ClearActionCanvasLabelClickState_coercive: every cell of every device
    // view returns to its released look.
    void sigClearActionCanvasLabelClickState();

    // ---- Per-kind defaults of a new action (kxactioncanvaslabel_defaults.cpp) ----------------
public:
    // The folder of the installed applications' icons ("images/appsImage" of the application
    // data) and the icon file name of an application path: its MD5 digest in lower-case
    // hexadecimal followed by ".jpg".
    static QString appsImageFolder();
    static QString appsImageFileName(const QString &applicationPath);
    // The greyscale icons of the open-applications action are made once per run; tests start
    // a new "run" with this.
    static void resetOpenAppsGreySettingsForTesting();
private:
    // Gives a newly chosen action the starting values of its kind.
    void applyNewActionDefaults(ActionData &record);
    QJsonObject openApplicationsSettings();
    QJsonObject openFolderSettings(const QJsonObject &settingsAsGiven);

    // ---- Motion effects (kxactioncanvaslabel_motion.cpp) -------------------------------------
public:
    // Takes a chosen file as the key's motion effect: a ".gif", ".webp" or ".mbg" file is copied
    // into the page's Images folder and named in the settings; any path's folder is remembered
    // for the next file dialog.
    void applyMotionEffectFile(const QString &path);
    // Opens the screen-region capture tool over the cell's device view.
    void XostolCapVedio();
public slots:
    void onSelectMotionEffectsLib();
    void onSelectMotionEffects();
    void onResetMotionEffectsAction();
signals:
    // To the motion-effect library's owner: show the library for this cell and connect its
    // choice (sigSelectMotionGraphSet) to the cell's selectMotionEffects.
    void sigOpenMotionEffectsLibrary(KXActionCanvasLabel *cell);

    // ---- Custom image files and image conversions (kxactioncanvaslabel_customimages.cpp) -----
public:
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
private:
    void removeStateImageFile(const char *key);
    QString moveOlderStateImage();

    // ---- Placing a ready-made Hotkey action (kxactioncanvaslabel_hotkey.cpp) -----------------
public:
    // Places a Hotkey action for one key code on a key cell, with the given image (or a copy of
    // the custom image file when it exists). False, changing nothing, on any other cell.
    bool AddActionFromJson(const QString &unused1, const QString &unused2,
                           const QString &customImagePath, const QString &imagePath, int keyCode,
                           bool openInspector);
    // A hotkey item for one key code, without modifiers.
    static QJsonObject hotkeyItem(int keyCode);
public slots:
    void requestDeleteAction();
    void tryToStopMotionGraphMovie();
    void selectMotionEffects(const QString &path, int playMode, int allOrKey, bool useAll);
    void setYouTubeViewersCounts(const QString &count);
    void onMotionGraphFrameTick();

signals:
    // ---- The cell's signals, in their declared order (kxactioncanvaslabel_signals.cpp) ------
    // The cell reaches the views, the canvas, the strip, the main window and the inspector only
    // through these; a cell with nothing connected emits them without effect.
    void sigGotoFirstPage(QString page);
    void sigTryToStopMotionGraphMovie();
    void sigTryToStartMotionGraphMovie();
    void sigDeleteThisAction();
    void sigShowSelectActionTipsWidget();
    void sigShowAddActionTipsWidget();
    void sigDelateAction();
    void sigShowActionPropertyInspectorWidget(KXActionCanvasLabel *sigSender = nullptr);
    void sigControllerChanged(QString controller);
    void doubleClickedFolderTouchbarAction(QJsonArray tmpActionData, bool isPlugin = false);
    void doubleClickedReturnTouchbarAction(ActionData tmpActionData, bool isPlugin = false);
    void sigTouchbarEnterGatheringEvent(KXActionCanvasLabel *label);
    void doubleClickedMultiAction(KXActionCanvasLabel *sigSender);
    void doubleClickedKnobOperatingGroupAction(KXActionCanvasLabel *sigSender);
    void sigDoubleClickedMultiActionLunBo(KXActionCanvasLabel *sigSender);
    void sigDoubleClickedMultiActionToggle(KXActionCanvasLabel *sigSender);
    void sigDoubleClickedMultiActionWheel(KXActionCanvasLabel *sigSender);
    void sigDoubleClickedMultiActionTrigger(KXActionCanvasLabel *sigSender);
    void tryToUpdateChoosingLabelPixmap(KXActionCanvasLabel *sigSender);
    void sigPrintLog(QString logText);
    void sigUpdatePropertyInspectorPixmap(KXActionCanvasLabel *kxActionCanvasLabel, const QPixmap &pixmap);
    // An action was dropped onto a multi-action cell (editing half); the multi-action editor
    // takes it. Emitted and delivered on the main thread only.
    void sigAddMultiActionItem(KXActionCanvasLabel *sigSender, PluginData &inPluginData,
                               ActionData &inActionData, QPoint eventPos);
    void sigActionTrigger(ActionData actionData);
    void sigActionTriggerImage();
    void sigUpdateTouchbarWidget();
    // Any thread may ask the cell to announce its action; the work runs on the cell's
    // thread (a queued connection).
    void sigWillAppear();

signals:

    // Requests to the halves that own the work (image composition, action execution, editing,
    // device view, canvas). They connect these with direct connections in the constructor, so
    // each emission runs the work at once; with nothing connected the request is a no-op.
    void sigChangeStyles(bool clicked);                 // changeStyles
    void sigUpdateThisPixmap();                         // updateThisPixmap
    void sigSendThisPixmap();                           // sendThisPixmap
    void sigWillAppearNow();                            // willAppear
    void sigTitleParametersDidChange();                 // titleParametersDidChange
    void sigWillAppearMultiActionItems(QStringList uuids);
    void sigTitleParametersDidChangeMultiActionItems(QStringList uuids);
    void sigClearMultiThreadControlList();
    void sigShowQueryDeleteActionDialog(bool *confirmed);
    void sigDeleteAction();                             // deleteAction
    void sigExitFullScreenActionImage(KXDevice *device); // canvas: leave the full-screen image
    // The view clears background area `area`: with its own current device when useViewDevice,
    // else with `device` (nothing when that is null).
    void sigClearBackgroundArea(int area, bool useViewDevice, KXDevice *device);

private:
    friend struct KXActionCanvasLabelTestAccess;
    friend class KXCellRunner;
    // The picture reads the action and the address it draws straight from the cell.
    friend class KXCellPicture;



    // ---- The record, in declaration order --------------------------------------------------
    // Made first and gone last: everything below may read it.
    std::unique_ptr<KXCellRecord> cellRecord;
public:
    std::array<bool, 3> greyFlags{{false, false, false}}; // greyed look; set by the device view
    QStringList greyCoordinateList;
    QJsonObject openAppsGreySettings;
    SpanGeometry firstSpanGeometry;
    SpanGeometry secondSpanGeometry;
private:
    bool profileSwitchLocked = false;
    QTimer *profileSwitchUnlockTimer = nullptr; // 100 ms, single shot
    int motionGraphModeAllOrKey = 0;
    QRecursiveMutex pressEffectMutex;
public:
    QString inspectorFirstText = QStringLiteral("xxx");
    QString inspectorSecondText = QStringLiteral("xxx");
private:
public:
    int pendingImageItemIndex = -1;
    bool stripItemDragging = false;
    bool isTouchbarItem = false;
private:
    // Action-wheel animation.
    int wheelOffsetX = 0;
    int wheelOffsetY = 0;
    QList<QPixmap> wheelPixmaps;
    QList<int> wheelPositions;
    bool wheelPainting = false;
    bool wheelIdle = true;
    int wheelPosition = 0;
    QList<QPixmap> wheelFrames;
public:
    bool showWarnMark = false;
    bool showOkMark = false;
public:
    QList<QPointer<KXActionCanvasLabel>> triggerTargets;
private:
    QMovie *backgroundMotionGraphMovie = nullptr;
    bool hotkeyDown = false;
    std::atomic<SendImageState> sendImageState{SendImageOn}; // read by worker threads too
public:
    QString propertyInspectorContext;
private:
    const QMimeData *dropMimeData = nullptr; // not owned
    bool dragIsFile = false;
    std::array<bool, 5> mousePressFlags{{false, false, false, false, false}};
    bool onClickStyles = false;
    bool isOnKeyDown = false;
public:
    std::unique_ptr<QPixmap> firstSpanPixmap;
    std::unique_ptr<QPixmap> secondSpanPixmap;
private:
    QString tmpDisplayImageFormat = QStringLiteral("JPG");
    bool dragIsSymLink = false;

    // The cell's picture; made first, so that it is there for all the constructor does.
    std::unique_ptr<KXCellPicture> cellPicture;
    // Last, so that it goes first: its runs and loops reach the rest of the cell.
    std::unique_ptr<KXCellRunner> cellRunner;
};

// ---- Custom image files and image conversions (kxactioncanvaslabel_customimages.cpp) ---------
// A full-screen picture for a secondary screen: decoded, turned a quarter counter-clockwise and
// encoded as JPEG. Empty when the bytes hold no image.
QByteArray rotateAndConvertQByteArray(const QByteArray &imageBytes);

Q_DECLARE_METATYPE(KXActionCanvasLabel::HardwareKey)

#include "cell/cellrunner.h"

