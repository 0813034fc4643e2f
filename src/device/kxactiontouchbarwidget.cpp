/*
 * Shows the touch strip's row of action cells on screen and renders the same row as a picture for
 * the device. The list of cells and the scroll offset are the shared state; showTouchBarWidget
 * derives positions, item numbers and the device picture from them, so scrolling, key presses and
 * gathering end with a call to it. Two temporary modes change the row: a secondary menu replaces
 * its cells, and gathering widens one cell beside a return button. Scrolls are stored after a
 * pause, and a pending one is flushed before the profile changes or a menu opens.
 */
#include "device/kxactiontouchbarwidget.h"

#include "cell/emptyplacelook.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "device/devicepacket.h"
#include "device/stripitemcells.h"
#include "device/touchstripgeometry.h"
#include "device/touchstripgestures.h"
#include "kxlibrary/kxdevice.h"
#include "profile/kxprofilemanager.h"

#include <QHBoxLayout>
#include <QMimeData>
#include <QMutexLocker>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace {

// Cells placed with this location keep the coordinates of the record they are given.
constexpr int kRecordAsGivenLocation = -10086;
// Strip items are cells outside the key grid.
constexpr int kStripItemLocation = 100;
// A scroll is stored once the strip has not moved for this long.
constexpr int kScrollSaveDelayMs = 500;
// Entries beyond this number are left out of the menu.
constexpr int kSecondaryMenuMaxItems = 20;

} // namespace

QList<QMimeData *> KXActionTouchBarWidget::mimeDataList;

// The list is static, so all strips share it, and it owns its entries. Pointers taken from it
// earlier dangle after this call.
void KXActionTouchBarWidget::clearMimeDataList()
{
    qDeleteAll(mimeDataList);
    mimeDataList.clear();
}

// ---- Construction and set-up -------------------------------------------------------------------

KXActionTouchBarWidget::KXActionTouchBarWidget(KXDevice *dev, QWidget *parent)
    : QWidget(parent)
    , device(dev)
{
    setObjectName(QStringLiteral("touchbarWidget1"));
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);

    labelContainer = new QWidget(this);
    labelContainer->setFocusPolicy(Qt::StrongFocus);
    labelContainer->setAttribute(Qt::WA_TranslucentBackground);
    labelContainer->setFixedSize(TouchStripGeometry::ContainerWidth, TouchStripGeometry::ContainerHeight);

    mainLayout = new QHBoxLayout(this);
    auto *innerLayout = new QHBoxLayout;
    innerLayout->addWidget(labelContainer);
    for (QHBoxLayout *layout : {mainLayout, innerLayout}) {
        layout->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    mainLayout->addLayout(innerLayout);

    labelContainer->installEventFilter(this);
    // The strip filters its own events too, so they pass through the same eventFilter as those of
    // the container and the cells.
    installEventFilter(this);

    copyMimeData = std::make_unique<QMimeData>();
    itemSpacing = TouchStripGeometry::ItemSpacing;
    imageMargin = TouchStripGeometry::ImageMargin;
    itemWidthList = TouchStripGeometry::itemWidthList();
    defaultWidthIndex = TouchStripGeometry::DefaultWidthIndex;
    stripWidth = TouchStripGeometry::StripWidth;
    widgetCurrX = 0;
    touchbarData = ActionData();
    copiedActionData = ActionData();

    gestures = new TouchStripGestures(this);

    scrollSaveTimer = new QTimer(this);
    scrollSaveTimer->setSingleShot(true);
    scrollSaveTimer->setInterval(kScrollSaveDelayMs);
    connect(scrollSaveTimer, &QTimer::timeout, this, &KXActionTouchBarWidget::saveTouchbarData);
}

KXActionTouchBarWidget::~KXActionTouchBarWidget()
{
    // A scroll not stored yet still reaches the profile.
    flushScrollSave();
}

void KXActionTouchBarWidget::setSize(int w, int h)
{
    setFixedSize(w, h);
    // The container keeps its fixed size whatever w and h are, since the vertical place of the
    // items is computed from its height.
    labelContainer->setFixedSize(TouchStripGeometry::ContainerWidth, TouchStripGeometry::ContainerHeight);
}

void KXActionTouchBarWidget::setDeviceUUID(const QString &modelKey)
{
    deviceUUID = modelKey;
}

QString KXActionTouchBarWidget::getDeviceUUID() const
{
    return deviceUUID;
}

void KXActionTouchBarWidget::setCurrentMainProfileName(const QString &name)
{
    // A pending scroll belongs to the profile shown until now.
    flushScrollSave();
    currentMainProfileName = name;
    currentProfileName = name;
}

void KXActionTouchBarWidget::setCurrentMainProfilePath(const QString &path)
{
    flushScrollSave();
    currentMainProfilePath = path;
    currentProfilePath = path;
}

QString KXActionTouchBarWidget::getCurrentMainProfilePath() const
{
    return currentMainProfilePath;
}

QList<KXActionCanvasLabel *> KXActionTouchBarWidget::getListLable() const
{
    // This is the row as shown, so during gathering it includes the return button; storedItems
    // leaves that out.
    return touchBarLabels;
}

void KXActionTouchBarWidget::setSendImage(bool send)
{
    sendImage = send;
    // Switching sending on sends the present row at once, so the device need not wait for the next
    // change.
    if (sendImage)
        emitDeviceImage();
}

bool KXActionTouchBarWidget::getSendImage() const
{
    return sendImage;
}

void KXActionTouchBarWidget::setTouchbarBackgroundImage(const QImage &image)
{
    touchbarBackgroundImage = image;
    update();
}

void KXActionTouchBarWidget::resetActionCanvasLabelClickState()
{
    for (KXActionCanvasLabel *item : std::as_const(touchBarLabels))
        setPressedLook(item, false);
}

TouchStripGestures *KXActionTouchBarWidget::getGestureDecoder() const
{
    return gestures;
}

// ---- Items ---------------------------------------------------------------------------------------

KXActionCanvasLabel *KXActionTouchBarWidget::createItemCell(int deviceWidth)
{
    // The cell comes back without an action record, outside touchBarLabels and not connected to
    // the strip's slots; the caller has to see to these and to showing it.
    auto *cell = new KXActionCanvasLabel(device.data(), labelContainer);
    cell->record().setController(QStringLiteral("Keypad"));
    cell->isTouchbarItem = true;
    cell->picture().setSendImageState(KXCellPicture::SendImageOff); // the strip image carries it
    // Widths in records are device pixels, twice the on-screen size: 200 gives a cell 100 wide.
    cell->setFixedSize(deviceWidth / 2, TouchStripGeometry::ItemHeight);
    cell->setStyleSheet(QString());
    cell->installEventFilter(this);
    cell->record().setLocation(kStripItemLocation);
    return cell;
}

void KXActionTouchBarWidget::putRecordUnchanged(KXActionCanvasLabel *cell, ActionData record)
{
    // The special location has to be in place just while the record goes in, so the cell's real
    // one is set aside here and put back afterwards. Without the last step the cell would no
    // longer count as a strip item by its location.
    const int location = cell->record().getLocation();
    cell->record().setLocation(kRecordAsGivenLocation);
    cell->setActionData(record, false);
    cell->record().setLocation(location);
}

void KXActionTouchBarWidget::relayItemSignals(KXActionCanvasLabel *item)
{
    // The item cells' signals of the same name and arguments, re-emitted unchanged.
    using C = KXActionCanvasLabel;
    using T = KXActionTouchBarWidget;
    connect(&item->runner(), &KXCellRunner::sigStartAudioPlay, this, &T::sigStartAudioPlay);
    connect(&item->runner(), &KXCellRunner::sigAdjustAudioPlayVolume, this, &T::sigAdjustAudioPlayVolume);
    connect(&item->runner(), &KXCellRunner::sigStopAudioPlay, this, &T::sigStopAudioPlay);
    connect(&item->runner(), &KXCellRunner::sigSwitchToDefaultProfile, this, &T::sigSwitchToDefaultProfile);
    connect(&item->runner(), &KXCellRunner::sigSwitchToPreviousProfile, this, &T::sigSwitchToPreviousProfile);
    connect(&item->runner(), &KXCellRunner::sigSwitchToNextProfile, this, &T::sigSwitchToNextProfile);
    connect(&item->runner(), &KXCellRunner::sigPreviousPage, this, &T::sigPreviousPage);
    connect(&item->runner(), &KXCellRunner::sigNextPage, this, &T::sigNextPage);
    connect(&item->runner(), &KXCellRunner::sigGotoPage, this, &T::sigGotoPage);
    connect(item, &C::sigControllerChanged, this, &T::sigControllerChanged);
    // sigSwitchProfile exists with and without an int argument. qOverload names the one meant; a
    // plain member pointer would be ambiguous and would not compile.
    connect(&item->runner(), qOverload<const QString &, const QString &, QString>(&KXCellRunner::sigSwitchProfile),
            this, qOverload<QString, QString, QString>(&T::sigSwitchProfile));
    connect(&item->runner(), qOverload<const QString &, const QString &, int, QString>(&KXCellRunner::sigSwitchProfile),
            this, qOverload<QString, QString, int, QString>(&T::sigSwitchProfile));
    connect(&item->runner(), &KXCellRunner::sigUpdateActionProgressDisplay, this, &T::sigUpdateActionProgressDisplay);
}

void KXActionTouchBarWidget::connectItem(KXActionCanvasLabel *item, bool withReturn)
{
    // Passing the strip as context object ties the lambda to it, so the disconnect in retireItem
    // removes this connection along with the others.
    connect(item, &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget, this,
            [this, item] { emit sigTouchbarCurrentItemChanged(item); });
    connect(item, &KXActionCanvasLabel::sigUpdateTouchbarWidget, this, &KXActionTouchBarWidget::showTouchBarWidget);
    relayItemSignals(item);
    connect(item, &KXActionCanvasLabel::doubleClickedFolderTouchbarAction, this,
            &KXActionTouchBarWidget::openTouchbarSecondaryMenu);
    connect(item, &KXActionCanvasLabel::sigTouchbarEnterGatheringEvent, this,
            &KXActionTouchBarWidget::openTouchbarGathering);
    if (withReturn) {
        connect(item, &KXActionCanvasLabel::doubleClickedReturnTouchbarAction, this,
                &KXActionTouchBarWidget::exitTouchbarSecondaryMenu);
    }
}

void KXActionTouchBarWidget::connectSecondaryMenuItem(KXActionCanvasLabel *item)
{
    // A menu item gets fewer connections than a row item: none of the runner's relays, no opening
    // of a folder and no gathering. Through this wiring a menu leads back to the row, not into a
    // further menu.
    connect(item, &KXActionCanvasLabel::sigShowActionPropertyInspectorWidget, this,
            [this, item] { emit sigTouchbarCurrentItemChanged(item); });
    connect(item, &KXActionCanvasLabel::sigUpdateTouchbarWidget, this, &KXActionTouchBarWidget::showTouchBarWidget);
    connect(item, &KXActionCanvasLabel::sigControllerChanged, this, &KXActionTouchBarWidget::sigControllerChanged);
    connect(item, &KXActionCanvasLabel::doubleClickedReturnTouchbarAction, this,
            &KXActionTouchBarWidget::exitTouchbarSecondaryMenu);
}

void KXActionTouchBarWidget::retireItem(KXActionCanvasLabel *item)
{
    // Null is accepted because the gathering code passes its return button without testing it.
    // Taking the item out of touchBarLabels is left to the caller; the list holds plain pointers,
    // which would dangle once the deferred deletion runs.
    if (!item)
        return;
    // Its relays come from the item and from its runner; neither speaks for the strip any more.
    disconnect(item, nullptr, this, nullptr);
    disconnect(&item->runner(), nullptr, this, nullptr);
    item->removeEventFilter(this);
    item->hide();
    // The item may be the sender of the signal that led here.
    item->deleteLater();
}

QList<KXActionCanvasLabel *> KXActionTouchBarWidget::storedItems() const
{
    // A copy is filtered, so the row on screen keeps its return button.
    QList<KXActionCanvasLabel *> items = touchBarLabels;
    if (gatheringReturnLabel)
        items.removeAll(gatheringReturnLabel.data());
    return items;
}

int KXActionTouchBarWidget::storedScrollOffset() const
{
    // During gathering the current offset is a temporary one that brings the widened item into
    // view. The offset worth storing is the one saved on entry.
    return isGathering ? savedCurrX : widgetCurrX;
}

QImage KXActionTouchBarWidget::itemImage(KXActionCanvasLabel *item) const
{
    return KXServices::get<StripItemCells>().composedImage(item);
}

QImage KXActionTouchBarWidget::shownImage(KXActionCanvasLabel *item)
{
    // The device size is twice the on-screen size.
    const QSize size = item->size() * 2;
    const QPixmap shown = item->pixmap();
    // A cell without a pixmap still gives a picture of the right size and format, fully
    // transparent, so the result can be used without a test for null. A cell of 100 by 50 gives
    // 200 by 100 either way.
    if (shown.isNull()) {
        QImage empty(size, QImage::Format_ARGB32);
        empty.fill(Qt::transparent);
        return empty;
    }
    return shown.toImage()
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_ARGB32);
}

void KXActionTouchBarWidget::setPressedLook(KXActionCanvasLabel *item, bool down)
{
    if (item)
        KXServices::get<StripItemCells>().setPressedLook(item, down);
}

void KXActionTouchBarWidget::sendGatheringSettings(KXActionCanvasLabel *item)
{
    if (item)
        KXServices::get<StripItemCells>().sendSettingsToPlugin(item);
}

// ---- Layout and device image -----------------------------------------------------------------

void KXActionTouchBarWidget::showTouchBarWidget()
{
    update();
    // With an offset of -30, a first item 100 wide and a spacing of 10, the second item stands at
    // 80. A negative offset thus moves the row to the left.
    int x = widgetCurrX;
    int order = 0;
    for (KXActionCanvasLabel *item : std::as_const(touchBarLabels)) {
        // The return button of gathering is no row item: the items keep their stored numbers,
        // so that what they store goes to their own place in the stored row.
        if (item != gatheringReturnLabel)
            item->record().setTouchbarItemOrder(order++);
        // An item the mouse is moving stays where it is, but keeps its slot in the row.
        if (!item->stripItemDragging)
            item->move(x, TouchStripGeometry::itemTop(labelContainer->height(), item->height()));
        x += item->width() + itemSpacing;
    }
    if (sendImage)
        emitDeviceImage();
}

QImage KXActionTouchBarWidget::getSendDeviceImage()
{
    // The picture is composed from the cells, not grabbed from the screen, so a cell being dragged
    // with the mouse still appears in its slot. The key state goes along because a pressed item is
    // drawn smaller. The row is also kept in stripImage, which getStripImage returns; it stays
    // null until this has run once.
    QList<TouchStripGeometry::RowItem> items;
    items.reserve(touchBarLabels.size());
    for (KXActionCanvasLabel *item : std::as_const(touchBarLabels))
        items.append({itemImage(item), item->runner().GetIsOnKeyDown()});
    stripImage = TouchStripGeometry::renderRow(items, widgetCurrX);
    return TouchStripGeometry::deviceImageFromRow(stripImage);
}

void KXActionTouchBarWidget::emitDeviceImage()
{
    // The turn for the device is applied here, after getSendDeviceImage, whose own result is not
    // turned.
    emit sigSendTouchbarImage(TouchStripGeometry::turnForDevice(getSendDeviceImage()));
}

int KXActionTouchBarWidget::getWidgetCurrX() const
{
    return widgetCurrX;
}

QImage KXActionTouchBarWidget::getStripImage() const
{
    return stripImage;
}

// ---- Scrolling and touch input -----------------------------------------------------------------

void KXActionTouchBarWidget::changeCurrx(int delta)
{
    // Gathering works with an offset of its own. A scroll would push the return button and the
    // wide item out of place, and would be lost when the saved offset comes back.
    if (isGathering)
        return;
    QMutexLocker locker(&mutex);
    // A touch that turns into a scroll no longer looks like a press. The row is searched first
    // because the pressed item may have left it since the key went down.
    if (devicePressedLabel && touchBarLabels.contains(devicePressedLabel.data()))
        setPressedLook(devicePressedLabel, false);
    devicePressedLabel = nullptr;
    widgetCurrX = TouchStripGeometry::scrolledOffset(widgetCurrX, delta);
    showTouchBarWidget();
    scheduleScrollSave();
}

void KXActionTouchBarWidget::scheduleScrollSave()
{
    // Nothing of the secondary menu is stored.
    if (isSecondaryMenu)
        return;
    // Starting a running timer begins its interval anew. Scrolls at 0, 100 and 200 ms are
    // therefore stored once, at about 700 ms.
    scrollSaveTimer->start();
}

void KXActionTouchBarWidget::flushScrollSave()
{
    // A running timer is the sign of an unsaved scroll. Without one nothing is written, so callers
    // can flush freely.
    if (scrollSaveTimer && scrollSaveTimer->isActive())
        saveTouchbarData();
}

void KXActionTouchBarWidget::setCoreX(int x)
{
    // Outside gathering a touch position scrolls the row; during gathering it becomes a value for
    // the gathered item. 0 in lastTouchX means that no slide has begun: after a reset, reports of
    // 300, 310 and 305 scroll by nothing, then +10, then -5.
    if (!isGathering) {
        // The first report of a slide only records where it starts.
        if (lastTouchX != 0)
            changeCurrx(x - lastTouchX);
        lastTouchX = x;
        return;
    }
    if (!gatheringLabel)
        return;
    // The settings are read whole, changed in one member and written back, so their other members
    // survive. The plugin is told after the record holds the new value.
    QJsonObject settings = gatheringLabel->record().getActionData().Settings;
    settings.insert(QStringLiteral("touchbarX"), TouchStripGeometry::gatheringTouchValue(x));
    gatheringLabel->record().setSettings(settings);
    sendGatheringSettings(gatheringLabel);
}

int KXActionTouchBarWidget::getTouchbarLoactionFromX(int x)
{
    // Besides looking up the item, this makes x the start of a slide: a following setCoreX scrolls
    // by the difference, unless a key down or up has set the start back to 0.
    lastTouchX = x;
    // The key functions ignore a negative index, so -1 can be passed on to them as it is.
    if (touchBarLabels.isEmpty())
        return -1;
    QList<TouchStripGeometry::ItemSpan> spans;
    spans.reserve(touchBarLabels.size());
    // The spans are the cells' present places on screen, with the scroll already in them, so the
    // row must have been laid out before.
    for (KXActionCanvasLabel *item : std::as_const(touchBarLabels))
        spans.append({item->x(), item->width()});
    return TouchStripGeometry::hitTest(x, spans);
}

void KXActionTouchBarWidget::performActionKeyDownItem(int index)
{
    lastTouchX = 0;
    // During gathering a key down does nothing at all; the return button answers to the key up.
    if (index < 0 || isGathering || index >= touchBarLabels.size())
        return;
    KXActionCanvasLabel *item = touchBarLabels.at(index);
    // Remembered so that changeCurrx can take the pressed look off if the finger starts to slide.
    devicePressedLabel = item;
    setPressedLook(item, true);
    KXServices::get<StripItemCells>().keyDown(item);
    showTouchBarWidget(); // the device shows the item shrunk
}

void KXActionTouchBarWidget::performActionKeyUpItem(int index)
{
    lastTouchX = 0;
    if (isGathering) {
        // indexOf gives -1 for a button that is not in the row. The test for a negative index
        // keeps a touch beside the items from matching that -1 and ending gathering.
        if (index >= 0 && gatheringReturnLabel && index == touchBarLabels.indexOf(gatheringReturnLabel.data()))
            exitTouchbarGathering();
        // The other items, the gathered one included, get no key up in this mode.
        return;
    }
    // The range is tested again because the row may have become shorter since the key went down.
    if (index < 0 || index >= touchBarLabels.size())
        return;
    KXActionCanvasLabel *item = touchBarLabels.at(index);
    setPressedLook(item, false);
    KXServices::get<StripItemCells>().keyUp(item);
    showTouchBarWidget();
}

// ---- Secondary menu and gathering ------------------------------------------------------------

void KXActionTouchBarWidget::openTouchbarSecondaryMenu(QJsonArray actions, bool flag)
{
    Q_UNUSED(flag)
    emit sigShowAddActionTipsWidget();
    // The row leaves the screen: a scroll not stored yet is stored now, and gathering ends.
    flushScrollSave();
    abandonGathering();
    // Gathering has ended by now and its return button has left the row, so the loop meets none
    // that is already retired. Each runner is told before retireItem cuts its connections, so a
    // signal it emits in answer still reaches the strip.
    for (KXActionCanvasLabel *item : std::as_const(touchBarLabels)) {
        item->runner().willDisappear();
        retireItem(item);
    }
    // The retired cells are deleted once control is back in the event loop. Leaving them in the
    // list would have the next layout use dead pointers.
    touchBarLabels.clear();
    devicePressedLabel = nullptr;

    // Set after the flush above: the pending scroll belongs to the stored row. From here on
    // scheduleScrollSave starts no timer.
    isSecondaryMenu = true;

    // With 25 actions the first 20 become cells; an empty array gives an empty strip.
    const int count = qMin(int(actions.size()), kSecondaryMenuMaxItems);
    for (int i = 0; i < count; ++i) {
        ActionData record(actions.at(i).toObject());
        // Menu items belong to no stored profile: whatever they try to store is not stored.
        KXActionCanvasLabel *cell = createItemCell(TouchStripGeometry::itemDeviceWidth(record.Settings));
        record.coordinates = QStringLiteral("touchbarSubitems---");
        // The coordinates text set above has to stay in the cell's record, and this way of putting
        // the record in keeps it.
        putRecordUnchanged(cell, record);
        cell->record().setTouchbarItemOrder(i);
        touchBarLabels.append(cell);
        connectSecondaryMenuItem(cell);
        cell->show();
    }
    // Placed and sent at once, not only when an item's image changes.
    showTouchBarWidget();
}

void KXActionTouchBarWidget::exitTouchbarSecondaryMenu(ActionData actionData, bool flag)
{
    Q_UNUSED(actionData)
    Q_UNUSED(flag)
    emit sigShowAddActionTipsWidget();
    // Cleared before updateData, so that whatever it runs finds the strip out of the menu.
    isSecondaryMenu = false;
    updateData();
}

void KXActionTouchBarWidget::openTouchbarGathering(KXActionCanvasLabel *item)
{
    // Refused are null, a cell of another row, a second gathering on top of the first, which would
    // overwrite the saved offset and width, and the return button itself.
    if (!item || !touchBarLabels.contains(item) || isGathering || item == gatheringReturnLabel)
        return;

    isGathering = true;
    // Example: with an offset of -150 and the item at x 200, the temporary offset becomes -350.
    // The cells before the item take up 350, so the return button, put in at the item's place,
    // stands at 0.
    savedCurrX = widgetCurrX;
    // The item's place in the row, whatever the row's scroll: the return button then starts the
    // container and the item fills the rest of it.
    widgetCurrX = widgetCurrX - item->x();
    // Kept in device pixels: a cell 100 wide is saved as 200, and exitTouchbarGathering halves it
    // back to 100. It must be read before the cell is widened below.
    savedGatheringWidth = 2 * item->width();
    gatheringLabel = item;

    QJsonObject settings = item->record().getActionData().Settings;
    settings.insert(QStringLiteral("tmpTouchbarWidth"), TouchStripGeometry::GatheringWidth);
    item->record().setSettings(settings);
    item->setFixedSize(TouchStripGeometry::GatheringWidth / 2, TouchStripGeometry::ItemHeight);
    item->redrawThisPixmap();
    sendGatheringSettings(item);

    auto *returnButton = new KXActionCanvasLabel(device.data(), labelContainer);
    returnButton->record().setController(QStringLiteral("Keypad"));
    returnButton->picture().setSendImageState(KXCellPicture::SendImageOff);
    returnButton->isTouchbarItem = true;
    // The button is not connected to the strip's slots. A touch on the device reaches it through
    // performActionKeyUpItem, which compares its place in the row.
    returnButton->installEventFilter(this);
    returnButton->setStyleSheet(QString());
    returnButton->setFixedSize(TouchStripGeometry::ReturnButtonSize, TouchStripGeometry::ReturnButtonSize);
    returnButton->record().setLocation(kStripItemLocation);
    returnButton->record().setTmpBackgroundImage(QImage(QStringLiteral(":/images/return.png")));
    returnButton->redrawThisPixmap();
    returnButton->show();
    gatheringReturnLabel = returnButton;
    // Inserting at the item's own index puts the button in front of it: an item at 2 moves to 3.
    touchBarLabels.insert(touchBarLabels.indexOf(item), returnButton);

    showTouchBarWidget();
}

void KXActionTouchBarWidget::exitTouchbarGathering()
{
    if (!isGathering)
        return;
    isGathering = false;
    KXActionCanvasLabel *returnButton = gatheringReturnLabel.data();
    // The button leaves the row before it is retired, so the layout at the end no longer meets it.
    if (returnButton)
        touchBarLabels.removeAll(returnButton);
    widgetCurrX = savedCurrX;
    // The item may be gone by now; the offset and the button are put right all the same.
    if (gatheringLabel) {
        gatheringLabel->setFixedSize(savedGatheringWidth / 2, TouchStripGeometry::ItemHeight);
        gatheringLabel->redrawThisPixmap();
        // Its settings still hold the gathering width and the last finger position.
        sendGatheringSettings(gatheringLabel);
    }
    gatheringLabel = nullptr;
    // retireItem accepts null, so a button that no longer exists needs no test here.
    retireItem(returnButton);
    gatheringReturnLabel = nullptr;
    showTouchBarWidget();
}

void KXActionTouchBarWidget::abandonGathering()
{
    // The row the gathering item belongs to goes away: the mode must not outlive it, and the
    // item is not touched again.
    if (!isGathering)
        return;
    // Unlike exitTouchbarGathering this neither resizes the item nor tells its plugin, as the item
    // is about to go.
    isGathering = false;
    KXActionCanvasLabel *returnButton = gatheringReturnLabel.data();
    if (returnButton)
        touchBarLabels.removeAll(returnButton);
    retireItem(returnButton);
    gatheringReturnLabel = nullptr;
    gatheringLabel = nullptr;
    // The offset goes back to that of the row, so the next row does not start at the temporary
    // one. Nothing is laid out here: the caller replaces the cells and does that itself.
    widgetCurrX = savedCurrX;
}

bool KXActionTouchBarWidget::isSecondaryMenuShown() const
{
    return isSecondaryMenu;
}

bool KXActionTouchBarWidget::isGatheringShown() const
{
    return isGathering;
}

KXActionCanvasLabel *KXActionTouchBarWidget::getGatheringLabel() const
{
    return gatheringLabel.data();
}

KXActionCanvasLabel *KXActionTouchBarWidget::getGatheringReturnLabel() const
{
    return gatheringReturnLabel.data();
}

// ---- Operations nothing else calls -------------------------------------------------------------

void KXActionTouchBarWidget::moveTouchBarWidget(int x)
{
    int position = x;
    for (KXActionCanvasLabel *item : std::as_const(touchBarLabels)) {
        item->move(position, TouchStripGeometry::itemTop(labelContainer->height(), item->height()));
        position += item->width();
    }
    if (sendImage && !stripImage.isNull())
        emit sigSendTouchbarImage(stripImage.copy(-2 * x, 0, stripWidth, stripImage.height()));
}

void KXActionTouchBarWidget::performActionItem(int index)
{
    if (index < 0 || index >= touchBarLabels.size())
        return;
    emit touchBarLabels.at(index)->runner().sigExecPerformAction(true, true, 50, QString(), -1);
}

void KXActionTouchBarWidget::resetDefaultImage()
{
    // The strip's background file is named in the current state of the strip record.
    const int state = touchbarData.State;
    // The state number comes from the record and may point outside its list; then no file is
    // deleted, while the picture in memory is still cleared.
    if (state >= 0 && state < touchbarData.States.size()) {
        const QString name =
            touchbarData.States.at(state).toObject().value(QLatin1String("touchbarBackgroundImageName")).toString();
        const QString path = KXCellRecord::imagesFilePath(currentProfilePath, name);
        if (!path.isEmpty())
            Utilities::deleteFile(path);
    }
    touchbarBackgroundImage = QImage();
    update();
    if (device && device->isHidDeviceOpen())
        device->sendRecordNow(DevicePacket::backgroundClearRecord(2));
}

void KXActionTouchBarWidget::copyAction() {}

void KXActionTouchBarWidget::setDefaultImage() {}

void KXActionTouchBarWidget::deleteTouchBarActionLabel(KXActionCanvasLabel *label)
{
    Q_UNUSED(label)
}

// ---- Painting ------------------------------------------------------------------------------------

void KXActionTouchBarWidget::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setPen(QPen(QColor(71, 71, 71), 4));
    painter.setBrush(QColor(20, 20, 20));
    painter.drawPath(outline);
    if (!touchbarBackgroundImage.isNull()) {
        // The clip keeps the picture's corners inside the rounded outline. It is set after the
        // outline is drawn, so the border is not cut by it.
        painter.setClipPath(outline);
        touchbarBackgroundImage = touchbarBackgroundImage.scaled(size(), Qt::KeepAspectRatioByExpanding,
                                                                 Qt::SmoothTransformation);
        painter.drawImage(rect(), touchbarBackgroundImage);
    }
    // An empty strip is marked and says what it takes, as the empty knob screens beside it do;
    // over the user's background picture the strip shows the picture alone.
    const bool empty = touchBarLabels.isEmpty();
    const QString hint = empty ? LanguageUtilities::instance()->getTranslation(
                             QStringLiteral("EmptyTouchStripTips"),
                             QStringLiteral("Drag an action of the Key tab here to add it to the touch strip."))
                               : QString();
    // Setting a tool tip sends the widget a change event, so it is set when the text differs and
    // not at each paint. Once the first item arrives the hint is empty, which removes the tip.
    if (toolTip() != hint)
        setToolTip(hint);
    // Drawn last, so the mark lies over the dark ground painted above.
    if (empty && touchbarBackgroundImage.isNull())
        EmptyPlaceLook::paint(painter, QRectF(rect()), EmptyPlaceLook::Shape::Rounded, palette());
}
