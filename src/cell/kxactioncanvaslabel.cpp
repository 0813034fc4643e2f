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

KXActionCanvasLabel::PluginSystem &pluginSystemStore()
{
    static KXActionCanvasLabel::PluginSystem system;
    return system;
}

[[maybe_unused]] const int hardwareKeyListTypeId =
    qRegisterMetaType<QList<KXActionCanvasLabel::HardwareKey>>();

} // namespace

// Reads the show-page-number option of the device shown in the main window, under the key that
// the option's check box of the property inspector (KXShowPageNumCheckBox, a layer above the
// cells) writes.
bool kxPersistedShowPageNumber()
{
    const QString key = QStringLiteral("ShowPageNum/%1%2")
                            .arg(Utilities::getCurrentDevice(), Utilities::getCurrentSerialNumber());
    const QVariant value = Utilities::readSetting(key, true);
    const QString text = value.toString();
    return !(text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("false"));
}

QImage KXActionCanvasLabel::warnImg;
QImage KXActionCanvasLabel::OKImg;
QString KXActionCanvasLabel::CurrentCopyDevice;
QRecursiveMutex KXActionCanvasLabel::sendMutex;

void KXActionCanvasLabel::setPluginSystem(const PluginSystem &system)
{
    pluginSystemStore() = system;
}

const KXActionCanvasLabel::PluginSystem &KXActionCanvasLabel::pluginSystem()
{
    return pluginSystemStore();
}

KXActionCanvasLabel::KXActionCanvasLabel(KXDevice *device, QWidget *parent)
    : QLabel(parent)
    , cellRecord(std::make_unique<KXCellRecord>(device))
    , firstSpanPixmap(std::make_unique<QPixmap>())
    , secondSpanPixmap(std::make_unique<QPixmap>())
    , cellPicture(std::make_unique<KXCellPicture>(*this, *cellRecord))
    , cellRunner(std::make_unique<KXCellRunner>(*this))
{
    cellRecord->setPageGotoChecked(kxPersistedShowPageNumber());
    if (warnImg.isNull())
        warnImg.load(QStringLiteral(":/images/568_1.png"));
    if (OKImg.isNull())
        OKImg.load(QStringLiteral(":/images/Quilu54_1.png"));

    setFocusPolicy(Qt::StrongFocus);
    setScaledContents(true);
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(true);
    setFrameShape(QFrame::Box);

    // The image, execution and editing halves connect their request signals here, before the
    // first restyle (sigChangeStyles, sigUpdateThisPixmap, sigSendThisPixmap, sigWillAppearNow,
    // sigTitleParametersDidChange, ...; see the signal list of the class).
    connect(this, &KXActionCanvasLabel::sigChangeStyles, this, &KXActionCanvasLabel::changeStyles,
            Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigUpdateThisPixmap, this,
            &KXActionCanvasLabel::updateThisPixmap, Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigSendThisPixmap, this, [this] { picture().sendThisPixmap(); },
            Qt::DirectConnection);

    connect(cellRecord.get(), &KXCellRecord::controllerChanged, this,
            [this] { emit sigChangeStyles(false); }, Qt::DirectConnection);
    connect(cellRecord.get(), &KXCellRecord::titleParametersChanged, this,
            [this] { emit sigTitleParametersDidChange(); }, Qt::DirectConnection);
    connect(cellRecord.get(), &KXCellRecord::shownPictureChanged, this,
            [this] { emit sigTryToStartMotionGraphMovie(); }, Qt::DirectConnection);

    emit sigChangeStyles(false);
    onClickStyles = false;

    resetActionData(false);

    connect(this, &KXActionCanvasLabel::sigDeleteThisAction, this,
            &KXActionCanvasLabel::requestDeleteAction);
    // The editing half answers the deletion requests.
    connect(this, &KXActionCanvasLabel::sigShowQueryDeleteActionDialog, this,
            [this](bool *confirmed) { *confirmed = showQueryDeleteActionDialog(); },
            Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigDeleteAction, this, &KXActionCanvasLabel::deleteAction,
            Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigTryToStopMotionGraphMovie, this,
            &KXActionCanvasLabel::tryToStopMotionGraphMovie);
    connect(this, &KXActionCanvasLabel::sigTryToStartMotionGraphMovie, this,
            [this] { picture().tryToStartMotionGraphMovie(); });

    profileSwitchLocked = false;
    profileSwitchUnlockTimer = new QTimer(this);
    profileSwitchUnlockTimer->setInterval(100);
    profileSwitchUnlockTimer->setSingleShot(true);
    connect(profileSwitchUnlockTimer, &QTimer::timeout, this,
            [this] { profileSwitchLocked = false; });

    backgroundMotionGraphMovie = new QMovie(this);

    // Queued: the runner's sigExecPerformAction to performAction and the cell's sigWillAppear to
    // willAppear, so that any thread can ask the cell to run or announce its action.
    connect(this, &KXActionCanvasLabel::sigWillAppear, &runner(), &KXCellRunner::willAppear,
            Qt::QueuedConnection);
    // The plugin events and the multi-action control of the execution half.
    connect(this, &KXActionCanvasLabel::sigWillAppearNow, &runner(), &KXCellRunner::willAppear,
            Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigTitleParametersDidChange, &runner(),
            &KXCellRunner::titleParametersDidChange, Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigWillAppearMultiActionItems, &runner(),
            &KXCellRunner::willAppearMultiActionItems, Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigTitleParametersDidChangeMultiActionItems, &runner(),
            &KXCellRunner::titleParametersDidChangeMultiActionItems, Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigClearMultiThreadControlList, &runner(),
            &KXCellRunner::clearMultiThreadControlList, Qt::DirectConnection);
    connect(&runner(), &KXCellRunner::sigPluginKeyUp, &runner(), qOverload<>(&KXCellRunner::keyUp),
            Qt::DirectConnection);
    connect(&runner(), &KXCellRunner::sigPluginDialUp, &runner(), &KXCellRunner::dialUp,
            Qt::DirectConnection);
    connect(&runner(), &KXCellRunner::sigExecPerformAction, &runner(), &KXCellRunner::performAction,
            Qt::QueuedConnection);
    connect(this, &KXActionCanvasLabel::sigPlayPerformMultiActionLunBo, &runner(),
            &KXCellRunner::PlayPerformMultiActionLunBo);
    // Deferred releases of the execution half.
    connect(&runner(), &KXCellRunner::sigSendKeyboardUpCommand, this,
            [this](const QList<HardwareKey> &keys) {
                runner().sendKeyboardUpCommand(keys);
                BuiltinActionExecutor::forgetHardwareHold(this);
            });
    connect(&runner(), &KXCellRunner::sigSendVolumeControlActionCommand, this, [this](quint8 usage) {
        runner().sendVolumeControlActionCommand(usage);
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
    // them outlives the cell.
    runner().stopAndJoinMultiActions();
    // Nothing this key pressed stays pressed once it is gone.
    BuiltinActionExecutor::releaseHeldKeys(this);
    runner().keyHeld.store(false);
    for (const QPointer<QThread> &thread : std::as_const(runner().volumeHoldThreads)) {
        if (thread)
            thread->wait();
    }
    if (runner().hotkeyTimerOFF == this)
        runner().hotkeyTimerOFF = nullptr;
    tryToStopMotionGraphMovie();
    firstSpanPixmap.reset();
    secondSpanPixmap.reset();
    if (profileSwitchUnlockTimer) {
        profileSwitchUnlockTimer->stop();
        profileSwitchUnlockTimer->deleteLater();
        profileSwitchUnlockTimer = nullptr;
    }
    if (backgroundMotionGraphMovie) {
        QMutexLocker locker(&pressEffectMutex);
        backgroundMotionGraphMovie->stop();
        delete backgroundMotionGraphMovie;
        backgroundMotionGraphMovie = nullptr;
    }
}

void KXActionCanvasLabel::changeToReleaseStyles()
{
    emit sigChangeStyles(false);
    onClickStyles = false;
}

void KXActionCanvasLabel::changeToClickStyles()
{
    emit sigChangeStyles(true);
    onClickStyles = true;
}

bool KXActionCanvasLabel::isOnClickStyles() const
{
    return onClickStyles;
}

QMovie *KXActionCanvasLabel::getBackgroundMotionGraphMovie() const
{
    return backgroundMotionGraphMovie;
}

void KXActionCanvasLabel::setSendImageState(SendImageState state)
{
    sendImageState = state;
}

KXActionCanvasLabel::SendImageState KXActionCanvasLabel::getActionSendImageState() const
{
    return sendImageState;
}

bool KXActionCanvasLabel::GetIsOnKeyDown() const
{
    return isOnKeyDown;
}

// ---- Stopping the animated image ---------------------------------------------------------------

void KXActionCanvasLabel::tryToStopMotionGraphMovie()
{
    QMutexLocker locker(&picture().motionGraphMutex);
    if (picture().motionGraphTimer) {
        picture().motionGraphTimer->stop();
        delete picture().motionGraphTimer.data();
    }
    picture().motionGraphTimer.clear();
    if (picture().motionGraphMovie) {
        picture().motionGraphMovie->stop();
        delete picture().motionGraphMovie.data();
    }
    picture().motionGraphMovie.clear();
    if (picture().motionGraphBuffer) {
        picture().motionGraphBuffer->close();
        delete picture().motionGraphBuffer;
        picture().motionGraphBuffer = nullptr;
    }
    picture().motionGraphCountdown = -2;
    picture().motionGraphFrameIndex = -1;
    picture().tmpMotionGraphImage = QImage();
    picture().motionFrameCache = MotionFrameCache();
    picture().disconnectMotionGraphPump();
}
