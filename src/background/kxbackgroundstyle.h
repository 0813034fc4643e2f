#pragma once

#include "background/placementeditor.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QWidget>

class QPainter;
class QPushButton;

// The key-image background editor: the user places one still picture over a target area of a
// given size and takes the covered part out as a picture of exactly that size (black where the
// picture does not reach). The property inspector uses it for a key's custom background.
class KXBackGroundStyle : public PlacementEditor
{
    Q_OBJECT
public:
    KXBackGroundStyle();

    // The target area's size; set before loading.
    void setImageSize(int width, int height);
    void InitImage(const QString &path);
    void InitImage(const QImage &picture);

    QPushButton *okButton() const { return setButton; }

    // The result of OK at the current placement.
    QImage resultImage() const;

    static bool isGifAnimation(QString path);
    static QImage getFirstFrameFromGif(QString &path);
    static QImage convertPngToJpg(QImage &image);
    static QImage createTransparentCanvasWithImage(QImage &image, QPoint pos, QSize size);
    QImage scaleImageToFit(QImage &picture, int width, int height);
    void checkSnapping();

signals:
    void sigGetImage(QImage image, KXBackGroundStyle *close);

public slots:
    void onSelectFileClicked();
    void onSetFileClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void openFile(const QString &path) override;

private:
    void load(const QImage &picture);

    QPushButton *setButton = nullptr;
    bool showArea = true;
};
