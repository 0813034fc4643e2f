#pragma once

#include "inspector/kxinspectorform.h"

class KXBaseSelectButton;
class QWidget;

// The device brightness action: whether a key press brightens or darkens the keypad's screen.
// A knob gives the direction by its turn, so it has nothing to choose.
class KXDeviceBrightnessForm : public KXInspectorForm
{
    Q_OBJECT
public:
    explicit KXDeviceBrightnessForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    KXBaseSelectButton *operationSelect() const { return m_operation; }
    // False on a knob: the form has nothing to show.
    bool hasContent() const { return m_row && !m_row->isHidden(); }

private:
    void onDeviceBrightnessActionChanged(int index);

    QWidget *m_row = nullptr;
    KXBaseSelectButton *m_operation = nullptr;
};

// The microphone action: what pressing (and, on a knob, turning) does. Nothing to set.
class KXMicrophoneForm : public KXInspectorForm
{
    Q_OBJECT
public:
    explicit KXMicrophoneForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    bool showsRotation() const;

private:
    QWidget *m_rotateCaption = nullptr;
    QWidget *m_rotateText = nullptr;
};
