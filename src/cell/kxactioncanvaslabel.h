#pragma once

#include "cell/cellpicture.h"
#include "cell/cellrecord.h"
#include "cell/knobactions.h"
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
#include <memory>

class KXCellRunner;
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
class KXActionCanvasLabel : public QLabel, public KXKnobActions
{
    Q_OBJECT
public:
    // A (hardware code, is-modifier) pair of a key report.
    using HardwareKey = QPair<quint8, bool>;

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
    // The key becomes the one the editor works on, as a click on it makes it: the chosen look,
    // the property inspector showing its action (or the tip to add one) and the action list
    // following its controller. A key that takes an action by paste goes this way too.
    void choose();
    // ---- The cell look (kxactioncanvaslabel_styles.cpp) --------------------------------------
    // Replaces the style sheet by the look of the cell's controller kind, strip flag, model and
    // location, released or clicked (the cell selected in the editor), and sets the frame values
    // of firstSpanGeometry (keypad keys) and secondSpanGeometry (the knobs of some models) that
    // keep painted slices inside the frame. The radius follows the size at the time of the call.
    void changeStyles(bool clicked);
    bool isOnClickStyles() const;
    // ---- Placing, reading and clearing the action (kxactioncanvaslabel_placement.cpp) --------
    void setActionData(ActionData &actionData, bool flag);
    void resetActionData(bool flag);


    // ---- Repeating loops and class-wide objects (kxactioncanvaslabel_loops.cpp) -------------
    // The motion-graph tips dialog: while it exists no second one is shown; OK with "ask no more"
    // ticked turns the tips off.
    static void attachMotionGraphTipsDialog(QDialog *dialog, QCheckBox *askNoMore, QAbstractButton *okButton);
    static QDialog *motionGraphTipsDialog();

    // Class-wide objects.
    static QString CurrentCopyDevice;
    static QRecursiveMutex sendMutex; // every image, key report and light command of a cell

    // ---- Putting the picture on the window (kxactioncanvaslabel_image.cpp) -------------------
public:
    // Queues the cell's current picture for its device (the picture's sendThisPixmap) and tells
    // whoever listens (sigSendThisPixmap).
    void sendThisPixmap();
    // Puts the picture on the window anew (updateThisPixmap) and tells whoever listens
    // (sigUpdateThisPixmap).
    void redrawThisPixmap();
    // Both, the device first. A still picture that is the same for both is composed once.
    void sendAndShowThisPixmap();
    // Puts the on-screen picture on the widget, rounded to the shape of the control.
    void updateThisPixmap();
    void showComposedPicture(const QImage &picture);

    // ---- Motion-graph animation (kxactioncanvaslabel_motion.cpp) -----------------------------
public:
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
    // For a drag this cell does not take: lets it enter when the cell tells why at the drop.
    bool refuseAtTheDrop();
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
    // The page-change action moved between knobs P (holding it now) and Q on every page.
    void movePageChangeOnEveryPage(KXActionCanvasLabel *holder, KXActionCanvasLabel *other);
    // A cell left with nothing on it after a swap or a move into a routine.
    void becomeEmpty();
    bool pasteFolderAction(ActionData &record, const QString &sourceMainPath, bool secondTry);
    // Puts a pasted action on the cell with fresh ids, stores it and sends its image.
    void placePastedAction(ActionData action);
    // Asks a question (its text translated) with a "don't ask again" box; confirming with the
    // box ticked stores false through storeAskFlag.
    bool askWithAskNoMore(const QString &text, const QString &acceptKey, const QString &acceptDefault,
                          void (*storeAskFlag)(bool));
    // What the key is called in a question about it: the title it shows, else its action's name.
    QString shownKeyName() const;

    QPoint pressPosition;

    // ---- Adding an action (kxactioncanvaslabel_add.cpp) --------------------------------------
public:
    // Puts a newly chosen action on the cell in one go: the defaults of its kind, its states
    // brought to the current key names, placed, stored in the page, a knob's page change copied
    // to every page of the cell's profile on the models that need it, shown and selected.
    void AddAction(ActionData actionData);
    // An action dragged from the action list (a "kxAction" drag carrying "kxActionData") becomes
    // the cell's new action, with an id of its own, through AddAction. False, changing nothing,
    // when the drag carries no action.
    bool addDraggedAction(const QMimeData *mimeData);
signals:
    // To the execution half's PlayPerformMultiActionLunBo: prepare the carousel timer of the
    // action just placed.
    void sigPlayPerformMultiActionLunBo();
    // To the canvas's ClearActionCanvasLabelClickState_coercive: every cell of every device
    // view returns to its released look.
    void sigClearActionCanvasLabelClickState();

    // ---- Motion effects (kxactioncanvaslabel_motion.cpp) -------------------------------------
public:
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

    // ---- Placing a ready-made Hotkey action (kxactioncanvaslabel_hotkey.cpp) -----------------
public:
    // Places a Hotkey action for one key code on a key cell, with the given image (or a copy of
    // the custom image file when it exists). False, changing nothing, on any other cell.
    bool AddActionFromJson(const QString &unused1, const QString &unused2, const QString &customImagePath,
                           const QString &imagePath, int keyCode, bool openInspector);
    // A key of a keyboard's key-cap skin: a Hotkey action it holds stays as the user set it and
    // takes the skin's picture; any other key gets a Hotkey for keyCode titled `title`, with the
    // picture. The picture is copied into the page's images.
    bool takeSkinKey(const QString &picture, int keyCode, const QString &title);
public slots:
    void requestDeleteAction();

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
    void sigAddMultiActionItem(KXActionCanvasLabel *sigSender, PluginData &inPluginData, ActionData &inActionData,
                               QPoint eventPos);
    void sigActionTrigger(ActionData actionData);
    void sigActionTriggerImage();
    void sigUpdateTouchbarWidget();
    // Any thread may ask the cell to announce its action; the work runs on the cell's
    // thread (a queued connection).
    void sigWillAppear();

signals:
    // What the cell did: its look put anew (released or clicked), its picture put on the window
    // anew (redrawThisPixmap) and queued for its device (sendThisPixmap).
    void sigChangeStyles(bool clicked);
    void sigUpdateThisPixmap();
    void sigSendThisPixmap();

    // Requests to the halves that own the work (action execution, editing, device view,
    // canvas). They connect these with direct connections in the constructor, so each emission
    // runs the work at once; with nothing connected the request is a no-op.
    void sigWillAppearNow();            // willAppear
    void sigTitleParametersDidChange(); // titleParametersDidChange
    void sigWillAppearMultiActionItems(QStringList uuids);
    void sigTitleParametersDidChangeMultiActionItems(QStringList uuids);
    void sigClearMultiThreadControlList();
    void sigShowQueryDeleteActionDialog(bool *confirmed);
    void sigDeleteAction();                              // deleteAction
    void sigExitFullScreenActionImage(KXDevice *device); // canvas: leave the full-screen image
    // The view clears background area `area`: with its own current device when useViewDevice,
    // else with `device` (nothing when that is null).
    void sigClearBackgroundArea(int area, bool useViewDevice, KXDevice *device);

private:
    // Puts the look of the controller kind anew and tells sigChangeStyles.
    void restyle(bool clicked);

    // ---- The record, in declaration order --------------------------------------------------
    // Made first and gone last: everything below may read it.
    std::unique_ptr<KXCellRecord> cellRecord;
public:
public:
    bool stripItemDragging = false;
    bool isTouchbarItem = false;
private:
    const QMimeData *dropMimeData = nullptr; // not owned
    bool dragIsFile = false;
    std::array<bool, 5> mousePressFlags{{false, false, false, false, false}};
    bool onClickStyles = false;
    bool dragIsSymLink = false;
    // The drag that entered is refused at its drop, with the reason.
    bool refusedAtTheDrop = false;

    // What the picture asks of the cell (kxactioncanvaslabel.cpp); made before the picture and
    // gone after it.
    std::unique_ptr<KXCellPictureHost> pictureLink;
    // The cell's picture; made first, so that it is there for all the constructor does.
    std::unique_ptr<KXCellPicture> cellPicture;
    // Last, so that it goes first: its runs and loops reach the rest of the cell.
    std::unique_ptr<KXCellRunner> cellRunner;
};

Q_DECLARE_METATYPE(KXActionCanvasLabel::HardwareKey)

#include "cell/cellrunner.h"
