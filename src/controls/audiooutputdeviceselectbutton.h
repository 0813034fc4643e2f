#pragma once

#include <QAudioDevice>
#include <QIcon>
#include <QPushButton>

class QMenu;

// The sound-board's output device: the system's default output first, then every other output,
// read from the system at each opening. A device is known by its description. A stored device
// that is not connected stays shown (marked as not connected) and is not replaced, so showing
// an action never rewrites its choice; with no output at all the chooser says so.
class AudioOutputDeviceSelectButton : public QPushButton
{
    Q_OBJECT

public:
    explicit AudioOutputDeviceSelectButton(QWidget *parent = nullptr);
    ~AudioOutputDeviceSelectButton() override;

    static QAudioDevice getDefaultAudioOutputDevice();
    // The default output when its description matches, else the first output with it; a null
    // device when none has it.
    static QAudioDevice findAudioOutputDeviceByName(const QString &description);
    static QString noDeviceText();
    static QString unavailableText(const QString &description);

    void setCurrentDevice(const QString &description);
    // The description of the device shown (the stored one while it is not connected).
    QString currentDevice() const { return m_device; }
    void updateMenu();
    void showMenu();

    QMenu *menu() const { return m_menu; }

signals:
    void audioOutputDeviceChanged(const QAudioDevice &device);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QMenu *m_menu = nullptr;
    QIcon m_mark;
    QString m_device;
};
