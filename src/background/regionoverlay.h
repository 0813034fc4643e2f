#pragma once

#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

// What the two screen region selections share: a frameless window over the primary screen in
// which a region is drawn, moved and resized by its corners and edges; every left-button
// release completes it (selectionCompleted). Escape ends the window.
class RegionOverlay : public QWidget
{
    Q_OBJECT
public:
    // The device view the region is chosen for (not owned).
    explicit RegionOverlay(QWidget *deviceView);

    QWidget *deviceView() const { return m_deviceView.data(); }
    // The screen as it was when the overlay opened (null where it cannot be read).
    QPixmap frozenScreen() const { return m_frozen; }

    QPoint pressPos;
    QRect selection; // the two stored corners; readers normalise
    bool pressing = false;
    int handle = 0;
    bool canMove = true;
    bool keyArea = true;
    // Kept for the openers that name it; the overlay itself does not read it.
    bool selectionEnabled = true;

signals:
    void selectionCompleted(const QRect &selectionRect);

public slots:
    virtual void onSetCanMov(bool tf);
    virtual void onSelectionCompleted(const QRect &rect) = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The picture of the screen taken as the overlay opens: painted dimmed beneath it, since
    // without a compositor the overlay cannot be see-through.
    void paintFrozenScreen(QPainter &painter);
    void paintRectangle(QPainter &painter);
    virtual void hitTest(QPoint pointer);
    // Moves a dragged corner (circle mode keeps the pointer's offset).
    virtual void dragCorner(QPoint pointer);
    virtual void stopRecording() {}
    // Pointer positions in overlay coordinates, rounded half away from zero.
    static QPoint rounded(const QPointF &position);

private:
    QPointer<QWidget> m_deviceView;
    QPixmap m_frozen;
};
