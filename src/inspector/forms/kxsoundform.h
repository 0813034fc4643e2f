#pragma once

#include "inspector/kxinspectorform.h"

#include <QPointer>

class AudioOutputDeviceSelectButton;
class AudioPlayTypeSelectButton;
class KXDropTextEdit;
class QAudioDevice;
class QPushButton;
class QSlider;
class QTimer;

// The form of the play-sound action: the file, how a press plays it, its volume and the output.
// A change of file, play type or output stops the action's sound; the volume slider changes the
// playing sound at once.
class KXSoundForm : public KXInspectorForm
{
    Q_OBJECT

public:
    static constexpr int typingPauseMs = 600;

    explicit KXSoundForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;
    void release() override;

    KXDropTextEdit *fileEdit() const { return m_file; }
    QPushButton *selectButton() const { return m_select; }
    AudioPlayTypeSelectButton *playTypeButton() const { return m_playType; }
    QSlider *volumeSlider() const { return m_volume; }
    AudioOutputDeviceSelectButton *outputButton() const { return m_output; }

    void selectAudioFile();
    void audioPlayTypeChanged(int actionType);
    void volumeChanged(int value);
    void audioOutputDeviceChanged(const QAudioDevice &device);
    // Takes the file field's path now (a typed path otherwise waits for typing to pause).
    void takePath();

private:
    void stopSound();

    KXDropTextEdit *m_file = nullptr;
    QPushButton *m_select = nullptr;
    AudioPlayTypeSelectButton *m_playType = nullptr;
    QSlider *m_volume = nullptr;
    AudioOutputDeviceSelectButton *m_output = nullptr;
    QTimer *m_typingPause = nullptr;
    QPointer<KXActionCanvasLabel> m_typedFor;
    int m_typedItem = -1;
};
