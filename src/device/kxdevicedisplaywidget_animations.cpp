/*
 * Starts and stops the motion of the key cells and paints the press effects into the background
 * frames sent to the device. The effects cross two threads: a GUI timer copies the cells' state
 * into pressEffectCells under pressEffectMutex, and the sender thread takes that copy, decodes the
 * movies itself and draws over the frame it was given. The painting drives the capture: a painted
 * frame starts the timer, and a second without frames stops it. Index order ties the steps
 * together, as a cell's place in the captured list is the cellIndex of its paint orders.
 */
#include "device/kxdevicedisplaywidget.h"
#include "common/actionkindnames.h"
#include "device/viewservices.h"
#include "common/kxservices.h"

#include "cell/kxactioncanvaslabel.h"
#include "device/keyboardrules.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_imagesize.h"
#include "devicemodel/utilities_keylayout.h"
#include "profile/kxprofilemanager.h"

#include <QDateTime>
#include <QDir>
#include <QImageReader>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QSet>
#include <QTimer>

namespace {

using ActionKinds::kCarousel;

// How often the GUI thread takes the cells' state for the press effects; the sender thread
// paints one frame each 31 ms.
constexpr int pressEffectCaptureMs = 30;
// Without a painted frame for this long the capture stops.
constexpr qint64 pressEffectIdleMs = 1000;

} // namespace

// Touches carousel cells alone; cells with another action keep their state, as they do in the
// matching start call.
void KXDeviceDisplayWidget::StopActionCanvasLabelLB()
{
    for (KXActionCanvasLabel *cell : std::as_const(gridCells)) {
        if (cell->record().getActionUUID() == kCarousel)
            KXServices::get<ViewCellActions>().setCarouselRunning(cell, false);
    }
}

void KXDeviceDisplayWidget::StartActionCanvasLabelLB()
{
    for (KXActionCanvasLabel *cell : std::as_const(gridCells)) {
        if (cell->record().getActionUUID() == kCarousel)
            KXServices::get<ViewCellActions>().setCarouselRunning(cell, true);
    }
}

void KXDeviceDisplayWidget::StopActionCanvasLabelDT()
{
    for (KXActionCanvasLabel *cell : std::as_const(gridCells))
        cell->picture().tryToStopMotionGraphMovie();
}

// Starting goes through the cell's signal, while stopping calls its picture directly, so what
// happens here depends on the slots connected to that signal.
void KXDeviceDisplayWidget::StartPlayActionCanvasLabelDT()
{
    for (KXActionCanvasLabel *cell : std::as_const(gridCells))
        emit cell->sigTryToStartMotionGraphMovie();
}

void KXDeviceDisplayWidget::resetActionCanvasLabelClickState()
{
    CellSelection &selection = KXServices::get<CellSelection>();
    // Read once before the loop, so that one reset treats all pressed cells alike even if the key
    // changes meanwhile.
    const bool commandHeld = selection.commandKeyHeld();
    for (KXActionCanvasLabel *cell : getActionCanvasLabelList()) {
        if (!cell->isOnClickStyles())
            continue;
        // With the Command key held the user is selecting several cells: they stay pressed.
        if (!commandHeld)
            cell->changeToReleaseStyles();
        selection.showSelectActionTips(cell);
    }
}

// Without a current device the model is an empty string, which goes through the same family check
// as a real one.
void KXDeviceDisplayWidget::startPlayImages(bool on)
{
    const QString model = kxCurrentDevice ? kxCurrentDevice->getCurrentDeviceUUID() : QString();
    if (!ModelGroups::isYiflan8ProFamily(model))
        return;
    // Key area and side picture take turns: on shows the first and hides the second, off does the
    // reverse. Each is tested on its own, since either may not exist.
    if (keyboardKeyArea)
        keyboardKeyArea->setVisible(on);
    if (keyboardSidePicture)
        keyboardSidePicture->setVisible(!on);
    for (KXActionCanvasLabel *cell : getActionCanvasLabelList()) {
        if (on)
            emit cell->sigTryToStartMotionGraphMovie();
        else
            cell->picture().tryToStopMotionGraphMovie();
    }
}

// Must run on the GUI thread, because it reads live cells and their movies. The list is built
// without the lock and then handed over whole, so the sender never sees a half-filled capture.
void KXDeviceDisplayWidget::capturePressEffectCells()
{
    // The motion-graph mode is a setting of the page the cell shows, read from the store's
    // loaded pages (a page that is not loaded counts as mode 0).
    QHash<QString, int> pageModes;
    // The pages are read at most once per capture, and not at all when no cell has both an action
    // and a movie file.
    bool pagesRead = false;
    auto pageMode = [&](KXActionCanvasLabel *cell) {
        if (!pagesRead) {
            pagesRead = true;
            for (const ProfileData &page : KXProfileManager::instance()->cachedProfiles())
                pageModes.insert(page.kxProfilePath,
                                 page.manifest.object().value(QLatin1String("motionGraphModeAllorKey")).toInt());
        }
        // The lookup uses native separators, so a page is found only if its kxProfilePath is
        // stored in that form.
        return pageModes.value(QDir::toNativeSeparators(cell->record().getCurrentProfilePath()));
    };

    QList<EffectCell> captured;
    captured.reserve(gridCells.size());
    for (KXActionCanvasLabel *cell : std::as_const(gridCells)) {
        // Cells without an action or a movie are appended too, with position, held state, mode and
        // controller left at their defaults. Skipping them would shift the indexes of the cells
        // after them.
        EffectCell effect;
        effect.cell.hasAction = !cell->record().getThisActionUUID().isEmpty();
        QMovie *movie = cell->picture().getBackgroundMotionGraphMovie();
        effect.movieFile = movie ? movie->fileName() : QString();
        if (effect.cell.hasAction && !effect.movieFile.isEmpty()) {
            effect.cell.position = Utilities::mapToSoftwareLocation(modelKey, cell->record().getLocation());
            effect.cell.held = cell->runner().GetIsOnKeyDown();
            effect.cell.motionGraphMode = pageMode(cell);
            effect.controller = cell->record().getController();
        }
        captured.append(effect);
    }

    // Held for one assignment only, so the sender hardly waits for the GUI thread here.
    QMutexLocker lock(&pressEffectMutex);
    pressEffectCells = captured;
}

// Decodes a movie file once and serves later calls from pressEffectFrames. An unreadable file is
// remembered as an empty list, so it is not opened again on each frame for as long as a cell shows
// it.
QList<QImage> KXDeviceDisplayWidget::effectFrames(const QString &movieFile)
{
    // The sender thread alone keeps these decoded frames; it never touches a cell's own movie.
    auto it = pressEffectFrames.constFind(movieFile);
    if (it != pressEffectFrames.constEnd())
        return *it;
    QList<QImage> frames;
    QImageReader reader(movieFile);
    // Each read() gives the next frame; a null image means the end of the file or a decoding
    // error, and the frames read so far are kept.
    for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read())
        frames.append(frame);
    pressEffectFrames.insert(movieFile, frames);
    return frames;
}

// Called once per sent frame by the sender loop. It keeps the capture alive, copies the latest
// cell state, prunes and fills the frame cache, asks pressEffects what to paint and draws that.
// The frame comes by value, so the painting does not reach the caller's image.
QImage KXDeviceDisplayWidget::specialEffectFunction(QImage frame)
{
    // Stored before the capture is started; a restarted timer would otherwise compare with the
    // time of a frame from before the pause and could stop again at once.
    pressEffectLastFrameMs.store(QDateTime::currentMSecsSinceEpoch());
    // The exchange lets one frame alone queue the start; later frames find the flag already true.
    // The call is queued because the timer and the cells belong to the GUI thread.
    if (!pressEffectCaptureStarted.exchange(true)) {
        // The cells are read on the GUI thread, a capture every 30 ms while frames are painted.
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Created on the first start and reused after each rest, so its timeout is
                // connected once.
                if (!pressEffectCaptureTimer) {
                    pressEffectCaptureTimer = new QTimer(this);
                    pressEffectCaptureTimer->setInterval(pressEffectCaptureMs);
                    connect(pressEffectCaptureTimer, &QTimer::timeout, this, [this] {
                        // Once the frames have stopped the capture rests until the next one.
                        if (QDateTime::currentMSecsSinceEpoch() - pressEffectLastFrameMs.load() > pressEffectIdleMs) {
                            // With the last frame at 0 ms, a tick at 990 ms still captures and one
                            // at 1020 ms stops the timer. Clearing the flag lets the next painted
                            // frame start it again.
                            pressEffectCaptureTimer->stop();
                            pressEffectCaptureStarted.store(false);
                            return;
                        }
                        capturePressEffectCells();
                    });
                }
                pressEffectCaptureTimer->start();
                // Captures at once, so the effects need not wait for the first tick.
                capturePressEffectCells();
            },
            Qt::QueuedConnection);
    }

    QList<EffectCell> cells;
    {
        // Works on a copy from here on, since decoding a movie under the lock would hold up the
        // GUI thread's capture.
        QMutexLocker lock(&pressEffectMutex);
        cells = pressEffectCells;
    }
    // Frames of movies no cell shows any more are let go.
    QSet<QString> shown;
    for (const EffectCell &effect : std::as_const(cells))
        shown.insert(effect.movieFile);
    for (auto it = pressEffectFrames.begin(); it != pressEffectFrames.end();)
        it = shown.contains(it.key()) ? std::next(it) : pressEffectFrames.erase(it);
    QList<QList<QImage>> movies;
    for (EffectCell &effect : cells) {
        // Kept parallel to cells, with an empty list for a cell without a movie, so one cellIndex
        // serves both lists.
        movies.append(effect.movieFile.isEmpty() ? QList<QImage>() : effectFrames(effect.movieFile));
        effect.cell.frameCount = int(movies.last().size());
    }

    QList<PressEffectState::Cell> inputs;
    inputs.reserve(cells.size());
    for (const EffectCell &effect : std::as_const(cells))
        inputs.append(effect.cell);
    // Runs before the null check, so the effect state is stepped once per call even when there is
    // no frame to paint on.
    const QList<PressEffectState::Paint> paints = pressEffects.step(inputs);
    if (paints.isEmpty() || frame.isNull())
        return frame;

    QPainter painter(&frame);
    for (const PressEffectState::Paint &paint : paints) {
        const QList<QImage> &movie = movies.at(paint.cellIndex);
        // Guards movie.at(), which must not be given an index outside the list.
        if (paint.frame < 0 || paint.frame >= movie.size())
            continue;
        QImage image = movie.at(paint.frame);
        const EffectCell &effect = cells.at(paint.cellIndex);
        // Mode 1 keeps the movie's own size; other modes take the key size that the model and
        // controller give.
        const QSize target = effect.cell.motionGraphMode == 1
                                 ? image.size()
                                 : Utilities::getDeviceSize(modelKey, effect.controller, image.size(), 0);
        // An invalid target leaves the image unscaled. The aspect ratio is not kept, so the
        // picture fills the target exactly.
        if (target.isValid() && image.size() != target)
            image = image.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // drawImage() wants the top left corner: a 72 x 72 image centred on (100, 100) is drawn at
        // (64, 64).
        painter.drawImage(paint.centre.x() - image.width() / 2, paint.centre.y() - image.height() / 2, image);
    }
    return frame;
}
