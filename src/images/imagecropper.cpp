#include "images/imagecropper.h"

#include "common/custommessagebox.h"
#include "common/languageutilities.h"

#include <QBitmap>
#include <QFile>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

QString translated(LanguageUtilities *translator, const char *key, const char *defaultText)
{
    const QString fallback = QString::fromUtf8(defaultText);
    return translator ? translator->getTranslation(QString::fromLatin1(key), fallback) : fallback;
}

QString resourceText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QSize withinPictureCap(const QSize &size)
{
    const int cap = ImageCropperDialog::MaxPictureSide;
    if (size.width() <= cap && size.height() <= cap)
        return size;
    return size.scaled(cap, cap, Qt::KeepAspectRatio);
}

} // namespace

// ---- Crop view ---------------------------------------------------------------------------------

ImageCropperLabel::ImageCropperLabel(int width, int height, QWidget *parent)
    : QLabel(parent)
{
    setFixedSize(width, height);
    setAlignment(Qt::AlignCenter);
    setMouseTracking(true);
    borderPen.setWidth(1);
    borderPen.setColor(QColor(0, 174, 255));
}

bool ImageCropperLabel::isFixedShape() const
{
    return cropperShape == CropperShape::FixedRect || cropperShape == CropperShape::FixedEllipse;
}

bool ImageCropperLabel::isSquareShape() const
{
    return cropperShape == CropperShape::Square || cropperShape == CropperShape::Circle;
}

bool ImageCropperLabel::isFreeShape() const
{
    return cropperShape == CropperShape::Rect || cropperShape == CropperShape::Ellipse;
}

void ImageCropperLabel::setOriginalImage(const QPixmap &picture)
{
    originalPicture = picture;
    setScaledImage(picture, true);
}

void ImageCropperLabel::setScaledImage(const QPixmap &picture, bool reset)
{
    sourcePicture = picture;
    const int W = width();
    const int H = height();
    const int w = picture.width();
    const int h = picture.height();
    if (w <= 0 || h <= 0) {
        shownPicture = QPixmap();
        setPixmap(shownPicture);
        return;
    }
    if (qint64(w) * H < qint64(h) * W) {
        scale = double(H) / h;
        const int shownWidth = int(w * scale);
        const int left = (W - shownWidth) / 2;
        imageRectangle.setCoords(left, 0, left + shownWidth - 1, H - 1);
        shownPicture = picture.scaled(shownWidth, H, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    } else {
        scale = double(W) / w;
        const int shownHeight = int(h * scale);
        const int top = (H - shownHeight) / 2;
        imageRectangle.setCoords(0, top, W - 1, top + shownHeight - 1);
        shownPicture = picture.scaled(W, shownHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    setPixmap(shownPicture);
    if (int(cropperShape) >= int(CropperShape::FixedRect)) {
        cropperRectangle.setRight(cropperRectangle.left() - 1 + int(scale * fixedSize.width()));
        cropperRectangle.setBottom(cropperRectangle.top() - 1 + int(scale * fixedSize.height()));
    }
    resetCropperPos(reset);
}

void ImageCropperLabel::resetCropperPos(bool reset)
{
    const int W = width();
    const int H = height();
    if (isFreeShape() || isSquareShape()) {
        const int c = qMin(shownPicture.width(), shownPicture.height()) / 2;
        QPoint topLeft;
        if (reset) {
            topLeft = QPoint((W - c) / 2, (H - c) / 2);
        } else {
            topLeft = cropperRectangle.topLeft();
            const int excessX = cropperRectangle.right() + 1 - shownPicture.width();
            if (excessX > 0)
                topLeft.rx() -= excessX;
            const int excessY = cropperRectangle.bottom() + 1 - shownPicture.height();
            if (excessY > 0)
                topLeft.ry() -= excessY;
        }
        cropperRectangle = QRect(topLeft, QSize(c, c));
    } else if (isFixedShape()) {
        const int fw = int(scale * fixedSize.width());
        const int fh = int(scale * fixedSize.height());
        cropperRectangle = QRect((W - fw) / 2, (H - fh) / 2, fw, fh);
    }
    update();
}

void ImageCropperLabel::setRectCropper()
{
    cropperShape = CropperShape::Rect;
    resetCropperPos(true);
}
void ImageCropperLabel::setSquareCropper()
{
    cropperShape = CropperShape::Square;
    resetCropperPos(true);
}
void ImageCropperLabel::setEllipseCropper()
{
    cropperShape = CropperShape::Ellipse;
    resetCropperPos(true);
}
void ImageCropperLabel::setCircleCropper()
{
    cropperShape = CropperShape::Circle;
    resetCropperPos(true);
}

void ImageCropperLabel::setFixedRectCropper(QSize size)
{
    setCropper(CropperShape::FixedRect, size);
}

void ImageCropperLabel::setFixedEllipseCropper(QSize size)
{
    setCropper(CropperShape::FixedEllipse, size);
}

void ImageCropperLabel::setCropper(CropperShape shape, QSize size)
{
    cropperShape = shape;
    fixedSize = QRect(QPoint(0, 0), size);
    resetCropperPos(true);
}

void ImageCropperLabel::setCropperFixedSize(int w, int h)
{
    fixedSize = QRect(0, 0, w, h);
    resetCropperPos(true);
}

void ImageCropperLabel::setCropperFixedWidth(int w)
{
    fixedSize.setWidth(w);
    resetCropperPos(true);
}

void ImageCropperLabel::setCropperFixedHeight(int h)
{
    fixedSize.setHeight(h);
    resetCropperPos(true);
}

void ImageCropperLabel::setShadeEnabled(bool enabled, double opacity)
{
    shadeEnabled = enabled;
    shadeOpacity = opacity;
    update();
}

QPixmap ImageCropperLabel::getCroppedImage()
{
    return getCroppedImage(outputShape);
}

QPixmap ImageCropperLabel::getCroppedImage(OutputShape shape)
{
    if (sourcePicture.isNull() || scale <= 0.0)
        return QPixmap();
    const int outWidth = int(cropperRectangle.width() / scale);
    const int outHeight = int(cropperRectangle.height() / scale);
    const int outLeft = int((cropperRectangle.left() - imageRectangle.left()) / scale);
    const int outTop = int((cropperRectangle.top() - imageRectangle.top()) / scale);
    QPixmap output = sourcePicture.copy(outLeft, outTop, outWidth, outHeight);
    if (shape == OutputShape::Ellipse && !output.isNull()) {
        QBitmap mask(output.size());
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillRect(QRect(QPoint(0, 0), output.size()), Qt::white);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(Qt::black, Qt::SolidPattern));
        painter.drawRoundedRect(QRect(QPoint(0, 0), output.size()), 99, 99, Qt::AbsoluteSize);
        painter.end();
        output.setMask(mask);
    }
    return output;
}

bool ImageCropperLabel::zoomTo(int level)
{
    const int w = originalPicture.width();
    const int h = originalPicture.height();
    const int newWidth = w + (w / 10) * level;
    const int newHeight = h + (h / 10) * level;
    if (newWidth < 70 || newHeight < 70)
        return false;
    if (level > zoom && qint64(newWidth) * newHeight > MaxZoomedPixels)
        return false;
    zoom = level;
    setFixedSize(newWidth, newHeight);
    setScaledImage(originalPicture.scaled(newWidth, newHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), false);
    emit croppedImageChanged();
    return true;
}

void ImageCropperLabel::enlargeTheImage()
{
    if (zoom > 20 || originalPicture.isNull())
        return;
    zoomTo(zoom + 1);
}

void ImageCropperLabel::zoomOutTheImage()
{
    if (zoom < -20 || originalPicture.isNull())
        return;
    zoomTo(zoom - 1);
}

CropperPosition ImageCropperLabel::positionAt(const QPoint &p) const
{
    const QRect &r = cropperRectangle;
    auto near = [&](int x, int y) {
        return 2 * std::abs(p.x() - x) <= handleSize && 2 * std::abs(p.y() - y) <= handleSize;
    };
    const int midX = (r.left() + r.right()) / 2;
    const int midY = (r.top() + r.bottom()) / 2;
    if (near(r.right(), midY))
        return CropperPosition::RightMiddle;
    if (near(r.right(), r.bottom()))
        return CropperPosition::BottomRight;
    if (near(midX, r.bottom()))
        return CropperPosition::BottomMiddle;
    if (near(r.left(), r.bottom()))
        return CropperPosition::BottomLeft;
    if (near(r.left(), midY))
        return CropperPosition::LeftMiddle;
    if (near(r.left(), r.top()))
        return CropperPosition::TopLeft;
    if (near(midX, r.top()))
        return CropperPosition::TopMiddle;
    if (near(r.right(), r.top()))
        return CropperPosition::TopRight;
    return r.contains(p, true) ? CropperPosition::Inside : CropperPosition::Outside;
}

void ImageCropperLabel::changeCursor()
{
    const bool resizable = isFreeShape() || isSquareShape();
    switch (positionCode) {
    case CropperPosition::Outside: setCursor(Qt::ArrowCursor); break;
    case CropperPosition::Inside: setCursor(Qt::SizeAllCursor); break;
    case CropperPosition::TopLeft:
    case CropperPosition::BottomRight:
        if (resizable)
            setCursor(Qt::SizeFDiagCursor);
        break;
    case CropperPosition::TopRight:
    case CropperPosition::BottomLeft:
        if (resizable)
            setCursor(Qt::SizeBDiagCursor);
        break;
    case CropperPosition::TopMiddle:
    case CropperPosition::BottomMiddle:
        if (isFreeShape())
            setCursor(Qt::SizeVerCursor);
        break;
    case CropperPosition::RightMiddle:
    case CropperPosition::LeftMiddle:
        if (isFreeShape())
            setCursor(Qt::SizeHorCursor);
        break;
    }
}

void ImageCropperLabel::mousePressEvent(QMouseEvent *event)
{
    currentPoint = lastPoint = event->position().toPoint();
    pressed = true;
}

void ImageCropperLabel::moveFrame(int dx, int dy)
{
    int stepX = 0;
    int stepY = 0;
    if ((dx > 0 && cropperRectangle.right() + dx <= imageRectangle.right())
        || (dx < 0 && cropperRectangle.left() + dx >= imageRectangle.left()))
        stepX = dx;
    if ((dy > 0 && cropperRectangle.bottom() + dy <= imageRectangle.bottom())
        || (dy < 0 && cropperRectangle.top() + dy >= imageRectangle.top()))
        stepY = dy;
    cropperRectangle.translate(stepX, stepY);
    emit croppedImageChanged();
}

void ImageCropperLabel::resizeByEdge(const QPoint &p, int dx, int dy)
{
    QRect &r = cropperRectangle;
    switch (positionCode) {
    case CropperPosition::RightMiddle:
        if (p.x() - r.left() >= minimumWidth) {
            r.setRight(p.x());
            emit croppedImageChanged();
        }
        break;
    case CropperPosition::TopMiddle:
        if (r.bottom() - p.y() >= minimumHeight) {
            r.setTop(r.top() + dy);
            emit croppedImageChanged();
        }
        break;
    case CropperPosition::BottomMiddle:
        if (p.y() - r.top() >= minimumHeight) {
            r.setBottom(r.bottom() + dy);
            emit croppedImageChanged();
        }
        break;
    case CropperPosition::LeftMiddle:
        if (r.right() - p.x() >= minimumWidth) {
            r.setLeft(r.left() + dx);
            emit croppedImageChanged();
        }
        break;
    default: break;
    }
}

void ImageCropperLabel::resizeFreeCorner(const QPoint &p)
{
    QRect &r = cropperRectangle;
    const bool left = positionCode == CropperPosition::TopLeft || positionCode == CropperPosition::BottomLeft;
    const bool top = positionCode == CropperPosition::TopLeft || positionCode == CropperPosition::TopRight;
    if (left ? r.right() - p.x() >= minimumWidth : p.x() - r.left() >= minimumWidth) {
        left ? r.setLeft(p.x()) : r.setRight(p.x());
        emit croppedImageChanged();
    }
    if (top ? r.bottom() - p.y() >= minimumHeight : p.y() - r.top() >= minimumHeight) {
        top ? r.setTop(p.y()) : r.setBottom(p.y());
        emit croppedImageChanged();
    }
}

void ImageCropperLabel::resizeSquareCorner(const QPoint &p)
{
    QRect r = cropperRectangle;
    const bool left = positionCode == CropperPosition::TopLeft || positionCode == CropperPosition::BottomLeft;
    const bool top = positionCode == CropperPosition::TopLeft || positionCode == CropperPosition::TopRight;
    const int dw = left ? r.right() - p.x() : p.x() - r.left();
    const int dh = top ? r.bottom() - p.y() : p.y() - r.top();
    if (dw < minimumWidth || dh < minimumHeight)
        return;
    if (dw >= dh) {
        left ? r.setLeft(p.x()) : r.setRight(p.x());
        const int y = top ? r.bottom() - dw : r.top() + dw;
        if (y < imageRectangle.top() || y > imageRectangle.bottom())
            return;
        top ? r.setTop(y) : r.setBottom(y);
    } else {
        top ? r.setTop(p.y()) : r.setBottom(p.y());
        const int x = left ? r.right() - dh : r.left() + dh;
        if (x < imageRectangle.left() || x > imageRectangle.right())
            return;
        left ? r.setLeft(x) : r.setRight(x);
    }
    cropperRectangle = r;
    emit croppedImageChanged();
}

void ImageCropperLabel::mouseMoveEvent(QMouseEvent *event)
{
    currentPoint = event->position().toPoint();
    if (!dragging) {
        positionCode = positionAt(currentPoint);
        changeCursor();
    }
    if (!pressed || !imageRectangle.contains(currentPoint))
        return;
    dragging = true;
    const int dx = currentPoint.x() - lastPoint.x();
    const int dy = currentPoint.y() - lastPoint.y();
    lastPoint = currentPoint;

    switch (positionCode) {
    case CropperPosition::Inside: moveFrame(dx, dy); break;
    case CropperPosition::TopMiddle:
    case CropperPosition::RightMiddle:
    case CropperPosition::BottomMiddle:
    case CropperPosition::LeftMiddle:
        if (isFreeShape())
            resizeByEdge(currentPoint, dx, dy);
        break;
    case CropperPosition::TopLeft:
    case CropperPosition::TopRight:
    case CropperPosition::BottomRight:
    case CropperPosition::BottomLeft:
        if (isFreeShape())
            resizeFreeCorner(currentPoint);
        else if (isSquareShape())
            resizeSquareCorner(currentPoint);
        break;
    case CropperPosition::Outside: break;
    }
    update();
}

void ImageCropperLabel::mouseReleaseEvent(QMouseEvent *)
{
    pressed = false;
    dragging = false;
    setCursor(Qt::ArrowCursor);
}

void ImageCropperLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (cropperShape == CropperShape::NoShape)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool elliptic = cropperShape == CropperShape::Ellipse || cropperShape == CropperShape::Circle
                          || cropperShape == CropperShape::FixedEllipse;
    if (shadeEnabled) {
        QPainterPath whole;
        whole.addRect(imageRectangle);
        QPainterPath frame;
        if (elliptic)
            frame.addEllipse(cropperRectangle);
        else
            frame.addRect(cropperRectangle);
        painter.save();
        painter.setOpacity(shadeOpacity);
        painter.fillPath(whole.subtracted(frame), QBrush(Qt::black));
        painter.restore();
    }
    if (showHandles && (isFreeShape() || isSquareShape())) {
        const QRect &r = cropperRectangle;
        QList<QPoint> centres{r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
        if (isFreeShape() || !cornersOnly) {
            const int midY = r.top() + r.height() / 2;
            const int midX = r.left() + r.width() / 2;
            centres << QPoint(r.left(), midY) << QPoint(midX, r.top()) << QPoint(r.right(), midY)
                    << QPoint(midX, r.bottom());
        }
        for (const QPoint &centre : std::as_const(centres))
            painter.fillRect(QRect(centre - QPoint(handleSize / 2, handleSize / 2), QSize(handleSize, handleSize)),
                             handleColor);
    }
    if (showBorder) {
        painter.setPen(borderPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cropperRectangle);
        if (elliptic)
            painter.drawEllipse(cropperRectangle);
    }
}

// ---- Dialog ------------------------------------------------------------------------------------

ImageCropperDialogPrivate::ImageCropperDialogPrivate(LanguageUtilities *translator, const QPixmap &source,
                                                     QPixmap &result, int viewWidth, int viewHeight, CropperShape shape,
                                                     QSize fixedSize)
    : QDialog(nullptr, Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint)
    , translator(translator)
    , source(source)
    , result(result)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setMouseTracking(true);
    setModal(true);
    setWindowTitle(translated(translator, "ImageCropping", "图像裁剪"));

    sizeLabel = new QLabel(this);
    sizeLabel->setFixedHeight(24);
    sizeLabel->setAlignment(Qt::AlignCenter);

    cropper = new ImageCropperLabel(viewWidth, viewHeight, this);
    connect(cropper, &ImageCropperLabel::croppedImageChanged, this, &ImageCropperDialogPrivate::showCroppedSize);
    cropper->setShadeEnabled(true, 0.6);
    cropper->setOutputShape(OutputShape::Rect);
    cropper->setCropper(shape, fixedSize);
    cropper->setOriginalImage(source);

    auto *scrollArea = new QScrollArea(this);
    scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollArea->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    scrollArea->setWidget(cropper);
    scrollArea->setAlignment(Qt::AlignCenter);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollArea->setWidgetResizable(true);
    scrollArea->setStyleSheet(resourceText(QStringLiteral(":/qss/QScrollArea.qss")));

    auto makeButton = [this](const QString &text, const QString &tip) {
        auto *button = new QPushButton(text, this);
        button->setToolTip(tip);
        return button;
    };
    enlargeButton = makeButton(QString(), translated(translator, "Enlarge", "放大"));
    enlargeButton->setIcon(QIcon(QStringLiteral(":/images/enlarge.svg")));
    zoomOutButton = makeButton(QString(), translated(translator, "ZoomOut", "缩小"));
    zoomOutButton->setIcon(QIcon(QStringLiteral(":/images/zoomOut.svg")));
    originalButton = makeButton(translated(translator, "OriginalImage", "原图"),
                                translated(translator, "UseOriginalImage", "使用原始图像"));
    confirmButton = makeButton(translated(translator, "Ok", "确定"),
                               translated(translator, "UseCroppedImages", "使用裁剪图像"));
    cancelButton = makeButton(translated(translator, "Cancel", "取消"),
                              translated(translator, "DeselectImage", "取消选择图像"));

    connect(enlargeButton, &QPushButton::clicked, cropper, &ImageCropperLabel::enlargeTheImage);
    connect(zoomOutButton, &QPushButton::clicked, cropper, &ImageCropperLabel::zoomOutTheImage);
    connect(originalButton, &QPushButton::clicked, this, [this] {
        this->result = this->source;
        close();
    });
    connect(confirmButton, &QPushButton::clicked, this, [this] {
        this->result = cropper->getCroppedImage();
        close();
    });
    connect(cancelButton, &QPushButton::clicked, this, [this] {
        this->result = QPixmap();
        close();
    });

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch();
    for (QPushButton *button : {enlargeButton, zoomOutButton, originalButton, confirmButton, cancelButton})
        buttons->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(sizeLabel);
    layout->addWidget(scrollArea);
    layout->addLayout(buttons);

    showCroppedSize();
}

void ImageCropperDialogPrivate::showCroppedSize()
{
    const QPixmap cropped = cropper->getCroppedImage();
    sizeLabel->setText(QStringLiteral("%1*%2").arg(cropped.width()).arg(cropped.height()));
}

QSize ImageCropperDialog::pictureSize(const QString &path)
{
    QImageReader reader(path);
    QSize size = reader.size();
    if (!size.isValid() && reader.canRead())
        size = reader.read().size();
    return size.isValid() ? withinPictureCap(size) : QSize();
}

QPixmap ImageCropperDialog::getCroppedImage(LanguageUtilities *translator, const QString &path, int viewWidth,
                                            int viewHeight, CropperShape shape, QSize fixedSize)
{
    // A large picture is decoded at the capped size straight away (where the format can).
    QImageReader reader(path);
    const QSize natural = reader.size();
    if (natural.isValid() && withinPictureCap(natural) != natural)
        reader.setScaledSize(withinPictureCap(natural));
    const QPixmap picture = QPixmap::fromImage(reader.read());
    return getCroppedImage(translator, picture, viewWidth, viewHeight, shape, fixedSize);
}

QPixmap ImageCropperDialog::getCroppedImage(LanguageUtilities *translator, const QPixmap &given, int viewWidth,
                                            int viewHeight, CropperShape shape, QSize fixedSize)
{
    QPixmap picture = given;
    if (!picture.isNull() && withinPictureCap(picture.size()) != picture.size())
        picture = picture.scaled(withinPictureCap(picture.size()), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The view is never larger than the picture it shows.
    QSize view(viewWidth, viewHeight);
    if (!picture.isNull() && (view.width() > picture.width() || view.height() > picture.height()))
        view = view.scaled(picture.size(), Qt::KeepAspectRatio);
    viewWidth = view.width();
    viewHeight = view.height();
    if (picture.isNull()) {
        CustomMessageBox::showCritical(translator, nullptr, translated(translator, "Error", "错误"),
                                       translated(translator, "FailedToLoadPicture", "图片加载失败！"),
                                       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::NoButton);
        return QPixmap();
    }
    QPixmap result;
    auto *dialog = new ImageCropperDialogPrivate(translator, picture, result, viewWidth, viewHeight, shape, fixedSize);
    dialog->exec();
    return result;
}
