/*
 * Builds and tears down the canvas and runs the operations that go through whole lists of views,
 * lamps or cells. The constructor publishes the class-wide pointer, lays out an optional logo
 * above a still empty device area and reads the touch switches. The setters then hand in panels
 * that the canvas uses but does not own. Playback changes arrive as an action id, which is matched
 * against the soundboard cells, and the cell found is redrawn through showPlayingState.
 */
#include "canvas/kxactioncanvaswidget.h"

#include "canvas/canvasstyle.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/actionkindnames.h"
#include "common/utilities_settings.h"
#include "device/kxdevicedisplaywidget.h"
#include "edition/kxcoreconfiguration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QComboBox>
#include <QVBoxLayout>

KXActionCanvasWidget *KXActionCanvasWidget::thisWidgetIntaface = nullptr;

namespace {

const QString soundboardActionUUID = ActionKinds::kPlayAudio;

} // namespace

KXActionCanvasWidget::KXActionCanvasWidget(QWidget *parent)
    : QWidget(parent)
    , mainWindow(parent)
{
    thisWidgetIntaface = this;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setAlignment(Qt::AlignCenter);

    const QString edition = KXCoreConfiguration::getSoftwareUUID();
    if (edition == QLatin1String("Kvotot")) {
        auto *logoWidget = new QWidget(this);
        logoWidget->setObjectName(QStringLiteral("logoDisplayWidget"));
        logoWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        auto *logoLabel = new QLabel(logoWidget);
        logoLabel->setObjectName(QStringLiteral("logoDisplayLabel"));
        logoLabel->setScaledContents(true);
        logoLabel->setAlignment(Qt::AlignCenter);
        // In a macOS bundle the executable sits in Contents/MacOS, so going up one level reaches
        // Contents/Resources. When the image cannot be loaded the pixmap is null and the label
        // stays empty.
        const QString logoPath = QDir::toNativeSeparators(
            QCoreApplication::applicationDirPath() + QStringLiteral("/../Resources/CoreConfiguration/LogoImage.png"));
        logoLabel->setPixmap(QPixmap(logoPath));
        auto *logoLayout = new QHBoxLayout(logoWidget);
        logoLayout->setContentsMargins(0, 18, 0, 0);
        logoLayout->addStretch();
        logoLayout->addWidget(logoLabel);
        logoLayout->addStretch();
        outer->addWidget(logoWidget);
    }

    deviceWidgetLayout = new QVBoxLayout;
    deviceWidgetLayout->setContentsMargins(0, 0, 0, 0);
    deviceWidgetLayout->setSpacing(0);
    deviceWidgetLayout->setAlignment(Qt::AlignCenter);
    // Stretch 1 gives the device area the spare height, while the logo row keeps its own because
    // its vertical size policy is Fixed.
    outer->addLayout(deviceWidgetLayout, 1);

    // A sheet that cannot be opened is no error: the canvas then keeps the style it inherits.
    QFile sheet(CanvasStyle::styleSheetResource(edition));
    if (sheet.open(QIODevice::ReadOnly))
        setStyleSheet(QString::fromUtf8(sheet.readAll()));

    // Starting values only; later changes come in through setTouchSlideEnabled and
    // setTouchClickEnabled.
    touchSlideEnabled = Utilities::isTouchSlide();
    touchClickEnabled = Utilities::isTouchClick();

    installEventFilter(this);
}

KXActionCanvasWidget::~KXActionCanvasWidget()
{
    // The soundboard players are released by the soundboard, which owns their type.
    closeAllDeviceConnected();
    quitting = true;
    // A default-constructed future counts as finished, so both waits return at once when no task
    // was ever stored.
    lastOkFuture.waitForFinished();
    lastAlertFuture.waitForFinished();
    // Nothing may reach the canvas through the class-wide pointer once it is going.
    if (thisWidgetIntaface == this)
        thisWidgetIntaface = nullptr;
}

void KXActionCanvasWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

void KXActionCanvasWidget::closeAllDeviceConnected()
{
    for (KXDeviceDisplayWidget *view : deviceWidgetList) {
        view->closeDevice();
        view->onTcpClientDisconnected();
    }
    // Each lamp leaves the list before it is closed, so the list never holds one that is due for
    // deletion. deleteLater postpones the deletion to the event loop, and a second call finds the
    // list empty.
    while (!lampDeviceList.isEmpty()) {
        KXDevice *lamp = lampDeviceList.takeFirst();
        if (!lamp)
            continue;
        lamp->closeHidDevice();
        lamp->deleteLater();
    }
}

void KXActionCanvasWidget::enableSendImage()
{
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel())
        cell->picture().setSendImageState(KXCellPicture::SendImageOn);
}

void KXActionCanvasWidget::disableSendImage()
{
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel())
        cell->picture().setSendImageState(KXCellPicture::SendImageOff);
}

void KXActionCanvasWidget::resetActionCanvasLabelClickState()
{
    // The view releases its pressed cells unless Command is held, and asks for the select tip.
    if (currentDisplayWidget)
        currentDisplayWidget->resetActionCanvasLabelClickState();
}

QPixmap KXActionCanvasWidget::getCurrShowImage()
{
    // The published canvas is asked first and this object serves only as the fallback; without a
    // current view the result is a null pixmap.
    KXActionCanvasWidget *canvas = thisWidgetIntaface ? thisWidgetIntaface : this;
    QPointer<KXDeviceDisplayWidget> view = canvas->getCurrentDisplayWidget();
    if (!view)
        return QPixmap();
    return view->grab(view->rect());
}

void KXActionCanvasWidget::setKeyboardIndexes(int layoutIndex, int osIndex)
{
    keyboardLayoutIndex = layoutIndex;
    keyboardOsIndex = osIndex;
}

void KXActionCanvasWidget::setProfilePanel(KXDeviceProfileManageWidget *panel)
{
    profilePanel = panel;
}

void KXActionCanvasWidget::setKeyboardOsComboBox(QComboBox *comboBox)
{
    keyboardOsComboBox = comboBox;
}

void KXActionCanvasWidget::setPropertyInspector(KXPropertyInspectorWidget *inspector)
{
    propertyInspector = inspector;
}

namespace {

// Shows a soundboard cell's new playing state on the key, the replica and the inspector preview.
void showPlayingState(KXActionCanvasLabel *cell, int state)
{
    // The state is stored before the redraw and the redraw precedes the send, so the key receives
    // the picture of the new state.
    cell->record().setState(state);
    cell->redrawThisPixmap();
    emit cell->sigTryToStartMotionGraphMovie();
    cell->sendThisPixmap();
    emit cell->tryToUpdateChoosingLabelPixmap(cell);
}

} // namespace

void KXActionCanvasWidget::startPlaying(QString actionID)
{
    if (actionID.isEmpty())
        return;
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (cell->record().getActionUUID() != soundboardActionUUID
            || cell->record().getActionData().ActionID != actionID)
            continue;
        // A repeated start finds state 1 already set and skips the redraw and the send.
        if (cell->record().getState() != 1)
            showPlayingState(cell, 1);
        // The search ends at the first match, changed or not, so a later cell with the same id
        // keeps its state.
        return;
    }
}

void KXActionCanvasWidget::stopPlaying(QString actionID)
{
    if (actionID.isEmpty())
        return;
    for (KXActionCanvasLabel *cell : getAllActionCanvasLabel()) {
        if (cell->record().getActionUUID() != soundboardActionUUID
            || cell->record().getActionData().ActionID != actionID)
            continue;
        // Mirror of startPlaying: state 1 goes back to 0 and is shown, while a cell already at 0
        // is left alone.
        if (cell->record().getState() != 0)
            showPlayingState(cell, 0);
        return;
    }
}
