/*
 * Turns a picture from a drop, the file dialog, a path, the screen or a pixmap into a file in the
 * profile's Images folder and points the bound cell at it. Still pictures go through loadPixmap,
 * which encodes them anew; moving ones go through loadMotionGraph, which copies the file
 * unchanged. Both get a name from the profile manager, hand the write to KXPendingWrites and only
 * then call tellCell, which gives the cell the name and refreshes the well. The record's pending
 * item index names the step a fetched picture is meant for; loadPixmap and tellCell put it back to
 * -1.
 */
#include "images/kxactionpropertyinspectorlabel.h"

#include "common/actionkindnames.h"
#include "images/imagecropper.h"

#include "cell/kxactioncanvaslabel.h"
#include "common/actionkinds.h"
#include "common/languageutilities.h"
#include "common/pendingwrites.h"
#include "common/uiprompts.h"
#include "common/utilities_files.h"
#include "common/utilities_paths.h"
#include "common/utilities_settings.h"
#include "devicemodel/modelgroups.h"
#include "devicemodel/utilities_capabilities.h"
#include "devicemodel/utilities_imagesize.h"
#include "kxlibrary/kxdevice.h"
#include "profile/kxprofilemanager.h"

#include <QBuffer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMovie>
#include <QPainter>
#include <QScreen>
#include <QUrl>

namespace {

QString emptyPictureText()
{
    return LanguageUtilities::instance()->inInterfaceLanguage(QStringLiteral("自定义图标数据不能为空！"),
                                                              QStringLiteral(
                                                                  "The custom icon data must not be empty!"));
}

// Lower case and without a dot: dragEnterEvent compares them with a lowered file suffix, and
// patternsOf puts "*." in front.
const QStringList kStillSuffixes{QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),
                                 QStringLiteral("bmp"),  QStringLiteral("xpm"),  QStringLiteral("ico"),
                                 QStringLiteral("icns"), QStringLiteral("tiff")};
const QStringList kAnimatedSuffixes{QStringLiteral("gif"), QStringLiteral("webp")};

bool isAnimatedPath(const QString &path)
{
    return path.endsWith(QLatin1String(".gif")) || path.endsWith(QLatin1String(".webp"));
}

// Holds other actions, except the routine and random: they show their own picture, never a
// step's, so a new one is theirs as on a plain key. The carousel takes a still picture for the
// step being edited; a moving one is its own.
bool isMultiActionKind(const QString &uuid, bool withCarousel)
{
    using namespace ActionKinds;
    if (!holdsOtherActions(uuid) || uuid == kRoutine || uuid == kRandom)
        return false;
    // tellCell passes its stillPicture flag here. For a carousel a PNG thus gives true and may go
    // to a step, while a GIF gives false and is handled as on a plain key.
    return withCarousel || uuid != kCarousel;
}

// Builds the blank-separated list a Qt dialog filter expects between its brackets: gif and webp
// become "*.gif *.webp".
QString patternsOf(const QStringList &suffixes)
{
    QStringList patterns;
    for (const QString &suffix : suffixes)
        patterns << QStringLiteral("*.") + suffix;
    return patterns.join(QLatin1Char(' '));
}

QString imagesFolderOf(const QString &profileFolder)
{
    return QDir::toNativeSeparators(profileFolder + QStringLiteral("/Images"));
}

} // namespace

// The device comes from Utilities, the firmware version from the bound cell's own device. Without
// a cell or a device the version stays empty and the capability check decides on that.
bool KXActionPropertyInspectorLabel::supportsMotionGraph() const
{
    QString firmware;
    if (boundCell && boundCell->record().getCurrentDevice())
        firmware = boundCell->record().getCurrentDevice()->getFirmwareVersion();
    return Utilities::isSupportMotionGraphDevices(Utilities::getCurrentDevice(), firmware);
}

// ---- Drops ---------------------------------------------------------------------------------------

void KXActionPropertyInspectorLabel::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag that began in this well would only bring its own picture back.
    if (event->source() == this) {
        event->ignore();
        return;
    }
    const QString text = event->mimeData() ? event->mimeData()->text() : QString();
    if (text.isEmpty() || !text.startsWith(QLatin1String("file:///"))) {
        event->ignore();
        return;
    }
    // Every escape of the address is decoded, so names with blanks or percent signs arrive whole.
    const QString path = QUrl(text.split(QLatin1Char('\n')).first().trimmed()).toLocalFile();
    // Only the first line of the text was used, so of several files dropped together the first one
    // counts. Folders and names that do not exist fail isFile().
    const QFileInfo info(path);
    if (!info.isFile()) {
        event->ignore();
        return;
    }
    // Kept for dropEvent, which reads this field and does not look at the event's data again.
    droppedFilePath = info.absoluteFilePath();
    QStringList accepted = kStillSuffixes;
    if (supportsMotionGraph())
        accepted << kAnimatedSuffixes;
    // The suffix must be one of the picture types, not merely part of one.
    if (accepted.contains(info.suffix().toLower()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Needs dragEnterEvent to have run first, since the path comes from there; the suffix was checked
// there too and is not checked again.
void KXActionPropertyInspectorLabel::dropEvent(QDropEvent *event)
{
    if (droppedFilePath.isEmpty())
        return;
    event->acceptProposedAction();
    takeChosenFile(droppedFilePath);
}

// ---- Choosing a file -----------------------------------------------------------------------------

void KXActionPropertyInspectorLabel::selectIconFromFile()
{
    QStringList suffixes = kStillSuffixes;
    // The filter is where motion support is asked for: takeChosenFile goes by the file's ending
    // alone. Touch bar cells are offered still pictures only.
    if (supportsMotionGraph() && boundCell && !boundCell->isTouchbarItem)
        suffixes << kAnimatedSuffixes;
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString filter = language->getTranslation(QStringLiteral("Image"), QStringLiteral("图像"))
                           + QStringLiteral(" (") + patternsOf(suffixes) + QLatin1Char(')');
    // Over the window, as its other dialogs: inside the well it would take the well's look.
    const QString path = UiPrompts::getOpenFileName(window(),
                                                    language->getTranslation(QStringLiteral("SelectFile"),
                                                                             QStringLiteral("选择文件")),
                                                    Utilities::getOpenFilePath(), filter);
    // An empty path leaves the cell and the remembered folder as they were.
    if (path.isEmpty())
        return;
    takeChosenFile(path);
}

// A moving picture is passed on whole, because cropping would leave a single frame; a still one
// goes through the cropper first.
void KXActionPropertyInspectorLabel::takeChosenFile(const QString &path)
{
    if (isAnimatedPath(path)) {
        loadMotionGraph(path);
    } else {
        // Only the size is read here; the cropper decodes the picture within its cap.
        const QSize size = ImageCropperDialog::pictureSize(path);
        // An empty size means the file could not be read as a picture, so the cropper is not
        // opened.
        if (!size.isEmpty()) {
            const QPixmap cropped = ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), path,
                                                                        size.width(), size.height(), CropperShape::Rect,
                                                                        QSize(-1, -1));
            // A null result from the cropper is harmless to the cell: loadPixmap logs it and
            // stores nothing.
            loadPixmap(cropped, QStringLiteral("png"), false);
        }
    }
    // Remembered even when no picture was stored, so the next file dialog starts in the folder
    // last visited.
    Utilities::saveOpenFilePath(QFileInfo(path).path());
}

void KXActionPropertyInspectorLabel::loadCustomImage(const QString &path, bool fitToKnob)
{
    // Where the device plays no moving pictures, a GIF falls through to QPixmap, which reads one
    // frame, and is stored as a still PNG.
    if (isAnimatedPath(path) && supportsMotionGraph()) {
        loadMotionGraph(path);
        return;
    }
    loadPixmap(QPixmap(path), QStringLiteral("png"), fitToKnob);
}

void KXActionPropertyInspectorLabel::selectIconFromScreenShot()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QPixmap grab = screen->grabWindow(0);
    // The grab is measured in device pixels and is brought down to logical ones: at a ratio of 2,
    // 3840 x 2160 becomes 1920 x 1080. The fallback to 1.0 keeps the division valid.
    const qreal ratio = devicePixelRatioF() > 0 ? devicePixelRatioF() : 1.0;
    grab = grab.scaled(QSize(int(grab.width() / ratio), int(grab.height() / ratio)), Qt::IgnoreAspectRatio,
                       Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The way through PNG drops the grab's device pixel ratio, so the picture read back has ratio
    // 1 and its width and height are plain pixel counts for the cropper. For PNG the quality value
    // affects compression, not the pixels.
    grab.save(&buffer, "PNG", 100);
    QPixmap picture;
    picture.loadFromData(bytes);
    const QPixmap cropped = ImageCropperDialog::getCroppedImage(LanguageUtilities::instance(), picture, picture.width(),
                                                                picture.height(), CropperShape::Rect, QSize(-1, -1));
    loadPixmap(cropped, QStringLiteral("png"), false);
}

// ---- Storing -------------------------------------------------------------------------------------

void KXActionPropertyInspectorLabel::loadMotionGraph(const QString &path)
{
    // Opened only to learn whether Qt can play the file; the frames are not used, since the file
    // itself is copied.
    QMovie movie(path);
    if (!movie.isValid()) {
        qCritical().noquote() << emptyPictureText();
        return;
    }
    if (!boundCell)
        return;
    const QString profile = boundCell->record().getCurrentProfilePath();
    // The original suffix goes into the request for a name because the bytes are copied without
    // conversion.
    const QString name = KXProfileManager::instance()->getCustomImagesName(profile, QFileInfo(path).suffix());
    if (name.isEmpty())
        return;
    const QString folder = imagesFolderOf(profile);
    // The cell is told only about a file that is there, or waits to be saved with the change.
    KXPendingWrites &pending = KXPendingWrites::instance();
    // The copy is tried only when the folder is kept, and either failure ends here, so the cell
    // never gets the name of a file that was not taken on.
    if (!pending.makeFolders(folder).isKept()
        || !pending.writeCopy(path, QDir::toNativeSeparators(folder + QLatin1Char('/') + name)).isKept()) {
        qCritical().noquote() << QStringLiteral("The animated picture could not be stored:") << path;
        return;
    }
    tellCell(name, false);
}

void KXActionPropertyInspectorLabel::loadPixmap(const QPixmap &picture, const QString &format, bool fitToKnob)
{
    if (picture.isNull()) {
        qCritical().noquote() << emptyPictureText();
        // Clears the target step on failure; otherwise the next picture, perhaps chosen for
        // another step, would be sent to this one.
        if (boundCell)
            boundCell->record().setPendingImageItemIndex(-1);
        return;
    }
    if (!boundCell)
        return;
    const QString profile = boundCell->record().getCurrentProfilePath();
    const QString name = KXProfileManager::instance()->getCustomImagesName(profile, QStringLiteral("png"));
    if (name.isEmpty()) {
        boundCell->record().setPendingImageItemIndex(-1);
        return;
    }
    // Held in a variable because the writes below use the pointer from constData(), which is valid
    // only while this array lives.
    const QByteArray encoder = format.toLatin1();
    const QString model = boundCell->record().getCurrentDeviceUUID();
    const QString controller = boundCell->record().getController();

    QPixmap stored = picture;
    // Centres the picture on a canvas of the knob's full size instead of letting it be stretched.
    // On a 200 x 100 canvas side is 100, so a 400 x 200 picture becomes 100 x 50 and is drawn at
    // (50, 25).
    if (fitToKnob && controller == QLatin1String("Knob") && ModelGroups::isWideKnobModel(model)) {
        const QSize canvasSize = Utilities::getDeviceSize(model, controller, size(), 0);
        QPixmap canvas(canvasSize);
        // A new QPixmap holds undefined pixels, so the margins have to be filled before drawing.
        canvas.fill(Qt::transparent);
        const int side = qMin(canvasSize.width(), canvasSize.height());
        const QPixmap scaled = picture.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&canvas);
        painter.drawPixmap((canvasSize.width() - scaled.width()) / 2, (canvasSize.height() - scaled.height()) / 2,
                           scaled);
        // Painting must be over before the canvas is assigned to stored.
        painter.end();
        stored = canvas;
    }

    const QString folder = imagesFolderOf(profile);
    KXPendingWrites &pending = KXPendingWrites::instance();
    // Converted once and used for the cell's own file and for the copies on the other pages.
    const QImage image = stored.toImage();
    if (!pending.makeFolders(folder).isKept()
        || !pending
                .writeImage(QDir::toNativeSeparators(folder + QLatin1Char('/') + name), image, encoder.constData(), 100)
                .isKept()) {
        qCritical().noquote() << QStringLiteral("The picture could not be stored in") << folder;
        boundCell->record().setPendingImageItemIndex(-1);
        return;
    }

    if (boundCell->record().getActionData().UUID == ActionKinds::kPageChange && controller == QLatin1String("Knob")
        && ModelGroups::isPageKnobModel(model)) {
        // Every page shows the same picture the cell's own page got.
        const QList<QString> pages = KXProfileManager::instance()->getAllPageKXProfilePaths();
        // The same file name is used in each page's folder. A page whose folder or file fails is
        // passed over, and the cell is still told, since its own file was kept above.
        for (const QString &page : pages) {
            const QString pageImages = imagesFolderOf(page);
            if (pending.makeFolder(pageImages).isKept())
                pending.writeImage(QDir::toNativeSeparators(pageImages + QLatin1Char('/') + name), image,
                                   encoder.constData(), 100);
        }
    }
    tellCell(name, true);
}

// Expects a live boundCell, which both callers check, and a file already written or queued under
// this name.
void KXActionPropertyInspectorLabel::tellCell(const QString &name, bool stillPicture)
{
    KXActionCanvasLabel *cell = boundCell.data();
    const QString uuid = cell->record().getThisActionUUID();
    // Read and cleared before anything else, so the target step serves for one picture only.
    const int pending = cell->record().getPendingImageItemIndex();
    cell->record().setPendingImageItemIndex(-1);
    if (isMultiActionKind(uuid, stillPicture)) {
        // The picture was meant for a certain step, which need not be the one now edited. With
        // pending 2 and own 0, the index is set to 2 while the image is set and sent, then put
        // back to 0. The well is left alone here.
        if (stillPicture && pending != -1) {
            const int own = cell->record().getMultiActionItemIndex();
            cell->record().setMultiActionItemIndex(pending);
            cell->picture().setImage(name);
            cell->picture().sendThisPixmap();
            cell->record().setMultiActionItemIndex(own);
        } else if (cell->record().getMultiActionItemIndex() == -1) {
            // Index -1 stands for the cell itself, so its face is redrawn first and the well then
            // copies the finished pixmap.
            cell->picture().setImage(name);
            cell->updateThisPixmap();
            setPixmap(cell->pixmap());
            cell->picture().sendThisPixmap();
        } else {
            // A step is being edited: the well shows that step's image, and the cell's own face is
            // not redrawn.
            cell->picture().setImage(name);
            setPixmap(QPixmap::fromImage(cell->picture().getThisImage(false)));
            cell->picture().sendThisPixmap();
        }
    } else {
        cell->picture().setImage(name);
        cell->updateThisPixmap();
        setPixmap(cell->pixmap());
        // A moving picture is not sent from here; only still ones are.
        if (stillPicture)
            cell->picture().sendThisPixmap();
    }
    // Comes last, so receivers find the cell already holding the new name.
    emit sigCustomImageStored(name);
}
