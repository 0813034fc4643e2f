#pragma once

#include "background/placementcore.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QCheckBox;
class QPainter;
class QPushButton;
class RiqualSlider;

// The key-image background editor: the user places one still picture over a target area of a
// given size and takes the covered part out as a picture of exactly that size (black where the
// picture does not reach). The property inspector uses it for a key's custom background.
class KXBackGroundStyle : public QWidget
{
    Q_OBJECT
public:
    KXBackGroundStyle();

    // The target area's size; set before loading.
    void setImageSize(int width, int height);
    void InitImage(const QString &path);
    void InitImage(const QImage &picture);

    PlacementCore &placement() { return core; }
    RiqualSlider *zoomSlider() const { return slider; }
    QCheckBox *snappingBox() const { return snapBox; }
    QPushButton *okButton() const { return setButton; }
    bool isShowKeyGrid() const { return showKeyGrid; }

    // The result of OK at the current placement.
    QImage resultImage() const;

    static bool isValidImageOrGif(QString &path);
    static bool isGifAnimation(QString path);
    static QImage getFirstFrameFromGif(QString &path);
    static QImage convertPngToJpg(QImage &image);
    static QImage createTransparentCanvasWithImage(QImage &image, QPoint pos, QSize size);
    QImage scaleImageToFit(QImage &picture, int width, int height);
    void checkSnapping();

signals:
    void sigGetImage(QImage image, KXBackGroundStyle *close);

public slots:
    void onCenterShow();
    void onWidthAlignClicked();
    void onHeightAlignClicked();
    void onDefaultAlign();
    void onSelectFileClicked();
    void onSetFileClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void onProgressChanged(int value);
    void load(const QImage &picture);

    QCheckBox *snapBox = nullptr;
    RiqualSlider *slider = nullptr;
    QPushButton *setButton = nullptr;
    PlacementCore core{PlacementCore::Calibration::FitMode};
    bool showArea = true;
    bool showKeyGrid = false;
};
