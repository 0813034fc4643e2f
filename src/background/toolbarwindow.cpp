/*
 * Records a screen region to a clip and hands that clip to the background editor. RecordingToolbar
 * holds the flow: record locks the overlay and starts a grabProgram thread, finish stops it and
 * opens the editor, reset returns to the ready state, and close ends the overlay. The two
 * subclasses build the buttons and labels, then call connectButtons, and adapt the overlay through
 * overlayRecording and overlayReady. The recorder is stopped by setting its stop flag and waiting
 * for the thread, so it must not be deleted while it runs.
 */
#include "background/toolbarwindow.h"

#include "background/capturebuttons.h"
#include "background/grabprogram.h"
#include "background/interfaces/screenbackgroundservices.h"
#include "background/kxriqualcaptool.h"
#include "background/selectionwindow.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "device/kxdevicedisplaywidget.h"
#include "common/custommessagebox.h"
#include "common/utilities_safewrite.h"
#include "kxlibrary/kxdevice.h"

#include <QBoxLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QStandardPaths>
#include <QTimer>

namespace {

// Milliseconds the window thread waits for a recorder to end; one value for every toolbar in the
// process.
int stopWaitMs = 5000;

QString appDataFile(const QString &name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The folder may not exist on a first run, and a recorder cannot create its file without it.
    Utilities::makeFoldersSafely(folder);
    return folder + QLatin1Char('/') + name;
}

QLabel *textLabel(QWidget *parent, const QString &text, int points, const QString &style)
{
    auto *label = new QLabel(text, parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    label->setFont(font);
    label->setStyleSheet(style);
    return label;
}

} // namespace

void RecordingToolbar::setStopWaitForTesting(int ms)
{
    stopWaitMs = ms;
}

RecordingToolbar::RecordingToolbar(const QRect &geometry, const QRect &region, KXDevice *device, RegionOverlay *overlay,
                                   QWidget *parent)
    : QWidget(parent)
    , selectedRegion(region)
    , selectionWindow(overlay)
    , device(device)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    setGeometry(geometry);
    // Only drives the clock text. It ticks once a second from onRecordBtn until finish or reset
    // stops it.
    timer = new QTimer(this);
    timer->setInterval(1000);
    connect(timer, &QTimer::timeout, this, &RecordingToolbar::updateTime);
}

RecordingToolbar::~RecordingToolbar()
{
    // A recorder never outlives its toolbar.
    if (recorder) {
        recorder->stop = true;
        // Unlike stopRecorder this waits without a limit, because destroying a QThread that is
        // still running aborts the program.
        recorder->wait();
        delete recorder;
    }
}

// Uses record, finish, reset and autoSize, which the base constructor does not create, so a
// subclass calls it at the end of its own constructor. It also frees the overlay, so a new toolbar
// starts with a region that can be moved.
void RecordingToolbar::connectButtons(CaptureImageButton *closeButton)
{
    finish->setButtonEnabled(false);
    connect(record, &QPushButton::clicked, this, &RecordingToolbar::onRecordBtn);
    connect(finish, &QPushButton::clicked, this, &RecordingToolbar::onFinishBtn);
    connect(reset, &QPushButton::clicked, this, &RecordingToolbar::onResetBtn);
    connect(closeButton, &QPushButton::clicked, this, &RecordingToolbar::onCloseBtn);
    connect(autoSize, &QPushButton::clicked, this, &RecordingToolbar::onAutoSizeBtn);
    if (selectionWindow)
        selectionWindow->onSetCanMov(true);
}

void RecordingToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(8, 20, 54));
    painter.drawRoundedRect(rect(), 5, 5);
    painter.setPen(QPen(QColor(16, 108, 158), 1));
    for (int x : separators)
        painter.drawLine(x, 0, x, height());
}

void RecordingToolbar::mousePressEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    // An event left unaccepted goes on to the parent widget. The Xostol toolbar is a child of its
    // overlay, where a click on the toolbar background could otherwise start a selection. The
    // arrow replaces the resize cursor inherited from there.
    event->accept();
}

void RecordingToolbar::mouseReleaseEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    event->accept();
}

void RecordingToolbar::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(Qt::ArrowCursor);
    event->accept();
}

// Returns true when no recorder is left, including when there was none. False means it did not end
// in time and was let go, so a caller must not treat the clip as finished.
bool RecordingToolbar::stopRecorder()
{
    if (!recorder)
        return true;
    recorder->stop = true;
    // The recorder finishes its frame and closes the file; a recorder that hangs is not waited
    // for forever on the thread that draws the windows.
    if (!recorder->wait(stopWaitMs)) {
        grabProgram *late = recorder;
        // The late recorder deletes itself when it ends at last. Clearing the pointer afterwards
        // keeps the destructor and later calls from waiting for it again.
        connect(late, &QThread::finished, late, &QObject::deleteLater);
        recorder = nullptr;
        LanguageUtilities *language = LanguageUtilities::instance();
        CustomMessageBox::showWarning(language, nullptr, QStringLiteral("ERROR"),
                                      language->getTranslation(QStringLiteral("RecordingStopFailed"),
                                                               QStringLiteral("录制未能及时结束")));
        return false;
    }
    recorder->deleteLater();
    recorder = nullptr;
    return true;
}

int RecordingToolbar::recordedFrames() const
{
    return recorder ? recorder->framesRecorded() : 0;
}

void RecordingToolbar::StopRecordThread()
{
    stopRecorder();
}

void RecordingToolbar::onRecordBtn()
{
    // Removes the previous clip first, so an old recording is not mistaken for the result of this
    // one.
    Utilities::deleteFile(clip);
    record->setButtonEnabled(false);
    finish->setButtonEnabled(true);
    autoSize->setEnabled(false);
    timer->start();
    if (selectionWindow) {
        // The overlay is locked and put into its recording look before the recorder is created, so
        // that the first frames already show the region that way.
        selectionWindow->onSetCanMov(false);
        selectionWindow->update();
    }
    overlayRecording();
    if (recorder && !stopRecorder())
        return;
    // Records the region given to the constructor. A region changed later is covered by the new
    // toolbar that onSelectionCompleted creates.
    recorder = new grabProgram(selectedRegion, clip, circleMask());
    recorder->start(QThread::InheritPriority);
}

void RecordingToolbar::onFinishBtn()
{
    timer->stop();
    finish->setButtonEnabled(false);
    record->setButtonEnabled(true);
    autoSize->setEnabled(true);
    if (selectionWindow) {
        selectionWindow->onSetCanMov(true);
        selectionWindow->update();
    }
    // With nothing to finish, for instance after StopRecordThread has already ended the recorder,
    // the overlay is simply dismissed.
    if (!recorder) {
        if (selectionWindow)
            selectionWindow->deleteLater();
        return;
    }
    grabProgram *finished = recorder;
    finished->stop = true;
    if (!finished->wait(stopWaitMs)) {
        // Waits once more for up to stopWaitMs and then retires or detaches the recorder. Either
        // way no editor opens, and the overlay stays.
        stopRecorder();
        return;
    }
    // Read after the thread has ended, when the result is final, and before the recorder is
    // scheduled for deletion.
    const bool failed = finished->failed();
    recorder = nullptr;
    finished->deleteLater();
    LanguageUtilities *language = LanguageUtilities::instance();
    if (failed) {
        // No clip was made: say so and stay ready to record again.
        CustomMessageBox::showInformation(language, nullptr, QStringLiteral("ERROR"),
                                          language->getTranslation(QStringLiteral("RecordingFailed"),
                                                                   QStringLiteral("屏幕录制失败")));
        return;
    }
    // The view is the device's parent object; without a device, or with a parent of another type,
    // there is nowhere to open an editor.
    auto *view = device ? qobject_cast<KXDeviceDisplayWidget *>(device->parent()) : nullptr;
    if (!view) {
        CustomMessageBox::showInformation(language, nullptr, QStringLiteral("ERROR"),
                                          QStringLiteral("Cant not Create CapWindow"));
        return;
    }
    // Passes 1 for the keys area and 0 for the knob area, which newEditor turns into list index 0
    // or 1. The overlay goes only after this call; on the failures above it stays, so the user can
    // record again.
    ScreenBackgrounds::openEditor(view, clip, IsTop ? 1 : 0);
    if (selectionWindow)
        selectionWindow->deleteLater();
}

void RecordingToolbar::onResetBtn()
{
    // The result is ignored on purpose of the flow: even if the recorder had to be detached, the
    // buttons, clock and overlay return to the ready state. The clip file itself stays until the
    // next recording starts.
    stopRecorder();
    finish->setButtonEnabled(false);
    record->setButtonEnabled(true);
    autoSize->setEnabled(true);
    timer->stop();
    elapsedSeconds = 0;
    timeText->setText(QStringLiteral("00:00"));
    if (selectionWindow) {
        selectionWindow->onSetCanMov(true);
        selectionWindow->update();
    }
    overlayReady();
}

void RecordingToolbar::onCloseBtn()
{
    stopRecorder();
    if (selectionWindow) {
        selectionWindow->close();
        // Deleting the overlay takes the toolbar with it, through SelectionWindow's destructor or
        // as a child widget.
        selectionWindow->deleteLater();
    }
}

void RecordingToolbar::updateTime()
{
    ++elapsedSeconds;
    // Pads both parts to two digits: 75 seconds show as 01:15. Minutes are not wrapped into hours,
    // so 6000 seconds show as 100:00.
    timeText->setText(QStringLiteral("%1:%2")
                          .arg(elapsedSeconds / 60, 2, 10, QLatin1Char('0'))
                          .arg(elapsedSeconds % 60, 2, 10, QLatin1Char('0')));
}

// Encodes in memory; a null image gives an empty array.
QByteArray RecordingToolbar::imageToByteArray(QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

void RecordingToolbar::SetIsTop(bool tf)
{
    IsTop = tf;
}

// ---- ToolbarWindow ------------------------------------------------------------------------------

ToolbarWindow::ToolbarWindow(QRect geometry, QRect region, KXDevice *device, QWidget *selectionWindow, QWidget *parent)
    : RecordingToolbar(geometry, region, device, qobject_cast<RegionOverlay *>(selectionWindow), parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // Both toolbars write to this same path, so starting a recording in one removes the clip left
    // by the other.
    clip = appDataFile(QStringLiteral("CAP.mov"));
    separators = {20, 90, 160, 265, 370};
    record = new RecordButton(this);
    finish = new FinishButton(this);
    reset = new ReSetButton(this);
    autoSize = new autoSizeButton(this);
    auto *closeButton = new CloseButton(this);
    timeText = textLabel(this, QStringLiteral("00:00"), 14, QStringLiteral("color: white;"));
    timeText->setFixedWidth(50);
    widthLabel = textLabel(this, QStringLiteral("W:  PX"), 10, QStringLiteral("color: white;"));
    heightLabel = textLabel(this, QStringLiteral("H:  PX"), 10, QStringLiteral("color: white;"));

    auto *row = new QHBoxLayout(this);
    row->addSpacing(30);
    row->addWidget(record);
    row->addSpacing(30);
    row->addWidget(finish);
    row->addSpacing(28);
    auto *timeGroup = new QHBoxLayout;
    timeGroup->setSpacing(0);
    timeGroup->addWidget(timeText);
    timeGroup->addSpacing(2);
    timeGroup->addWidget(reset);
    row->addLayout(timeGroup);
    row->addSpacing(20);
    auto *sizeGroup = new QVBoxLayout;
    sizeGroup->addWidget(autoSize);
    sizeGroup->addWidget(widthLabel);
    sizeGroup->addWidget(heightLabel);
    row->addLayout(sizeGroup);
    row->addWidget(closeButton);
    connectButtons(closeButton);
}

void ToolbarWindow::overlayRecording()
{
    if (!selectionWindow)
        return;
    // Clicks inside the recorded region reach the applications beneath.
    selectionWindow->setWindowFlags(selectionWindow->windowFlags() | Qt::WindowTransparentForInput);
    // Changing the window flags hides a visible window, so it has to be shown again.
    selectionWindow->show();
}

void ToolbarWindow::overlayReady()
{
    if (!selectionWindow)
        return;
    // Sets the plain flags anew, which drops WindowTransparentForInput and lets the overlay
    // receive the mouse again.
    selectionWindow->setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    selectionWindow->show();
}

void ToolbarWindow::onAutoSizeBtn()
{
    if (!selectionWindow)
        return;
    const QPoint start = selectionWindow->selection.topLeft();
    // Corners are inclusive, so 399 and 143 give 400 x 144, the canvas size of the keys area, and
    // 64 gives the 65-pixel height of the knob area. From (100, 100) the keys region ends at (499,
    // 243).
    const QPoint end = start + QPoint(399, IsTop ? 143 : 64);
    selectionWindow->selection.setBottomRight(end);
    // For a SelectionWindow in recording mode this replaces the toolbar with one for the new
    // region. The old one is deleted only later, so the call below still runs on a live object.
    selectionWindow->onSelectionCompleted(QRect(start, end));
    update();
}

// ---- ToolbarWindow_Xostol ------------------------------------------------------------------------

ToolbarWindow_Xostol::ToolbarWindow_Xostol(QRect geometry, QRect region, KXDevice *device, QWidget *capTool)
    : RecordingToolbar(geometry, region, device, qobject_cast<RegionOverlay *>(capTool), capTool)
{
    // The Xostol clip lives with the other one in the application data, not in whatever folder
    // the program was started from.
    clip = appDataFile(QStringLiteral("CAP.mov"));
    separators = {64, 129, 220, 296};
    record = new RecordButton_Xostol(this);
    finish = new FinishButton_Xostol(this);
    reset = new ReSetButton_Xostol(this);
    // tool() reads selectionWindow, which the base constructor has already set; it is null if
    // capTool is of another type.
    autoSize = new autoSizeButton_Xostol(tool(), capTool);
    auto *closeButton = new CloseButton_Xostol(this);
    timeText = textLabel(this, QStringLiteral("00:00"), 12, QStringLiteral("color: white;"));
    timeText->setFixedSize(45, 22);
    widthLabel = textLabel(this, QStringLiteral("W:  PX"), 6, QStringLiteral("color: rgb(64, 158, 255);"));
    heightLabel = textLabel(this, QStringLiteral("H:  PX"), 6, QStringLiteral("color: rgb(64, 158, 255);"));
    widthLabel->setFixedHeight(6);
    heightLabel->setFixedHeight(6);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addSpacing(20);
    row->addWidget(record);
    row->addSpacing(35);
    row->addWidget(finish);
    row->addSpacing(28);
    auto *timeGroup = new QHBoxLayout;
    timeGroup->setContentsMargins(0, 0, 0, 0);
    timeGroup->setSpacing(0);
    timeGroup->addWidget(timeText);
    timeGroup->addSpacing(2);
    timeGroup->addWidget(reset);
    row->addLayout(timeGroup);
    row->addSpacing(15);
    auto *sizeGroup = new QVBoxLayout;
    sizeGroup->setContentsMargins(7, 0, 0, 0);
    sizeGroup->setAlignment(Qt::AlignVCenter);
    sizeGroup->addWidget(autoSize);
    sizeGroup->addWidget(widthLabel);
    sizeGroup->addWidget(heightLabel);
    row->addLayout(sizeGroup);
    row->addSpacing(31);
    row->addWidget(closeButton);
    row->addSpacing(19);
    connectButtons(closeButton);
}

kxriqualCapTool *ToolbarWindow_Xostol::tool() const
{
    return qobject_cast<kxriqualCapTool *>(selectionWindow.data());
}

bool ToolbarWindow_Xostol::circleMask() const
{
    // Handed to the recorder in onRecordBtn; without an overlay the recording is a plain
    // rectangle.
    return tool() && !tool()->rectangleMode;
}

void ToolbarWindow_Xostol::overlayRecording()
{
    if (kxriqualCapTool *overlay = tool()) {
        overlay->showHandle = false;
        overlay->update();
        // The first picture already shows the overlay in its recording look.
        QCoreApplication::processEvents();
    }
}

void ToolbarWindow_Xostol::overlayReady()
{
    // No repaint is needed here: the one onResetBtn has just queued runs later and finds the
    // handles switched on.
    if (kxriqualCapTool *overlay = tool())
        overlay->showHandle = true;
}

void ToolbarWindow_Xostol::onAutoSizeBtn()
{
    kxriqualCapTool *overlay = tool();
    if (!overlay)
        return;
    // Holds because the constructor stored an autoSizeButton_Xostol in autoSize.
    auto *lockButton = static_cast<autoSizeButton_Xostol *>(autoSize);
    // The button toggles. Locking sets a fixed size of 400 x 144 for a rectangle or 480 x 480 for
    // a circle, measured from the stored top left; unlocking keeps the current size. sizeLock is
    // set before onSelectionCompleted so that the call already finds the region locked.
    if (!overlay->sizeLock) {
        lockButton->setLocked(true);
        overlay->sizeLock = true;
        const QPoint start = overlay->selection.topLeft();
        const QPoint end = start + (overlay->rectangleMode ? QPoint(399, 143) : QPoint(479, 479));
        overlay->selection.setBottomRight(end);
        overlay->onSelectionCompleted(QRect(start, end));
    } else {
        lockButton->setLocked(false);
        overlay->sizeLock = false;
    }
    update();
}
