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

MotionFrameCache::MotionFrameCache(int count)
    : frameCount(count)
{
    if (count > 0) {
        frameDelays = QList<int>(count, 0);
        frameImages = QList<QByteArray>(count);
    }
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
    , currentDevice(device)
    , pageGotoChecked(kxPersistedShowPageNumber())
    , firstSpanPixmap(std::make_unique<QPixmap>())
    , secondSpanPixmap(std::make_unique<QPixmap>())
    , cellRunner(std::make_unique<KXCellRunner>(*this))
{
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
    connect(this, &KXActionCanvasLabel::sigSendThisPixmap, this,
            qOverload<>(&KXActionCanvasLabel::sendThisPixmap), Qt::DirectConnection);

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
            qOverload<>(&KXActionCanvasLabel::tryToStartMotionGraphMovie));

    profileSwitchLocked = false;
    profileSwitchUnlockTimer = new QTimer(this);
    profileSwitchUnlockTimer->setInterval(100);
    profileSwitchUnlockTimer->setSingleShot(true);
    connect(profileSwitchUnlockTimer, &QTimer::timeout, this,
            [this] { profileSwitchLocked = false; });

    backgroundMotionGraphMovie = new QMovie(this);

    // Queued: sigExecPerformAction to performAction and sigWillAppear to willAppear, both of the
    // execution half, so that any thread can ask the cell to run or announce its action.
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
    connect(this, &KXActionCanvasLabel::sigPluginKeyUp, &runner(), qOverload<>(&KXCellRunner::keyUp),
            Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigPluginDialUp, &runner(), &KXCellRunner::dialUp,
            Qt::DirectConnection);
    connect(this, &KXActionCanvasLabel::sigExecPerformAction, &runner(), &KXCellRunner::performAction,
            Qt::QueuedConnection);
    connect(this, &KXActionCanvasLabel::sigPlayPerformMultiActionLunBo, &runner(),
            &KXCellRunner::PlayPerformMultiActionLunBo);
    // Deferred releases of the execution half.
    connect(this, &KXActionCanvasLabel::sigSendKeyboardUpCommand, this,
            [this](const QList<HardwareKey> &keys) {
                runner().sendKeyboardUpCommand(keys);
                BuiltinActionExecutor::forgetHardwareHold(this);
            });
    connect(this, &KXActionCanvasLabel::sigSendVolumeControlActionCommand, this, [this](quint8 usage) {
        runner().sendVolumeControlActionCommand(usage);
        if (usage == 0)
            BuiltinActionExecutor::forgetConsumerHold(this);
    });
    connect(this, &KXActionCanvasLabel::sigCopyPasteTextData, this,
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

void KXActionCanvasLabel::setCurrentDevice(KXDevice *device)
{
    currentDevice = device;
}

KXDevice *KXActionCanvasLabel::getCurrentDevice() const
{
    return currentDevice.data();
}

QString KXActionCanvasLabel::getSerialNumber() const
{
    const QString fromDevice = currentDevice ? currentDevice->getSerialNumber() : QString();
    return fromDevice.isEmpty() ? thisSerialNumber : fromDevice;
}

void KXActionCanvasLabel::setSerialNumber(const QString &serialNumber)
{
    thisSerialNumber = serialNumber;
}

void KXActionCanvasLabel::setCurrentProfileName(const QString &name)
{
    currentProfileName = name;
}

QString KXActionCanvasLabel::getCurrentProfileName() const
{
    return currentProfileName;
}

void KXActionCanvasLabel::setCurrentProfilePath(const QString &path)
{
    currentProfilePath = path;
}

QString KXActionCanvasLabel::getCurrentProfilePath() const
{
    return currentProfilePath;
}

void KXActionCanvasLabel::setCurrentMainProfileName(const QString &name)
{
    currentMainProfileName = name;
}

QString KXActionCanvasLabel::getCurrentMainProfileName() const
{
    return currentMainProfileName;
}

void KXActionCanvasLabel::setCurrentMainProfilePath(const QString &path)
{
    currentMainProfilePath = path;
}

QString KXActionCanvasLabel::getCurrentMainProfilePath() const
{
    return currentMainProfilePath;
}

void KXActionCanvasLabel::setController(const QString &controllerKind)
{
    controller = controllerKind;
    emit sigChangeStyles(false);
}

QString KXActionCanvasLabel::getController() const
{
    return controller;
}

void KXActionCanvasLabel::setSrcController(const QString &controllerKind)
{
    srcController = controllerKind;
}

QString KXActionCanvasLabel::getSrcController() const
{
    return srcController;
}

void KXActionCanvasLabel::setLocation(int value)
{
    location = value;
}

int KXActionCanvasLabel::getLocation() const
{
    return location;
}

void KXActionCanvasLabel::setColumn(int value)
{
    column = value;
}

int KXActionCanvasLabel::getColumn() const
{
    return column;
}

void KXActionCanvasLabel::setRow(int value)
{
    row = value;
}

int KXActionCanvasLabel::getRow() const
{
    return row;
}

void KXActionCanvasLabel::setTouchbarItemOrder(int order)
{
    touchbarItemOrder = order;
    if (actionData.coordinates.contains(QLatin1String("touchbarSubitems")))
        actionData.coordinates = QStringLiteral("touchbarSubitems,%1").arg(order);
}

int KXActionCanvasLabel::getTouchbarItemOrder() const
{
    return touchbarItemOrder;
}

void KXActionCanvasLabel::setTmpDisplayString(const QString &text)
{
    tmpDisplayString = text;
    emit sigTryToStartMotionGraphMovie();
}

void KXActionCanvasLabel::setTmpDisplayImageData(const QByteArray &data)
{
    tmpDisplayImageData = data;
}

void KXActionCanvasLabel::setTarget(int value)
{
    target = value;
}

QString KXActionCanvasLabel::getPluginFilePath() const
{
    return pluginFilePath;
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

QString KXActionCanvasLabel::getCurrentDeviceUUID() const
{
    return currentDevice ? currentDevice->getCurrentDeviceUUID() : QString();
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

int KXActionCanvasLabel::getMultiActionItemIndex() const
{
    return multiActionItemIndex;
}

void KXActionCanvasLabel::setMultiActionItemIndex(int index)
{
    multiActionItemIndex = index;
}

bool KXActionCanvasLabel::GetIsOnKeyDown() const
{
    return isOnKeyDown;
}

QJsonObject KXActionCanvasLabel::selectedItem() const
{
    if (multiActionItemIndex < 0 || multiActionItemIndex >= actionData.Actions.size())
        return QJsonObject();
    return actionData.Actions.at(multiActionItemIndex).toObject();
}

int KXActionCanvasLabel::getState() const
{
    if (multiActionItemIndex == -1)
        return actionData.State;
    return selectedItem().value(QLatin1String("State")).toInt(0);
}

QJsonArray KXActionCanvasLabel::getStates() const
{
    if (multiActionItemIndex == -1)
        return actionData.States;
    return selectedItem().value(QLatin1String("States")).toArray();
}

QString KXActionCanvasLabel::imagesFilePath(const QString &profilePath, const QString &fileName)
{
    if (profilePath.isEmpty() || fileName.isEmpty() || fileName == QLatin1String(".")
        || fileName == QLatin1String("..") || fileName.contains(QLatin1Char('/'))
        || fileName.contains(QLatin1Char('\\')) || fileName.contains(QChar(0)))
        return QString();
    const QString folder = QDir(profilePath).filePath(QStringLiteral("Images"));
    const QString path = QDir(folder).filePath(fileName);
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        const QString canonicalFolder = QFileInfo(folder).canonicalFilePath();
        const QString canonicalFile = info.canonicalFilePath();
        if (canonicalFolder.isEmpty() || canonicalFile.isEmpty()
            || QFileInfo(canonicalFile).absolutePath() != canonicalFolder)
            return QString();
    }
    return QDir::toNativeSeparators(path);
}

// ---- Sub-action records ------------------------------------------------------------------------

QString KXActionCanvasLabel::getActionID() const
{
    if (multiActionItemIndex == -1)
        return actionData.ActionID;
    return selectedItem().value(QLatin1String("ActionID")).toString();
}

void KXActionCanvasLabel::setActionID(const QString &id)
{
    if (multiActionItemIndex == -1) {
        actionData.ActionID = id;
        storeAction();
        return;
    }
    if (multiActionItemIndex < 0 || multiActionItemIndex >= actionData.Actions.size())
        return;
    QJsonObject item = selectedItem();
    item.insert(QStringLiteral("ActionID"), id);
    setMultiActionItemData(item, multiActionItemIndex);
}

QJsonObject KXActionCanvasLabel::getMultiActionItemSettingsData(int index) const
{
    if (index < 0 || index >= actionData.Actions.size())
        return QJsonObject();
    return actionData.Actions.at(index).toObject().value(QLatin1String("Settings")).toObject();
}

void KXActionCanvasLabel::setMultiActionItemSettingsData(const QJsonObject &settings, int index)
{
    QJsonObject item;
    if (index >= 0 && index < actionData.Actions.size())
        item = actionData.Actions.at(index).toObject();
    item.insert(QStringLiteral("Settings"), settings);
    setMultiActionItemData(item, index);
}

void KXActionCanvasLabel::setMultiActionItemData(const QJsonObject &item, int index)
{
    if (index >= 0 && index < actionData.Actions.size())
        actionData.Actions.replace(index, item);
    else if (index == actionData.Actions.size())
        actionData.Actions.append(item);
    storeAction();
}

void KXActionCanvasLabel::storeAction()
{
    // A slot of the action trigger stands for a step of the trigger, which keeps it; the page has
    // no key there.
    if (triggerSlotIndex != -1)
        return;
    KXProfileManager::instance()->onInsertAction(currentProfileName, currentProfilePath,
                                                 actionData);
}

void KXActionCanvasLabel::updateCoordinatesFromLocation()
{
    const QPoint position = Utilities::getCoordinatesByLocation(getCurrentDeviceUUID(), location);
    column = position.x();
    row = position.y();
}

// ---- Stopping the animated image ---------------------------------------------------------------

void KXActionCanvasLabel::tryToStopMotionGraphMovie()
{
    QMutexLocker locker(&motionGraphMutex);
    if (motionGraphTimer) {
        motionGraphTimer->stop();
        delete motionGraphTimer.data();
    }
    motionGraphTimer.clear();
    if (motionGraphMovie) {
        motionGraphMovie->stop();
        delete motionGraphMovie.data();
    }
    motionGraphMovie.clear();
    if (motionGraphBuffer) {
        motionGraphBuffer->close();
        delete motionGraphBuffer;
        motionGraphBuffer = nullptr;
    }
    motionGraphCountdown = -2;
    motionGraphFrameIndex = -1;
    tmpMotionGraphImage = QImage();
    motionFrameCache = MotionFrameCache();
    disconnectMotionGraphPump();
}
