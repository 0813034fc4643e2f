/*
 * Implements the picture buttons through one shared path: setPicture() loads and scales an image,
 * and paintEvent() draws it. Enter and leave events ask the virtual enterPicture() and
 * leavePicture() for a resource and hand any non-empty answer to setPicture(). Plain buttons
 * answer with two stored paths, while some state buttons work out the answer from being enabled,
 * recording or locked. The remaining constructors differ in size and pictures.
 */
#include "background/capturebuttons.h"

#include "background/kxriqualcaptool.h"

#include <QPainter>

// The size has to be fixed before the picture is set, since setPicture() scales to the current
// size().
CaptureImageButton::CaptureImageButton(QSize size, const QString &idle, QWidget *parent)
    : QPushButton(parent)
{
    setFixedSize(size);
    setPicture(idle);
}

CaptureImageButton::CaptureImageButton(QSize size, const QString &idle, const QString &hover, QWidget *parent)
    : CaptureImageButton(size, idle, parent)
{
    // The idle picture doubles as the leave picture, so a plain button returns to its starting
    // look.
    setHoverPictures(hover, idle);
}

void CaptureImageButton::setPicture(const QString &resource)
{
    m_path = resource;
    // Scaled once here and not at each paint. The aspect ratio is ignored, so a picture of other
    // proportions is stretched to fill the button.
    m_image = QImage(resource).scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    update();
}

// QPushButton's own painting is not called, so a text, icon, frame or focus mark set on the button
// does not show.
void CaptureImageButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), m_image);
}

void CaptureImageButton::enterEvent(QEnterEvent *event)
{
    // Asked at the moment of entering, so an override can answer by the current state; an empty
    // answer keeps the picture that is showing.
    if (!enterPicture().isEmpty())
        setPicture(enterPicture());
    QPushButton::enterEvent(event);
}

void CaptureImageButton::leaveEvent(QEvent *event)
{
    if (!leavePicture().isEmpty())
        setPicture(leavePicture());
    QPushButton::leaveEvent(event);
}

// Sets no hover pictures, so hovering changes nothing unless a subclass overrides enterPicture()
// and leavePicture().
CaptureStateButton::CaptureStateButton(QSize size, const QString &idle, const QString &enabledPicture,
                                       const QString &disabledPicture, QWidget *parent)
    : CaptureImageButton(size, idle, parent)
    , m_enabled(enabledPicture)
    , m_disabled(disabledPicture)
{
}

void CaptureStateButton::setButtonEnabled(bool enabled)
{
    setEnabled(enabled);
    // Replaces whatever is showing, a hover picture included; that one comes back only with the
    // next enter event.
    setPicture(enabled ? m_enabled : m_disabled);
}

RecordButton::RecordButton(QWidget *parent)
    : CaptureStateButton(QSize(33, 33), QStringLiteral(":/images/record_None.png"),
                         QStringLiteral(":/images/record_None.png"), QStringLiteral(":/images/record_Click.png"),
                         parent)
{
}

FinishButton::FinishButton(QWidget *parent)
    : CaptureStateButton(QSize(33, 33), QStringLiteral(":/images/Finish_None.png"),
                         QStringLiteral(":/images/Finish_Open.png"), QStringLiteral(":/images/Finish_None.png"), parent)
{
}

// Hovering a disabled button answers with the same picture that setButtonEnabled(false) sets, so
// its look does not change.
QString FinishButton::enterPicture() const
{
    return isEnabled() ? QStringLiteral(":/images/Finish_Enter.png") : QStringLiteral(":/images/Finish_None.png");
}

QString FinishButton::leavePicture() const
{
    return isEnabled() ? QStringLiteral(":/images/Finish_Open.png") : QStringLiteral(":/images/Finish_None.png");
}

ReSetButton::ReSetButton(QWidget *parent)
    : CaptureImageButton(QSize(25, 25), QStringLiteral(":/images/reset_None.png"),
                         QStringLiteral(":/images/reset_Enter.png"), parent)
{
}

autoSizeButton::autoSizeButton(QWidget *parent)
    : CaptureImageButton(QSize(12, 12), QStringLiteral(":/images/AutoSize_None.png"),
                         QStringLiteral(":/images/AutoSize_Lock.png"), parent)
{
}

CloseButton::CloseButton(QWidget *parent)
    : CaptureImageButton(QSize(33, 33), QStringLiteral(":/images/Close_None.png"),
                         QStringLiteral(":/images/Close_Enter.png"), parent)
{
}

RecordButton_Xostol::RecordButton_Xostol(QWidget *parent)
    : CaptureStateButton(QSize(24, 24), QStringLiteral(":/images/XostolRecoved1.png"),
                         QStringLiteral(":/images/XostolRecoved1.png"), QStringLiteral(":/images/record_Click.png"),
                         parent)
{
}

// Disabled stands for recording here: setButtonEnabled(false) sets the flag, and the hover methods
// then leave the disabled picture alone.
void RecordButton_Xostol::setButtonEnabled(bool enabled)
{
    recording = !enabled;
    CaptureStateButton::setButtonEnabled(enabled);
}

// Empty while recording, so moving the pointer across the button cannot replace the picture that
// shows the recording.
QString RecordButton_Xostol::enterPicture() const
{
    return recording ? QString() : QStringLiteral(":/images/XostolRecoved2.png");
}

QString RecordButton_Xostol::leavePicture() const
{
    return recording ? QString() : QStringLiteral(":/images/XostolRecoved1.png");
}

FinishButton_Xostol::FinishButton_Xostol(QWidget *parent)
    : CaptureStateButton(QSize(25, 25), QStringLiteral(":/images/XostolSave1.png"),
                         QStringLiteral(":/images/XostolSave2.png"), QStringLiteral(":/images/XostolSave1.png"), parent)
{
}

ReSetButton_Xostol::ReSetButton_Xostol(QWidget *parent)
    : CaptureImageButton(QSize(13, 13), QStringLiteral(":/images/XostolReset1.png"),
                         QStringLiteral(":/images/XostolReset2.png"), parent)
{
}

// The base class is built before m_tool, so the first picture is chosen from the parameter. A null
// tool counts as unlocked.
autoSizeButton_Xostol::autoSizeButton_Xostol(kxriqualCapTool *tool, QWidget *parent)
    : CaptureImageButton(QSize(4, 6),
                         tool && tool->sizeLock ? QStringLiteral(":/images/XostolLock2.png")
                                                : QStringLiteral(":/images/XostolLock1.png"),
                         parent)
    , m_tool(tool)
{
}

// Changes the picture only. The hover methods go by the tool's sizeLock, so code that switches
// sizeLock has to call this as well to keep the two in step.
void autoSizeButton_Xostol::setLocked(bool locked)
{
    setPicture(locked ? QStringLiteral(":/images/XostolLock2.png") : QStringLiteral(":/images/XostolLock1.png"));
}

// Unlocked, hovering previews the locked picture; locked, the empty answer keeps it in place. Once
// the tool is gone, the button behaves as unlocked.
QString autoSizeButton_Xostol::enterPicture() const
{
    return m_tool && m_tool->sizeLock ? QString() : QStringLiteral(":/images/XostolLock2.png");
}

QString autoSizeButton_Xostol::leavePicture() const
{
    return m_tool && m_tool->sizeLock ? QString() : QStringLiteral(":/images/XostolLock1.png");
}

CloseButton_Xostol::CloseButton_Xostol(QWidget *parent)
    : CaptureImageButton(QSize(24, 24), QStringLiteral(":/images/XostolDel1.png"),
                         QStringLiteral(":/images/XostolDel2.png"), parent)
{
}

screenshot_RecordButton::screenshot_RecordButton(QWidget *parent)
    : CaptureImageButton(QSize(33, 33), QStringLiteral(":/images/Finish_Open.png"),
                         QStringLiteral(":/images/Finish_Enter.png"), parent)
{
}

// Same size and pictures as CloseButton, but a type of its own.
screenshot_CloseButton::screenshot_CloseButton(QWidget *parent)
    : CaptureImageButton(QSize(33, 33), QStringLiteral(":/images/Close_None.png"),
                         QStringLiteral(":/images/Close_Enter.png"), parent)
{
}
