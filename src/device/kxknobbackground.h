#pragma once

#include <QColor>
#include <QWidget>

// A knob of a replica: a metallic ring around a flat disc in the knob colour, painted over the
// whole widget. The knob's cell or a plain dark disc sits centred inside it.
class KXKnobBackground : public QWidget
{
    Q_OBJECT
public:
    explicit KXKnobBackground(const QColor &colour, QWidget *parent = nullptr);

    QColor knobColour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};
