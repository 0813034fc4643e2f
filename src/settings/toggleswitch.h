#pragma once

#include <QPropertyAnimation>
#include <QWidget>

// A painted on/off switch: a rounded track (green when on, grey when off) with a white knob that
// slides to the side of the state. The knob's position is the "offset" property, so a change
// animates it in 150 ms from wherever it is.
class ToggleSwitch : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset NOTIFY offsetChanged)

public:
    // With a height, the switch is twice as wide as high; with 0 its layout sizes it.
    explicit ToggleSwitch(unsigned int height = 0, QWidget *parent = nullptr);

    bool isChecked() const { return m_checked; }
    int offset() const { return m_offset; }
    void setOffset(int offset);

    QSize sizeHint() const override;

public slots:
    void setChecked(bool checked);

signals:
    void toggled(bool checked);
    void offsetChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_checked = false;
    int m_offset = 0;
    QPropertyAnimation m_animation;
};
