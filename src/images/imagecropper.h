#pragma once

#include <QColor>
#include <QDialog>
#include <QLabel>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QSize>

class LanguageUtilities;
class QPushButton;

enum class CropperShape : int {
    NoShape = 0,
    Rect = 1,
    Square = 2,
    FixedRect = 3,
    Ellipse = 4,
    Circle = 5,
    FixedEllipse = 6,
};

enum class OutputShape : int { Rect = 0, Ellipse = 1 };

enum class CropperPosition : int {
    Outside = 0,
    Inside = 1,
    TopLeft = 2,
    TopMiddle = 3,
    TopRight = 4,
    RightMiddle = 5,
    BottomRight = 6,
    BottomMiddle = 7,
    BottomLeft = 8,
    LeftMiddle = 9,
};

// The crop view: the picture fitted into a fixed-size view, a frame with handles over it, zoom in
// tenths of the original size, and the frame mapped back to picture pixels.
class ImageCropperLabel : public QLabel
{
    Q_OBJECT
public:
    // The zoom stops before a copy of the picture would have more pixels than this (64 MB).
    static constexpr qint64 MaxZoomedPixels = qint64(4096) * 4096;

    ImageCropperLabel(int width, int height, QWidget *parent = nullptr);

    void setOriginalImage(const QPixmap &picture);
    void setScaledImage(const QPixmap &picture, bool reset);
    void resetCropperPos(bool reset);

    void setRectCropper();
    void setSquareCropper();
    void setEllipseCropper();
    void setCircleCropper();
    void setFixedRectCropper(QSize size);
    void setFixedEllipseCropper(QSize size);
    void setCropper(CropperShape shape, QSize fixedSize);
    void setCropperFixedSize(int width, int height);
    void setCropperFixedWidth(int width);
    void setCropperFixedHeight(int height);

    void setOutputShape(OutputShape shape) { outputShape = shape; }
    void setShadeEnabled(bool enabled, double opacity = 0.6);

    QPixmap getCroppedImage();
    QPixmap getCroppedImage(OutputShape shape);

    void enlargeTheImage();
    void zoomOutTheImage();

    // Read-outs for the dialog and for checks of the geometry.
    QRect imageRect() const { return imageRectangle; }
    QRect cropperRect() const { return cropperRectangle; }
    double currentScale() const { return scale; }
    int zoomLevel() const { return zoom; }
    CropperPosition positionAt(const QPoint &point) const;

signals:
    void croppedImageChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool isFixedShape() const;
    bool isSquareShape() const;
    bool isFreeShape() const;
    void changeCursor();
    void moveFrame(int dx, int dy);
    void resizeByEdge(const QPoint &pointer, int dx, int dy);
    void resizeFreeCorner(const QPoint &pointer);
    void resizeSquareCorner(const QPoint &pointer);
    bool zoomTo(int level);

    bool cornersOnly = true;
    QPixmap originalPicture;
    QPixmap sourcePicture;
    QPixmap shownPicture;
    int zoom = 0;
    bool showBorder = true;
    QPen borderPen;
    CropperShape cropperShape = CropperShape::NoShape;
    OutputShape outputShape = OutputShape::Rect;
    QRect imageRectangle;
    QRect cropperRectangle;
    QRect fixedSize;
    double scale = 1.0;
    bool pressed = false;
    bool dragging = false;
    CropperPosition positionCode = CropperPosition::Outside;
    QPoint lastPoint;
    QPoint currentPoint;
    bool showHandles = true;
    int handleSize = 8;
    QColor handleColor = Qt::red;
    int minimumWidth = 16;
    int minimumHeight = 16;
    bool shadeEnabled = false;
    double shadeOpacity = 0.6;
};

// The dialog body: size read-out, the crop view in a scroll area, and the five buttons.
class ImageCropperDialogPrivate : public QDialog
{
    Q_OBJECT
public:
    ImageCropperDialogPrivate(LanguageUtilities *translator, const QPixmap &source, QPixmap &result, int viewWidth,
                              int viewHeight, CropperShape shape, QSize fixedSize);

    ImageCropperLabel *cropView() const { return cropper; }
    QPushButton *enlargeButton = nullptr;
    QPushButton *zoomOutButton = nullptr;
    QPushButton *originalButton = nullptr;
    QPushButton *confirmButton = nullptr;
    QPushButton *cancelButton = nullptr;
    QLabel *sizeLabel = nullptr;

private:
    void showCroppedSize();

    LanguageUtilities *translator = nullptr;
    QPixmap source;
    QPixmap &result;
    ImageCropperLabel *cropper = nullptr;
};

// The one modal image cropper: returns the cut region, the whole picture, or a null pixmap when
// the user declines.
class ImageCropperDialog
{
public:
    // Pictures larger than this per side are decoded and cut at a size that fits it: key
    // pictures are small, and a photograph at its own size would take hundreds of megabytes.
    static constexpr int MaxPictureSide = 4096;
    // The size the cropper shows a picture file at (within MaxPictureSide), read from the file's
    // header where it has one; empty when the file holds no picture.
    static QSize pictureSize(const QString &path);

    static QPixmap getCroppedImage(LanguageUtilities *translator, const QString &path, int viewWidth, int viewHeight,
                                   CropperShape shape, QSize fixedSize);
    static QPixmap getCroppedImage(LanguageUtilities *translator, const QPixmap &picture, int viewWidth, int viewHeight,
                                   CropperShape shape, QSize fixedSize);
};
