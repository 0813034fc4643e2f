/*
 * A button that shows the chosen sound output and opens a menu to change it. Devices are told
 * apart by their description alone: it is what is remembered, shown, listed and looked up again
 * when a QAudioDevice is needed. A stored choice comes in through setCurrentDevice; the user's
 * choice comes through the mouse handlers, where the press sets the menu's width and the release
 * opens it. Listeners learn of a new device through audioOutputDeviceChanged.
 */
#include "controls/audiooutputdeviceselectbutton.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/selectbuttonlook.h"

#include <QAction>
#include <QMediaDevices>
#include <QMenu>
#include <QMouseEvent>

AudioOutputDeviceSelectButton::AudioOutputDeviceSelectButton(QWidget *parent)
    : QPushButton(parent)
{
    m_mark = SelectButtonLook::selectionMark();
    // Made without a parent, so Qt does not delete it with the button; the destructor has to.
    m_menu = new QMenu;
    m_menu->setStyleSheet(SelectButtonLook::menuStyle(false, false));
    setStyleSheet(SelectButtonLook::buttonStyle(false));
    setToolTip(LanguageUtilities::instance()->getTranslation(QStringLiteral("SelectAudioOutputDevice"),
                                                             QStringLiteral("Select Audio Output Device")));
}

AudioOutputDeviceSelectButton::~AudioOutputDeviceSelectButton()
{
    m_menu->clear();
    delete m_menu;
}

QAudioDevice AudioOutputDeviceSelectButton::getDefaultAudioOutputDevice()
{
    return QMediaDevices::defaultAudioOutput();
}

QAudioDevice AudioOutputDeviceSelectButton::findAudioOutputDeviceByName(const QString &description)
{
    // The default output is tried first, so it wins when several outputs share a description;
    // otherwise the first one listed does. No match gives a null device.
    const QAudioDevice preferred = getDefaultAudioOutputDevice();
    if (!preferred.isNull() && preferred.description() == description)
        return preferred;
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    for (const QAudioDevice &device : outputs) {
        if (device.description() == description)
            return device;
    }
    return QAudioDevice();
}

QString AudioOutputDeviceSelectButton::noDeviceText()
{
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("NoAudioOutputDevice"),
                                                         QStringLiteral("没有音频输出设备"));
}

// A translation must keep the %1, or the device's name is lost from the label.
QString AudioOutputDeviceSelectButton::unavailableText(const QString &description)
{
    return LanguageUtilities::instance()
        ->getTranslation(QStringLiteral("AudioOutputDeviceNotConnected"), QStringLiteral("%1（未连接）"))
        .arg(description);
}

void AudioOutputDeviceSelectButton::setCurrentDevice(const QString &description)
{
    QAudioDevice device = findAudioOutputDeviceByName(description);
    // No signal goes out here, nor for a device that is found; only an empty description, which
    // asks for the default, emits one.
    if (device.isNull() && !description.isEmpty()) {
        // Kept: the device may come back, and its player falls back to the default meanwhile.
        m_device = description;
        setText(unavailableText(description));
        return;
    }
    if (device.isNull()) {
        device = getDefaultAudioOutputDevice();
        // Sent before m_device and the label change, so a slot that reads the button still finds
        // the old choice. The device is null when the system has no default output.
        emit audioOutputDeviceChanged(device);
    }
    m_device = device.description();
    setText(device.isNull() ? noDeviceText() : m_device);
}

void AudioOutputDeviceSelectButton::updateMenu()
{
    m_menu->clear();
    const QAudioDevice preferred = getDefaultAudioOutputDevice();
    const QList<QAudioDevice> outputs = QMediaDevices::audioOutputs();
    if (preferred.isNull() && outputs.isEmpty()) {
        // Disabled, so this notice cannot be picked as if it were a device.
        m_menu->addAction(noDeviceText())->setEnabled(false);
        return;
    }
    // Keeps a description from appearing twice. With B as default and outputs A, B, A the menu
    // reads B, separator, A.
    QStringList listed;
    if (!preferred.isNull()) {
        m_menu->addAction(preferred.description());
        m_menu->addSeparator();
        listed << preferred.description();
    }
    for (const QAudioDevice &device : outputs) {
        if (listed.contains(device.description()))
            continue;
        m_menu->addAction(device.description());
        listed << device.description();
    }
    for (QAction *action : m_menu->actions()) {
        // The mark follows the label, so a device shown as not connected has no marked entry.
        if (!action->isSeparator() && action->text() == text()) {
            action->setIcon(m_mark);
            m_menu->setDefaultAction(action);
            break;
        }
    }
}

void AudioOutputDeviceSelectButton::showMenu()
{
    // Rebuilt at each opening, so that devices plugged in or removed since then are reflected; the
    // size is adjusted after that, to fit the new entries.
    updateMenu();
    m_menu->adjustSize();
    QAction *chosen = UiPrompts::execMenu(m_menu, SelectButtonLook::belowLeft(this));
    // Null means the menu was dismissed. Picking the entry already shown changes nothing and emits
    // nothing.
    if (!chosen || chosen->text() == text())
        return;
    m_device = chosen->text();
    setText(m_device);
    // Looked up anew by name, so a device removed while the menu was open is sent as a null
    // device.
    emit audioOutputDeviceChanged(findAudioOutputDeviceByName(m_device));
}

void AudioOutputDeviceSelectButton::mousePressEvent(QMouseEvent *event)
{
    // Makes the menu at least 64 pixels wider than the button: 264 for a button of 200.
    if (event->button() == Qt::LeftButton && m_menu->width() != width())
        m_menu->setMinimumWidth(width() + 64);
}

// Neither mouse handler calls the base class, so a mouse click emits no clicked(); the menu opens
// from here instead.
void AudioOutputDeviceSelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        showMenu();
}
