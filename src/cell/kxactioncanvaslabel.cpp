/*
 * Assembles a key cell from its record, picture and runner, and connects them so that a change in
 * one reaches the others. CellPictureLink carries the picture's requests back to the widget and
 * the runner. Record signals either act at once or are passed on as signals of the cell, which
 * lead to the runner and the picture. The constructor's order matters, because the parts refer to
 * each other and connections answer only what is emitted after they are made. The destructor stops
 * running work first and frees the movie afterwards.
 */
#include "cell/kxactioncanvaslabel.h"

#include "cell/actiondragdata.h"
#include "cell/builtinactionexecutor.h"

#include "common/utilities_settings.h"
#include "devicemodel/utilities_keylayout.h"
#include "profile/kxprofilemanager.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QMovie>
#include <QThread>
#include <QTimer>

#include "common/utilities_paths.h"

namespace {

// Runs while the program's statics are initialised. Registering the list type lets a key report
// travel through a queued connection, which stores a copy of its arguments.
[[maybe_unused]] const int hardwareKeyListTypeId = qRegisterMetaType<QList<KXActionCanvasLabel::HardwareKey>>();

// The cell as its picture sees it: the replica's facts, the cell's requests and its runner's state.
class CellPictureLink final : public KXCellPictureHost
{
public:
    // Keeps a plain reference. The cell owns the link, so the reference stays valid for as long as
    // the link exists.
    explicit CellPictureLink(KXActionCanvasLabel &cell)
        : cell(cell)
    {
    }

    QSize replicaSize() const override { return cell.size(); }
    bool isTouchStripItem() const override { return cell.isTouchbarItem; }
    void showOnReplica(const QPixmap &pixmap) override { cell.setPixmap(pixmap); }

    // Goes through redrawThisPixmap and so also tells the listeners of sigUpdateThisPixmap;
    // repaintNow below puts the picture on the widget without that signal.
    void requestRepaint() override { cell.redrawThisPixmap(); }
    void repaintNow() override { cell.updateThisPixmap(); }
    void requestSend() override { cell.sendThisPixmap(); }
    void requestMotionStart() override { emit cell.sigTryToStartMotionGraphMovie(); }
    void requestChoosingPicture() override { emit cell.tryToUpdateChoosingLabelPixmap(&cell); }
    void requestBackgroundAreaClear(int area, bool useViewDevice, KXDevice *device) override
    {
        emit cell.sigClearBackgroundArea(area, useViewDevice, device);
    }
    void requestStripRefresh() override { emit cell.sigUpdateTouchbarWidget(); }
    void showAnimationLimitTips() override { KXActionCanvasLabel::showQueryMotionGraphTipsDialog(); }

    // This and the other members that reach the runner may be called only while the runner exists.
    // It is created after the picture and destroyed before it, so the picture's own constructor
    // and destructor must not use them.
    bool isPressedNow() const override { return cell.runner().GetIsOnKeyDown(); }
    int carouselStep() const override { return cell.runner().getCarouselStep(); }
    void refreshTriggerTargets() override
    {
        // The targets are other cells that can be destroyed independently. Their QPointer then
        // turns null and the entry is skipped.
        for (const QPointer<KXActionCanvasLabel> &target : std::as_const(cell.runner().triggerTargets)) {
            if (target)
                emit target->sigActionTriggerImage();
        }
    }
    void scheduleLateKeyClear() override { cell.runner().scheduleLateKeyClear(); }

    KXActionCanvasLabel *identity() override { return &cell; }
    // One lock shared by every cell, so output from different cells cannot interleave while it is
    // held. It is recursive: a thread that already holds it may take it again.
    QRecursiveMutex &sendLock() override { return KXActionCanvasLabel::sendMutex; }

private:
    KXActionCanvasLabel &cell;
};

} // namespace

// Reads the show-page-number option of the device shown in the main window, under the key that
// the option's check box of the property inspector (KXShowPageNumCheckBox, a layer above the
// cells) writes.
bool kxPersistedShowPageNumber()
{
    // Device and serial number are joined without a separator: "AB" and "12" give
    // "ShowPageNum/AB12". Both are filled in by one arg call, so a percent sequence inside the
    // device name is not replaced by the serial number.
    const QString key =
        QStringLiteral("ShowPageNum/%1%2").arg(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    const QVariant value = Utilities::readSetting(key, true);
    const QString text = value.toString();
    // Compared as text because a stored flag may come back as a bool or as a string. A bool false
    // becomes "false" and counts as off, as do "0" and an empty text; anything else, such as "1"
    // or "true", is on.
    return !(text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("false"));
}

QString KXActionCanvasLabel::CurrentCopyDevice;
QRecursiveMutex KXActionCanvasLabel::sendMutex;

// Members are initialised in the order the header declares them, whatever the order here. The link
// must exist before the picture, which receives it by reference, and the runner comes last.
KXActionCanvasLabel::KXActionCanvasLabel(KXDevice *device, QWidget *parent)
    : QLabel(parent)
    , cellRecord(std::make_unique<KXCellRecord>(device))
    , pictureLink(std::make_unique<CellPictureLink>(*this))
    , cellPicture(std::make_unique<KXCellPicture>(*pictureLink, *cellRecord))
    , cellRunner(std::make_unique<KXCellRunner>(*this))
{
    cellRecord->setPageGotoChecked(kxPersistedShowPageNumber());

    // Lets the cell take keyboard focus by click and by Tab; the key events it handles arrive only
    // with focus.
    setFocusPolicy(Qt::StrongFocus);
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(true);
    setFrameShape(QFrame::Box);

    connect(
        cellRecord.get(), &KXCellRecord::controllerChanged, this, [this] { restyle(false); }, Qt::DirectConnection);
    // First step of a direct chain: the cell's signal leads on to the runner's
    // titleParametersDidChange, so the work is finished before the record's emission returns.
    connect(
        cellRecord.get(), &KXCellRecord::titleParametersChanged, this, [this] { emit sigTitleParametersDidChange(); },
        Qt::DirectConnection);
    connect(
        cellRecord.get(), &KXCellRecord::shownPictureChanged, this, [this] { emit sigTryToStartMotionGraphMovie(); },
        Qt::DirectConnection);
    connect(cellRecord.get(), &KXCellRecord::propertyInspectorLeaving, &runner(),
            &KXCellRunner::propertyInspectorDidDisappear, Qt::DirectConnection);
    // The movie may hold the motion-effect file open; it lets go before the file is deleted.
    connect(
        cellRecord.get(), &KXCellRecord::motionEffectFileRemoving, this,
        [this] {
            // The destructor sets this pointer to null while the connection still exists, hence
            // the test.
            if (picture().backgroundMotionGraphMovie) {
                picture().backgroundMotionGraphMovie->stop();
                picture().backgroundMotionGraphMovie->setFileName(QString());
            }
        },
        Qt::DirectConnection);
    connect(cellRecord.get(), &KXCellRecord::sigPrintLog, this, &KXActionCanvasLabel::sigPrintLog,
            Qt::DirectConnection);

    restyle(false);
    onClickStyles = false;

    // The record's signals are already answered here, while the cell's own signals are connected
    // to the runner only further down, so none emitted during this reset reaches it.
    resetActionData(false);

    // The confirmation signal below passes a pointer to the asker's bool. Its connection has to be
    // direct, since a queued answer would be written only after the asker had read the value.
    connect(this, &KXActionCanvasLabel::sigDeleteThisAction, this, &KXActionCanvasLabel::requestDeleteAction);
    // The editing half answers the deletion requests.
    connect(
        this, &KXActionCanvasLabel::sigShowQueryDeleteActionDialog, this,
        [this](bool *confirmed) { *confirmed = showQueryDeleteActionDialog(); }, Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigDeleteAction, this, &KXActionCanvasLabel::deleteAction,
            Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigTryToStopMotionGraphMovie, &picture(),
            &KXCellPicture::tryToStopMotionGraphMovie);
    connect(this, &KXActionCanvasLabel::sigTryToStartMotionGraphMovie, this,
            [this] { picture().tryToStartMotionGraphMovie(); });

    // The cell is the parent, but the destructor deletes the movie itself, under the runner's
    // lock, instead of leaving it to QObject's cleanup.
    picture().backgroundMotionGraphMovie = new QMovie(this);

    // Queued: the runner's sigExecPerformAction to performAction and the cell's sigWillAppear to
    // willAppear, so that any thread can ask the cell to run or announce its action.
    connect(this, &KXActionCanvasLabel::sigWillAppear, &runner(), &KXCellRunner::willAppear, Qt::QueuedConnection);
    // The plugin events and the multi-action control of the execution half.
    connect(this, &KXActionCanvasLabel::sigWillAppearNow, &runner(), &KXCellRunner::willAppear, Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigTitleParametersDidChange, &runner(), &KXCellRunner::titleParametersDidChange,
            Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigWillAppearMultiActionItems, &runner(),
            &KXCellRunner::willAppearMultiActionItems, Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigTitleParametersDidChangeMultiActionItems, &runner(),
            &KXCellRunner::titleParametersDidChangeMultiActionItems, Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigClearMultiThreadControlList, &runner(),
            &KXCellRunner::clearMultiThreadControlList, Qt::DirectConnection);
    // The runner listens to itself here. Being direct, keyUp runs in whichever thread emits the
    // signal; qOverload<>() picks the version without arguments.
    connect(&runner(), &KXCellRunner::sigPluginKeyUp, &runner(), qOverload<>(&KXCellRunner::keyUp),
            Qt::DirectConnection);
    connect(&runner(), &KXCellRunner::sigPluginDialUp, &runner(), &KXCellRunner::dialUp, Qt::DirectConnection);
    connect(&runner(), &KXCellRunner::sigExecPerformAction, &runner(), &KXCellRunner::performAction,
            Qt::QueuedConnection);
    connect(this, &KXActionCanvasLabel::sigPlayPerformMultiActionLunBo, &runner(),
            &KXCellRunner::PlayPerformMultiActionLunBo);
    // Deferred releases of the execution half.
    connect(&runner(), &KXCellRunner::sigSendKeyboardUpCommand, this, [this](const QList<HardwareKey> &keys) {
        // The release is sent before the executor forgets the hold. With the cell as context, an
        // emission from another thread is carried out in the cell's thread.
        runner().sendKeyboardUpCommand(keys);
        BuiltinActionExecutor::forgetHardwareHold(this);
    });
    connect(&runner(), &KXCellRunner::sigSendVolumeControlActionCommand, this, [this](quint8 usage) {
        runner().sendVolumeControlActionCommand(usage);
        // Only usage 0 ends the hold. A non-zero usage, say 5, is sent and the hold stays on
        // record until a 0 follows.
        if (usage == 0)
            BuiltinActionExecutor::forgetConsumerHold(this);
    });
    connect(&runner(), &KXCellRunner::sigCopyPasteTextData, this,
            [](const QString &text, bool sendEnter) { KXCellRunner::onCopyPasteTextData(text, sendEnter); });
}

KXActionCanvasLabel::~KXActionCanvasLabel()
{
    // A drag of this key that still runs ends now and keeps its data to itself.
    ActionDragData::cellGoing(this);
    // Runs of multi-actions stop after their current step and are waited for, so that none of
    // them outlives the cell; nothing this key pressed stays pressed once it is gone.
    runner().windDown();
    // Comes after windDown, so that no multi-action run is still working with the picture while it
    // is taken apart.
    picture().tryToStopMotionGraphMovie();
    picture().firstSpanPixmap.reset();
    picture().secondSpanPixmap.reset();
    if (picture().backgroundMotionGraphMovie) {
        // Keeps code that uses the movie under the same lock from meeting it half deleted. The
        // lock is reached through the runner, which still exists here because members are
        // destroyed after this body.
        QMutexLocker locker(&runner().pressEffectLock());
        picture().backgroundMotionGraphMovie->stop();
        delete picture().backgroundMotionGraphMovie;
        // The picture and the runner are destroyed later and must find null rather than a dangling
        // pointer.
        picture().backgroundMotionGraphMovie = nullptr;
    }
}

// Applies the look before announcing it, so listeners find the new style in place. It leaves
// onClickStyles alone and the callers below set that afterwards: while a released cell becomes
// clicked, the signal carries true but isOnClickStyles() still returns false. Listeners should
// rely on the argument.
void KXActionCanvasLabel::restyle(bool clicked)
{
    changeStyles(clicked);
    emit sigChangeStyles(clicked);
}

void KXActionCanvasLabel::changeToReleaseStyles()
{
    restyle(false);
    onClickStyles = false;
}

// Does not check the current state, so a second call builds the style and emits sigChangeStyles
// again. A caller that wants to avoid this tests onClickStyles first, as AddAction does.
void KXActionCanvasLabel::changeToClickStyles()
{
    restyle(true);
    onClickStyles = true;
}

bool KXActionCanvasLabel::isOnClickStyles() const
{
    return onClickStyles;
}
