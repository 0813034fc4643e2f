#pragma once

#include "profile/actiondata.h"

#include <QHash>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRecursiveMutex>
#include <QString>
#include <QWidget>

#include <memory>

class KXActionCanvasLabel;
class KXDevice;
class QDropEvent;
class QHBoxLayout;
class QMenu;
class QMimeData;
class QTimer;
class TouchStripGestures;

// The touch strip of a device with a strip beside its keys: at once the on-screen editor of the
// strip and its renderer. It holds a horizontal row of items, each an ordinary key cell with one
// action; the row is longer than the strip and scrolls sideways. The widget lays the items out,
// renders the visible part of the row into the image the device view sends to the strip, turns
// the device's touches into key-down and key-up of the item under the finger or into scrolling,
// offers the plugin-driven secondary menu and gathering modes, relays the items' own signals, and
// stores the whole row as one action record ("touchbar") in the device's main profile.
//
// One header, one source file per concern:
//   kxactiontouchbarwidget.cpp         construction, set-up, layout, device image, scrolling,
//                                      touch input, modes, painting, relays
//   kxactiontouchbarwidget_edit.cpp    loading and storing the row, drag and drop, mouse,
//                                      menus, keyboard, copy and paste, deleting
// The pure rules (layout, device image, scroll clamp, hit test, reordering) are in
// touchstripgeometry.h; the decoding of raw strip reports into gestures in touchstripgestures.h.
class KXActionTouchBarWidget : public QWidget
{
    Q_OBJECT
public:
    // What the cell shows on screen, at the device size (transparent when it shows nothing):
    // an item's image while no window composes it (StripItemCells).
    static QImage shownImage(KXActionCanvasLabel *item);

    // ---- Construction and set-up -------------------------------------------------------------
    explicit KXActionTouchBarWidget(KXDevice *device, QWidget *parent = nullptr);
    ~KXActionTouchBarWidget() override;

    void setSize(int w, int h);
    void setDeviceUUID(const QString &modelKey);
    QString getDeviceUUID() const;
    void setCurrentMainProfileName(const QString &name);
    void setCurrentMainProfilePath(const QString &path);
    QString getCurrentMainProfilePath() const;
    QList<KXActionCanvasLabel *> getListLable() const;
    void setSendImage(bool send);
    bool getSendImage() const;
    void setTouchbarBackgroundImage(const QImage &image);
    void resetActionCanvasLabelClickState();

    // The strip's own gesture decoder: the view's report handler gives it the strip reports of
    // its device while strip mode is on, and relays its events as key events of that device.
    TouchStripGestures *getGestureDecoder() const;

    // ---- Layout, image, scrolling and touch input --------------------------------------------
    void showTouchBarWidget();
    QImage getSendDeviceImage();
    void changeCurrx(int delta);
    void setCoreX(int x);
    int getTouchbarLoactionFromX(int x);
    void performActionKeyDownItem(int index);
    void performActionKeyUpItem(int index);
    int getWidgetCurrX() const;
    QImage getStripImage() const;

    // ---- Modes (run by the item cells' plugin-driven signals) --------------------------------
    void openTouchbarSecondaryMenu(QJsonArray actions, bool flag);
    void exitTouchbarSecondaryMenu(ActionData actionData, bool flag);
    void openTouchbarGathering(KXActionCanvasLabel *item);
    void exitTouchbarGathering();
    bool isSecondaryMenuShown() const;
    bool isGatheringShown() const;
    KXActionCanvasLabel *getGatheringLabel() const;
    KXActionCanvasLabel *getGatheringReturnLabel() const;

    // ---- Operations nothing else calls -------------------------------------------------------
    void moveTouchBarWidget(int x);
    void performActionItem(int index);
    void resetDefaultImage();
    void copyAction();
    void setDefaultImage();
    void deleteTouchBarActionLabel(KXActionCanvasLabel *label);

    // ---- Editing and storage (kxactiontouchbarwidget_edit.cpp) -------------------------------
    void updateData();
    void saveTouchbarData();
    void addTouchBarLabel(KXActionCanvasLabel *label);
    void addTouchBarActionLabel(QDropEvent *event);
    // A chosen action (a double click in the action list) becomes the last item of the strip,
    // with the starting values of its kind; false, changing nothing, for a kind no item holds.
    bool addActionItem(const ActionData &action);
    void pasteAction();
    void deleteActionItem(KXActionCanvasLabel *label);
    ActionData getTouchbarData() const;
    // The key the settings of the row hold the scroll offset under.
    static QString scrollSettingKey();

    // The records of the last keyboard copy, shared by all strips; the list owns them.
    static QList<QMimeData *> mimeDataList;
    static void clearMimeDataList();

signals:
    void sigTouchbarSettingShow(KXActionCanvasLabel *label);
    void sigTouchbarCurrentItemChanged(KXActionCanvasLabel *label);
    void sigShowAddActionTipsWidget();
    void sigSendTouchbarImage(QImage image);
    void sigSendTouchbarBackgroundImage(QImage backgroundImage);
    void sigStartAudioPlay(KXActionCanvasLabel *actionCanvasLabel, int index = -1);
    void sigAdjustAudioPlayVolume(KXActionCanvasLabel *actionCanvasLabel, QString actionID, double volume);
    void sigStopAudioPlay(QString actionID = QString());
    void sigSwitchToDefaultProfile(QString deviceUUID, QString serialNumber);
    void sigSwitchToPreviousProfile(QString deviceUUID, QString serialNumber);
    void sigSwitchToNextProfile(QString deviceUUID, QString serialNumber);
    void sigPreviousPage();
    void sigNextPage();
    void sigGotoPage(int page);
    void sigControllerChanged(QString controller);
    void sigSwitchProfile(QString deviceUUID, QString ProfileUUID, QString serialNumber);
    void sigSwitchProfile(QString deviceUUID, QString ProfileUUID, int page, QString serialNumber);
    void sigUpdateActionProgressDisplay(KXDevice *tmpDevice);
    // An item was selected with the mouse: the device view's key cells lose their selection.
    void sigItemSelectedWithMouse();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    friend struct KXActionTouchBarWidgetTestAccess;

    // A new item cell of the given width in device pixels, set up as every strip item is.
    KXActionCanvasLabel *createItemCell(int deviceWidth);
    // Puts a record into a cell as it stands (coordinates kept, no redraw).
    static void putRecordUnchanged(KXActionCanvasLabel *cell, ActionData record);
    // The connections of a row item; withReturn adds the secondary menu's return.
    void connectItem(KXActionCanvasLabel *item, bool withReturn);
    void connectSecondaryMenuItem(KXActionCanvasLabel *item);
    // The cells' like-named signals re-emitted as the strip's own.
    void relayItemSignals(KXActionCanvasLabel *item);
    // Takes an item out of the strip: no more signals reach the strip from it; it is hidden and
    // deleted by the event loop.
    void retireItem(KXActionCanvasLabel *item);
    // Ends gathering without the return button when the row it belongs to goes away.
    void abandonGathering();
    // The row items as stored: every item but the gathering return button.
    QList<KXActionCanvasLabel *> storedItems() const;
    // The scroll offset the row is stored with (the one before gathering while gathering).
    int storedScrollOffset() const;
    // The item object of the stored row, built from an item's current record.
    static QJsonObject itemObject(const ActionData &record);
    QImage itemImage(KXActionCanvasLabel *item) const;
    void setPressedLook(KXActionCanvasLabel *item, bool down);
    void sendGatheringSettings(KXActionCanvasLabel *item);
    void emitDeviceImage();
    // Scroll changes are stored once the scrolling has paused.
    void scheduleScrollSave();
    void flushScrollSave();

    // Editing helpers (kxactiontouchbarwidget_edit.cpp).
    bool acceptsDrag(const QMimeData *mimeData);
    void selectOnly(KXActionCanvasLabel *item);
    void addToSelection(KXActionCanvasLabel *item);
    void releaseAllItems();
    void plainLookAllItems();
    void moveItemWithMouse(KXActionCanvasLabel *item, QMouseEvent *event);
    void openItemMenu(KXActionCanvasLabel *item);
    void openStripMenu();
    void copyItem(KXActionCanvasLabel *item);
    void deleteFromMenu(KXActionCanvasLabel *item);
    void deleteSelectedItems();
    void copySelectedItems();
    void pasteCopiedRecords();
    QMenu *createMenu();

    // ---- Members, in declaration order ---------------------------------------------------------
    QPointer<KXActionCanvasLabel> gatheringReturnLabel;
    QPointer<KXActionCanvasLabel> gatheringLabel;
    int lastTouchX = 0;
    QList<KXActionCanvasLabel *> touchBarLabels;
    QHBoxLayout *mainLayout = nullptr;
    QWidget *labelContainer = nullptr;
    QPointer<KXDevice> device;
    QPoint pressOffset;
    int widgetCurrX = 0;
    QImage stripImage;
    QString currentProfileName;
    QString currentProfilePath;
    QString currentMainProfileName;
    QString currentMainProfilePath;
    QString deviceUUID;
    ActionData touchbarData;
    bool sendImage = false;
    QRecursiveMutex mutex;
    QImage touchbarBackgroundImage;
    int itemSpacing = 5;
    int imageMargin = 12;
    QList<int> itemWidthList;
    int defaultWidthIndex = 3;
    int stripWidth = 750;
    ActionData copiedActionData;
    std::unique_ptr<QMimeData> copyMimeData;
    QPointer<KXActionCanvasLabel> devicePressedLabel;
    bool isSecondaryMenu = false;
    bool isGathering = false;
    int savedCurrX = 0;
    int savedGatheringWidth = 0;

    // Further state of the strip.
    TouchStripGestures *gestures = nullptr;
    QTimer *scrollSaveTimer = nullptr;
};
