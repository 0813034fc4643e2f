#pragma once

#include <QSlider>

// The zoom slider of the background editors: a horizontal slider, 175 pixels wide, that draws a
// thin grey groove and a light round handle of its own.
class RiqualSlider : public QSlider
{
    Q_OBJECT
public:
    explicit RiqualSlider(QWidget *parent = nullptr);

    void setGrooveHeight(int height);
    void setHandleRadius(int radius);
    int grooveHeight() const { return m_grooveHeight; }
    int handleRadius() const { return m_handleRadius; }
    // The x of the handle's centre, as painted.
    int handleCentreX() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_grooveHeight = 3;
    int m_handleRadius = 6;
};

// A slider with optional tick dots whose value jumps to where it is clicked; the property
// inspector uses it for the width of a key's border.
class CustomSliderT : public QSlider
{
    Q_OBJECT
public:
    explicit CustomSliderT(QWidget *parent = nullptr);

    void setGrooveHeight(int height);
    void setHandleRadius(int radius);
    void setShowTicks(bool show);
    // The left edges of the tick dots at the current width and range.
    QList<int> tickLefts() const;
    // The value a click at x gives.
    int valueAt(int x) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_grooveHeight = 10;
    int m_handleRadius = 10;
    bool m_showTicks = false;
    bool m_pressed = false;
};
