#pragma once

#include <QWidget>

class KXSpinBox;

// The two delays of one step of a multi-action, in milliseconds: from key press to key release
// ("Delay1") and before the next step ("Delay2"). The property inspector shows it for a step and
// stores what the user sets.
class KXMultiActionDelaysConfigWidget : public QWidget
{
    Q_OBJECT
public:
    explicit KXMultiActionDelaysConfigWidget(QWidget *parent = nullptr);

    // Shows a step's delays, each clamped to 1..5000. Showing is not editing: nothing is
    // emitted, so merely looking at a step never writes into it.
    void setMultiActionDelays(int clickDelay, int stepDelay);
    int clickDelay() const;
    int stepDelay() const;

public slots:
    // Connected to both boxes; emits only for a change the user made through a box.
    void onDelaysChanged(int);

signals:
    void sigDelaysChanged(int delay1, int delay2);

private:
    KXSpinBox *clickDelaySpinBox = nullptr;
    KXSpinBox *stepDelaySpinBox = nullptr;
};
