// Apply: the placed picture leaves the screen background editor for the device, its store and
// the on-screen key cells; and the headless default background of a new device.
#include "background/kxriqualbackgroundstyle.h"

#include "background/customprogressbar.h"
#include "background/interfaces/screenbackgroundservices.h"
#include "background/videodecoderthread.h"
#include "cell/kxactioncanvaslabel.h"
#include "common/kxservices.h"
#include "common/languageutilities.h"
#include "common/utilities_files.h"
#include "device/kxactiontouchbarwidget.h"
#include "device/kxdevicedisplaywidget.h"
#include "devicemodel/utilities_lightbackground.h"
#include "common/custommessagebox.h"
#include "common/utilities_safewrite.h"
#include "kxlibrary/kxdevice.h"
#include "device/kxdevicebackgrounddisplaywidget.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QPainter>
#include <QStandardPaths>

#include <cmath>

using ScreenBackgroundGeometry::ApplyGeometry;

// Turns the placed picture into what the device shows, what the store keeps and what the on-screen
// cells display. Apply works out the geometry, re-encodes a moving file to its visible part and
// converts the device picture to JPG before it touches the device or the store, so a cancel or a
// failed conversion changes neither. It then ends what the new background replaces, starts a
// decoder thread or sends the picture, and refreshes the previews. Decoder threads are numbered 1
// for keys, 0 for knob and 2 for the whole screen. The default background takes a shorter way,
// with no view, thread or re-encoding.
QString KXRiqualBackGroundStyle::temporaryVideoPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    Utilities::makeFoldersSafely(folder);
    return folder + QStringLiteral("/tmp.mp4");
}

// Saves the image as JPG in memory and loads it back, so the result has lost its transparency and
// some detail; -1 asks for the default quality. A null image can't be saved and comes back null,
// which onSetFileClicked takes as the sign of failure.
QImage KXRiqualBackGroundStyle::convertPngToJpg(QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", -1)) {
        qWarning() << "Failed to convert PNG to JPG";
        return QImage();
    }
    QImage result;
    if (!result.loadFromData(bytes, "JPG")) {
        qWarning() << "Failed to load JPG image from QByteArray";
        return QImage();
    }
    return result;
}

// The canvas has exactly the given size: parts of the image beyond it are cut off, and what the
// image doesn't cover stays transparent.
QImage KXRiqualBackGroundStyle::createTransparentCanvasWithImage(QImage &image, QPoint pos, QSize size)
{
    QImage canvas(size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(pos, image);
    return canvas;
}

// The window stays open after a cancel or a failed conversion and closes after applying, or when
// the device has no view. The exits after re-encoding delete the temporary video, except on a
// cancel, where crop_video has already removed its output.
void KXRiqualBackGroundStyle::onSetFileClicked()
{
    if (!core.hasImage())
        return;
    deviceAreaSize = ScreenBackgroundGeometry::deviceAreaSize(modelGroup, isTop, isFullScreen);
    const bool keysArea = isTop && !isFullScreen;
    ApplyGeometry geometry = ScreenBackgroundGeometry::applyGeometry(core.shownImage, core.sourceImage, core.imagePos,
                                                                     core.areaRect(), deviceAreaSize, keysArea);
    VedioFloatPair record;
    record.devpos_x = geometry.devicePos.x();
    record.devpos_y = geometry.devicePos.y();
    record.clipping_x = geometry.clipping.x();
    record.clipping_y = geometry.clipping.y();
    record.clipping_w = geometry.clipping.width();
    record.clipping_h = geometry.clipping.height();
    record.scale_w = geometry.scale.width();
    record.scale_h = geometry.scale.height();
    record.leftValue = progressBar->getLeftValue();
    record.rightValue = progressBar->getRightValue();
    // -1 marks a video not narrowed to one area; reduceFullScreenVideo later sets 1 for keys or 0
    // for knob.
    record.region = -1;

    const QString temporary = temporaryVideoPath();
    QString playPath = filePath;
    if (isVideo) {
        const QByteArray input = filePath.toUtf8();
        const QByteArray output = temporary.toUtf8();
        const int result = crop_video(input.constData(), output.constData(), record.scale_w, record.scale_h,
                                      record.clipping_x, record.clipping_y, record.clipping_w, record.clipping_h);
        if (result == -2)
            return;
        // The re-encoded file is already cut and scaled, so the clipping becomes its whole frame;
        // the old values would cut it a second time. A scale of 800 by 300 for the keys area gives
        // a clipping of 0, 0, 800, 300 placed at row 180. After a failure (-1) the chosen file is
        // used with the original record, and the decoder thread does the cutting.
        if (result == 0) {
            playPath = temporary;
            record.devpos_x = 0;
            record.devpos_y = keysArea ? 180 : 0;
            record.clipping_x = 0;
            record.clipping_y = 0;
            record.clipping_w = record.scale_w;
            record.clipping_h = record.scale_h;
        }
    }

    geometry.deviceImage = convertPngToJpg(geometry.deviceImage);
    if (geometry.deviceImage.isNull()) {
        // Sending an empty picture would wipe the device's background for nothing.
        Utilities::deleteFile(temporary);
        CustomMessageBox::showWarning(
            LanguageUtilities::instance(), this,
            LanguageUtilities::instance()->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示")),
            LanguageUtilities::instance()->getTranslation(QStringLiteral("BackgroundApplyFailed"),
                                                          QStringLiteral("背景图片转换失败，原背景保持不变")));
        return;
    }

    // Read after the re-encoding rather than before, because this pointer turns null if the device
    // is destroyed in the meantime. The view is found as the device's parent.
    KXDevice *target = device.data();
    auto *view = target ? qobject_cast<KXDeviceDisplayWidget *>(target->parent()) : nullptr;
    if (!view) {
        update();
        Utilities::deleteFile(temporary);
        close();
        return;
    }
    applyToView(view, geometry, record, playPath);
    update();
    // Has to wait for applyToView, since playPath may be this file and the store takes its copy
    // from there.
    Utilities::deleteFile(temporary);
    close();
}

// A background for one area must leave the other alone. A running whole-screen video is therefore
// ended if it is already narrowed to the area being applied, and otherwise cut down to the other
// area.
void KXRiqualBackGroundStyle::applyToView(KXDeviceDisplayWidget *view, const ApplyGeometry &geometry,
                                          VedioFloatPair record, const QString &playPath)
{
    ScreenBackgroundStore &store = KXServices::get<ScreenBackgroundStore>();
    KXDevice *target = device.data();
    view->deleteActionInteractiveBackgroundLabel();

    auto runningFull = [view]() -> VideoDecoderThread * {
        auto *thread = qobject_cast<VideoDecoderThread *>(view->getVideoDecoderThread(2));
        return thread && thread->isRunning() ? thread : nullptr;
    };
    auto clearAndStop = [&](bool top) {
        store.clearArea(view, top);
        view->StopVideoDecoderThreadAndDelete(top);
    };

    // A video that could not be copied into the store plays nowhere: the user hears why.
    const auto notStored = [this] {
        LanguageUtilities *language = LanguageUtilities::instance();
        CustomMessageBox::showWarning(language, this,
                                      language->getTranslation(QStringLiteral("Tips"), QStringLiteral("提示")),
                                      language->getTranslation(QStringLiteral("BackgroundVideoNotStored"),
                                                               QStringLiteral(
                                                                   "视频无法复制到背景存储中，未能设置为背景。")));
    };

    if (isVideo) {
        clearAndStop(isTop);
        if (isFullScreen) {
            clearAndStop(true);
            clearAndStop(false);
            view->StopVideoDecoderThreadAndDeleteFull();
            const QString stored = store.saveVedioJsonFullScreen(view, record, playPath, fileName);
            if (stored.isEmpty()) {
                notStored();
            } else {
                // The thread plays the stored copy, not playPath, which may be the temporary file
                // that is deleted right after. It is registered under its number before it starts,
                // so a later lookup or stop of number 2 finds it.
                auto *thread = new VideoDecoderThread(stored, 2, nullptr, target, record);
                view->setVideoDecoderThread(2, thread);
                thread->start(QThread::InheritPriority);
                view->setFullScreenVideo(true);
            }
        } else {
            const QString stored = store.saveVedioJson(view, record, playPath, fileName, isTop);
            view->StopVideoDecoderThreadAndDelete(isTop);
            if (VideoDecoderThread *full = runningFull()) {
                // region uses the same numbers as int(isTop), so a match means the new video takes
                // the last area the whole-screen one still had. Example: a picture applied to the
                // keys narrows the whole-screen video to region 0; a video applied to the knob
                // area, also 0, then ends it.
                if (full->GetVedioFloatPairData().region == int(isTop)) {
                    view->StopVideoDecoderThreadAndDeleteFull();
                    store.clearFull(view);
                } else {
                    reduceFullScreenVideo(view, isTop);
                }
            }
            if (stored.isEmpty()) {
                notStored();
            } else {
                const int area = isTop ? 1 : 0;
                auto *thread = new VideoDecoderThread(stored, area, nullptr, target, record);
                view->setVideoDecoderThread(area, thread);
                thread->start(QThread::InheritPriority);
            }
        }
    } else {
        clearAndStop(isTop);
        if (VideoDecoderThread *full = runningFull()) {
            const int narrowed = full->GetVedioFloatPairData().region;
            if (narrowed == int(isTop) || (narrowed == 2 && isFullScreen)) {
                view->StopVideoDecoderThreadAndDeleteFull();
                store.clearFull(view);
            } else {
                reduceFullScreenVideo(view, isTop);
            }
        }
        // The steps above dealt with one area; a whole-screen picture replaces both, so a video
        // that was just narrowed to the other area is ended here as well.
        if (isFullScreen) {
            clearAndStop(true);
            clearAndStop(false);
            view->StopVideoDecoderThreadAndDeleteFull();
            store.clearFull(view);
        }
        // Sent after the threads for its area have stopped, because a running one would go on
        // handing frames to the same view.
        view->SendData2Dev_BackGround(geometry.deviceImage, float(geometry.devicePos.x()),
                                      float(geometry.devicePos.y()), isTop, target);
    }
    updatePreviews(view, geometry.visible, geometry.deviceImage, geometry.devicePos);
}

// keysApplied names the area being taken away, not the one the video keeps. The running thread
// gets the changed record, so it plays on without being restarted, and the store is given the same
// record. Without a whole-screen thread nothing happens.
void KXRiqualBackGroundStyle::reduceFullScreenVideo(KXDeviceDisplayWidget *view, bool keysApplied)
{
    auto *full = qobject_cast<VideoDecoderThread *>(view->getVideoDecoderThread(2));
    if (!full)
        return;
    VedioFloatPair pair = full->GetVedioFloatPairData();
    const int ch = pair.clipping_h;
    if (keysApplied) {
        // The whole-screen video goes on in the knob area with its lower third.
        pair.devpos_x = 0;
        pair.devpos_y = 0;
        // With clipping_y 0 and clipping_h 480 the cut now starts at 320 and keeps 160 rows.
        pair.clipping_y += 2 * ch / 3;
        pair.clipping_h = ch / 3;
        pair.scale_w = 800;
        pair.scale_h = 150;
        pair.region = 0;
    } else {
        pair.devpos_x = 0;
        pair.devpos_y = 180;
        // clipping_y stays, because the upper two thirds begin where the whole cut did: 480 rows
        // become 320, shown as 300 rows from device row 180.
        pair.clipping_h = 2 * ch / 3;
        pair.scale_w = 800;
        pair.scale_h = 300;
        pair.region = 1;
    }
    full->SetVedioFloatPairData(pair);
    KXServices::get<ScreenBackgroundStore>().saveVedioJsonFullScreen(view, pair, QString(), QString());
}

// The pixmap of an area that isn't being applied stays null and is handed to the store that way.
void KXRiqualBackGroundStyle::updatePreviews(KXDeviceDisplayWidget *view, const QImage &visibleImage,
                                             const QImage &deviceImage, QPoint devicePos)
{
    ScreenBackgroundStore &store = KXServices::get<ScreenBackgroundStore>();
    const QList<KXActionCanvasLabel *> cells = view->getActionCanvasLabelList();
    QPixmap topPixmap;
    QPixmap bottomPixmap;
    QImage visible = visibleImage;
    const QRectF area = core.areaRect();
    const double W = area.width();
    const double H = area.height();
    KXActionTouchBarWidget *strip = view->getTouchBarWidget();

    // The previews are made even for a view without cells: they are the stored pictures too.
    {
        // A picture that starts left of the area or above it gets 0 in that direction.
        const QPoint offset(int(std::max(0.0, core.imagePos.x() - area.left())),
                            int(std::max(0.0, core.imagePos.y() - area.top())));
        // Carries the area over to a small canvas. With an area 768 wide and a canvas of 384, fx
        // is 2, so a visible part 600 wide at offset 100 is drawn 300 wide at 50. Width and height
        // have their own factors, so the preview is stretched when the shapes differ.
        auto previewOn = [&](QSize canvas) {
            const double fx = W / canvas.width();
            const double fy = H / canvas.height();
            QImage scaled = visible.scaled(int(std::lround(visible.width() / fx)),
                                           int(std::lround(visible.height() / fy)), Qt::IgnoreAspectRatio,
                                           Qt::SmoothTransformation);
            return QPixmap::fromImage(
                createTransparentCanvasWithImage(scaled, QPoint(int(offset.x() / fx), int(offset.y() / fy)), canvas));
        };
        if (!isFullScreen && isTop) {
            topPixmap = previewOn(QSize(384, 144));
            for (KXActionCanvasLabel *cell : cells) {
                store.setCellBackground(cell, topPixmap, true);
                cell->update();
            }
        } else if (!isFullScreen) {
            bottomPixmap = previewOn(QSize(415, 64));
            for (KXActionCanvasLabel *cell : cells) {
                store.setCellBackground(cell, bottomPixmap, false);
                cell->update();
            }
            if (strip)
                strip->setTouchbarBackgroundImage(bottomPixmap.toImage());
        } else {
            // The upper two thirds belong to the keys and the lower third to the knob area: 312
            // rows give 208 and 104. Both divisions round down, so 100 rows give 66 and 33 and the
            // last row is in neither.
            const int h = visible.height();
            const QImage upper = visible.copy(0, 0, visible.width(), 2 * h / 3);
            const QImage lower = visible.copy(0, 2 * h / 3, visible.width(), h / 3);
            const bool oneScreen = modelGroup != ScreenBackgroundGeometry::Group::KeysAndKnob;
            topPixmap = QPixmap::fromImage(
                oneScreen ? visible.scaled(int(W), int(H), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          : upper.scaled(415, 144, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            bottomPixmap = QPixmap::fromImage(lower.scaled(415, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            for (KXActionCanvasLabel *cell : cells) {
                // Knob cells get the bottom picture only, the others both; the last argument tells
                // the two apart, true for keys.
                if (cell->record().getController() != QLatin1String("Knob"))
                    store.setCellBackground(cell, topPixmap, true);
                store.setCellBackground(cell, bottomPixmap, false);
                cell->update();
            }
            if (strip)
                strip->setTouchbarBackgroundImage(bottomPixmap.toImage());
            if (modelGroup == ScreenBackgroundGeometry::Group::SingleScreen) {
                if (KXDeviceBackGroundDisplayWidget *panel = view->getBackGroundDisplayWidget())
                    panel->setPluginImage(visible, false);
            }
        }
    }
    store.saveVedioJsonImage(view, VedioFloatPair_IMAGE{devicePos.x(), devicePos.y()}, topPixmap, bottomPixmap,
                             deviceImage, visible, fileName, isTop, isFullScreen, isVideo);
}

// Load the file with InitImage first: without an image this returns before anything is cleared.
// The UUID and serial number name the target, so no device object is needed.
void KXRiqualBackGroundStyle::onSetDefautFile(const QString &deviceUUID, const QString &deviceSerialNumber)
{
    if (!core.hasImage())
        return;
    const double devW = 800;
    const double devH = 480;
    // The 532 by 312 editing area begins at (134, 164), and o is that corner measured from the
    // picture's own corner. A picture at (100, 150) gives (34, 14); one starting right of the
    // corner gives a negative x.
    const QPointF o(134 - core.imagePos.x(), 164 - core.imagePos.y());
    const int ox = int(std::trunc(o.x()));
    const int oy = int(std::trunc(o.y()));
    // The copy is 532 by 312 even where the rectangle runs past the picture; the pixels out there
    // are filled with zeros.
    QImage visible = core.shownImage.copy(QRect(ox, oy, 532, 312));
    // Source pixels per shown pixel, so that the device picture is cut from the source at its full
    // detail. A source 2128 wide shown at 1064 gives 2: an o.x of 34 becomes 68 and the crop is
    // 1064 wide.
    const double fx = double(core.sourceImage.width()) / core.shownImage.width();
    const double fy = double(core.sourceImage.height()) / core.shownImage.height();
    const QRect crop(int(std::trunc(fx * o.x())), int(std::trunc(fy * o.y())), int(std::trunc(532 * fx)),
                     int(std::trunc(312 * fy)));
    const int scaledW = int(std::lround(visible.width() * devW / 532));
    const int scaledH = int(std::lround(visible.height() * devH / 312));
    // The default pictures of this family are turned by half a turn on the device.
    QImage deviceImage = core.sourceImage.copy(crop)
                             .transformed(QTransform().rotate(180), Qt::FastTransformation)
                             .scaled(scaledW, scaledH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    deviceImage = convertPngToJpg(deviceImage);
    const int bx = std::abs(int(std::trunc(std::min(o.x(), 0.0))));
    const int by = std::abs(int(std::trunc(std::min(o.y(), 0.0))));
    const int dx = int(std::trunc(devW - (visible.width() + bx) * devW / 532));
    int dy = int(std::trunc(devH - (visible.height() + by) * devH / 312));
    if (isTop && !isFullScreen)
        dy += 185;

    // Has to come before the saves below, or it would clear what they have just written.
    Utilities::clearAllBackGround(deviceUUID, deviceSerialNumber);
    if (isVideo) {
        VedioFloatPair record;
        record.devpos_x = dx;
        record.devpos_y = dy;
        record.clipping_x = crop.x();
        record.clipping_y = crop.y();
        record.clipping_w = crop.width();
        record.clipping_h = crop.height();
        record.scale_w = scaledW;
        record.scale_h = scaledH;
        record.leftValue = progressBar->getLeftValue();
        record.rightValue = progressBar->getRightValue();
        record.region = -1;
        // The record refers to the chosen file with its crop and trim values, because nothing is
        // re-encoded on this path.
        Utilities::SaveVedioJson_FullScreen(deviceUUID, deviceSerialNumber, record, filePath, fileName);
    }
    const int h = visible.height();
    // For the whole screen the 312 rows split into 208 and 104. Otherwise both pictures are made
    // from the full visible part, unlike updatePreviews, which leaves the unused one null.
    const QImage upper = isFullScreen ? visible.copy(0, 0, visible.width(), 2 * h / 3) : visible;
    const QImage lower = isFullScreen ? visible.copy(0, 2 * h / 3, visible.width(), h / 3) : visible;
    const QPixmap top = QPixmap::fromImage(upper.scaled(415, 144, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    const QPixmap bottom = QPixmap::fromImage(lower.scaled(415, 64, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    Utilities::SaveVedioJson_Image(deviceUUID, deviceSerialNumber, VedioFloatPair_IMAGE{dx, dy}, top, bottom,
                                   deviceImage, visible, fileName, isTop, isFullScreen);
}
