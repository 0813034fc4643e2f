/*
 * Lets the user place a picture behind a fixed target area and cuts out what the area covers. A
 * picture comes in from the file dialog, from the base editor or from a caller, and every route
 * ends in one loading step that places it and enables OK, or clears the editor if there is none.
 * The placement lives in the shared core object, which both painting and the final cut read, so
 * the result follows what is on screen. OK sends the cut picture in a signal.
 */
#include "background/kxbackgroundstyle.h"

#include "background/kxriqualbackgroundstyle.h"
#include "background/screenbackgroundgeometry.h"
#include "common/languageutilities.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFileDialog>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

KXBackGroundStyle::KXBackGroundStyle()
    : PlacementEditor(PlacementCore::Calibration::FitMode, false)
{
    setFixedSize(800, 640);
    setAcceptDrops(true);
    core.zoomBaseValue = 25.0;
    // Default target size, used until setImageSize() replaces it.
    core.setAreaSize(QSizeF(475, 180));
    LanguageUtilities *language = LanguageUtilities::instance();
    setWindowTitle(language->getTranslation(QStringLiteral("TouchStripBackgroundTitle"), QStringLiteral("触摸条背景")));

    auto *toolRow = new QHBoxLayout;
    addPlacementTools(toolRow);

    auto *bottomRow = new QHBoxLayout;
    auto *localButton = new QPushButton(language->getTranslation(QStringLiteral("BackGroundStyle_LocalImage"),
                                                                 QStringLiteral("本地图像")),
                                        this);
    localButton->setFixedSize(75, 25);
    setButton = new QPushButton(language->getTranslation(QStringLiteral("OK"), QStringLiteral("OK")), this);
    setButton->setFixedSize(75, 25);
    // Nothing to confirm before a picture is loaded: an all-black key background helps nobody.
    setButton->setEnabled(false);
    connect(localButton, &QPushButton::clicked, this, &KXBackGroundStyle::onSelectFileClicked);
    connect(setButton, &QPushButton::clicked, this, &KXBackGroundStyle::onSetFileClicked);
    bottomRow->addWidget(localButton);
    bottomRow->addStretch();
    bottomRow->addWidget(setButton);
    bottomRow->setAlignment(Qt::AlignBottom);

    auto *column = new QVBoxLayout(this);
    column->addLayout(toolRow);
    // The stretch keeps the tool row at the top and the buttons at the bottom, over the two bars
    // that paintEvent() draws; the space between is left for the picture.
    column->addStretch();
    column->addLayout(bottomRow);
    column->setAlignment(toolRow, Qt::AlignTop);
}

void KXBackGroundStyle::setImageSize(int width, int height)
{
    core.setAreaSize(QSizeF(width, height));
}

// Borrows the core's area for one calculation and puts the previous size back. Without that, the
// next resultImage() would have the size asked for here.
QImage KXBackGroundStyle::scaleImageToFit(QImage &picture, int width, int height)
{
    const QSizeF previous = core.areaSize();
    core.setAreaSize(QSizeF(width, height));
    const QImage fitted = core.coverFit(picture);
    core.setAreaSize(previous);
    return fitted;
}

void KXBackGroundStyle::checkSnapping()
{
    core.checkSnapping(snapBox->isChecked());
}

// A GIF with a single frame counts as a still picture and can be loaded; two frames or more make
// it an animation.
bool KXBackGroundStyle::isGifAnimation(QString path)
{
    QImageReader reader(path);
    return reader.format() == "gif" && reader.imageCount() >= 2;
}

QImage KXBackGroundStyle::getFirstFrameFromGif(QString &path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.jumpToNextImage();
    return reader.read();
}

QImage KXBackGroundStyle::convertPngToJpg(QImage &image)
{
    return KXRiqualBackGroundStyle::convertPngToJpg(image);
}

QImage KXBackGroundStyle::createTransparentCanvasWithImage(QImage &image, QPoint pos, QSize size)
{
    return KXRiqualBackGroundStyle::createTransparentCanvasWithImage(image, pos, size);
}

// The shown picture and the nudged size of the previous image are dropped first, so nothing of it
// remains if the new one fails. An unreadable file gives a null QImage and ends like an animated
// GIF: no picture, OK disabled.
void KXBackGroundStyle::InitImage(const QString &path)
{
    core.shownImage = QImage();
    core.nudgedSize = QSizeF(0, 0);
    // Animated GIFs are not key backgrounds; the drop hint stays.
    load(isGifAnimation(path) ? QImage() : QImage(path));
}

void KXBackGroundStyle::InitImage(const QImage &picture)
{
    core.shownImage = QImage();
    core.nudgedSize = QSizeF(0, 0);
    load(picture);
}

void KXBackGroundStyle::load(const QImage &picture)
{
    if (picture.isNull()) {
        core.sourceImage = QImage();
        setButton->setEnabled(false);
        return;
    }
    placePicture(picture);
    setButton->setEnabled(true);
}

QImage KXBackGroundStyle::resultImage() const
{
    const QSizeF area = core.areaSize();
    const QPointF areaTopLeft = core.areaRect().topLeft();
    // The area's corner in picture coordinates. With the area at (100, 200) and the picture at
    // (60, 180) it is (40, 20); a negative value means the picture starts inside the area.
    const QPointF offset = areaTopLeft - core.imagePos;
    const QPoint o(int(offset.x()), int(offset.y()));
    const QImage &shown = core.shownImage;
    // QRect corners are inclusive, hence the -1. For a 400x300 picture, offset (40, 20) and a
    // 475x180 area, this covers x 40 to 399 and y 20 to 199, so 360x180 pixels are copied and the
    // right 115 columns stay black. Without overlap the rectangle is invalid and the result is all
    // black.
    const QRect covered(QPoint(std::max(o.x(), 0), std::max(o.y(), 0)),
                        QPoint(std::min(shown.width(), o.x() + int(area.width())) - 1,
                               std::min(shown.height(), o.y() + int(area.height())) - 1));
    // The format has no alpha, so transparent parts of the picture come out blended over the black
    // fill.
    QImage result(int(area.width()), int(area.height()), QImage::Format_RGB32);
    result.fill(Qt::black);
    if (!shown.isNull() && covered.isValid()) {
        QPainter painter(&result);
        // If the picture starts 30 pixels right of the area's left edge, offset.x() is -30 and
        // drawing begins at x 30; if it starts left of that edge, drawing begins at 0.
        painter.drawImage(QPoint(int(std::max(-offset.x(), 0.0)), int(std::max(-offset.y(), 0.0))),
                          shown.copy(covered));
    }
    return result;
}

void KXBackGroundStyle::onSetFileClicked()
{
    if (!core.hasImage())
        return;
    // The window does not close itself; it passes its own pointer along with the picture.
    emit sigGetImage(resultImage(), this);
}

void KXBackGroundStyle::onSelectFileClicked()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    const QString path = QFileDialog::getOpenFileName(
        this, language->getTranslation(QStringLiteral("SelectFile"), QStringLiteral("选择文件")), QString(),
        QStringLiteral("%1 (*.png *.jpg *.bmp *.jpeg );; ")
            .arg(language->getTranslation(QStringLiteral("Image"), QStringLiteral("图像"))));
    // The path is empty when the dialog is cancelled, and the current picture then stays. The
    // repaint is requested here because load() asks for none when the file gives no picture.
    if (!path.isEmpty()) {
        InitImage(path);
        update();
    }
}

void KXBackGroundStyle::openFile(const QString &path)
{
    InitImage(path);
}

void KXBackGroundStyle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    painter.fillRect(QRect(QPoint(0, 0), QPoint(w - 1, 44)), QColor(0x2a, 0x2a, 0x2a));
    // At the fixed height of 640 the bars take rows 0 to 44 and 595 to 639, and this covers 45 to
    // 594. It is also the clip that keeps a large picture off the bars.
    const QRect middle(QPoint(0, 45), QPoint(w - 1, h - 46));
    painter.fillRect(middle, QColor(0x12, 0x12, 0x12));
    painter.fillRect(QRect(QPoint(0, h - 45), QPoint(w - 1, h - 1)), QColor(0x2a, 0x2a, 0x2a));
    painter.save();
    painter.setClipRect(middle);
    if (!core.hasImage()) {
        paintDropHint(painter, middle, QRect(w / 2 - 157, h / 2 - 120, 315, 240));
        painter.restore();
        return;
    }
    painter.drawImage(core.imagePos, core.shownImage);
    painter.restore();
    if (!showArea)
        return;

    const QRectF areaF = core.areaRect();
    const QRect area(int(areaF.left()), int(areaF.top()), int(areaF.width()), int(areaF.height()));
    QPainterPath keysShape;
    const QList<QRect> keys = ScreenBackgroundGeometry::keyRects(ScreenBackgroundGeometry::Group::KeysAndKnob, false,
                                                                 area);
    // The rounded keys are joined into one path, used below both for the dimming and for cutting
    // the keys out of the area.
    for (const QRect &key : keys)
        keysShape.addRoundedRect(key, 10, 10);
    if (showKeyGrid) {
        painter.setPen(QPen(QColor(0x6b, 0x6b, 0x6b), 3));
        painter.setBrush(Qt::NoBrush);
        for (const QRect &key : keys)
            painter.drawRoundedRect(key, 10, 10);
    }
    dimAroundArea(painter, middle, area, keysShape);
    if (showKeyGrid) {
        QPainterPath areaPath;
        areaPath.addRect(area);
        // Subtracting the keys leaves just the gaps between them, which are darkened with alpha
        // 150 of 255, so the picture stays clear on the keys. The frame follows, so that it lies
        // on top.
        painter.fillPath(areaPath.subtracted(keysShape), QColor(18, 18, 18, 150));
        painter.setPen(QPen(QColor(0x6b, 0x6b, 0x6b), 4));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(area);
    }
    paintSnappedEdges(painter, area);
}
