#pragma once

#include "background/placementcore.h"

#include <QWidget>

class QCheckBox;
class QHBoxLayout;
class QPainter;
class QPainterPath;
class QPushButton;
class QRect;
class RiqualSlider;

// What both background editors share: one picture placed over a target area, the snapping box
// and the zoom tools above it, dragging, zooming with the wheel, the fit buttons and the key
// grid's switch.
class PlacementEditor : public QWidget
{
    Q_OBJECT
public:
    PlacementCore &placement() { return core; }
    const PlacementCore &placement() const { return core; }
    RiqualSlider *zoomSlider() const { return slider; }
    QCheckBox *snappingBox() const { return snapBox; }
    bool isShowKeyGrid() const { return showKeyGrid; }

    // Whether a file's suffix names a picture the editors take (still or GIF).
    static bool isValidImageOrGif(QString &path);

public slots:
    void onCenterShow();
    void onWidthAlignClicked();
    void onHeightAlignClicked();
    void onDefaultAlign();

protected:
    PlacementEditor(PlacementCore::Calibration calibration, bool showKeyGrid);

    // Fills the tool row: the snapping box, then the grid button when there is one (it shows and
    // hides the key grid), then the zoom slider and the fit buttons.
    void addPlacementTools(QHBoxLayout *row, QPushButton *gridButton = nullptr);
    // A new picture, centred at the zoom the placement chooses for it and without the previous
    // picture's snapped edges.
    void placePicture(const QImage &picture);
    // The area's snapped edges, drawn over the picture.
    void paintSnappedEdges(QPainter &painter, const QRect &area) const;
    // What the canvas shows before there is a picture: the canvas darkened and, on a box, the
    // hint to drop one.
    void paintDropHint(QPainter &painter, const QRect &canvas, const QRect &box) const;
    // Dims the canvas but for the keys (grid shown) or the whole area (grid hidden).
    void dimAroundArea(QPainter &painter, const QRect &canvas, const QRect &area, const QPainterPath &keys) const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    // Opens a file the user dropped on the editor.
    virtual void openFile(const QString &path) = 0;

    PlacementCore core;
    QCheckBox *snapBox = nullptr;
    RiqualSlider *slider = nullptr;
    bool showKeyGrid;

private:
    void onProgressChanged(int value);
    // A fit's zoom shown on the slider, which must not zoom a second time.
    void showFit(int value);
};
