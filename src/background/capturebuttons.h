/*
 * Declares the toolbar buttons in layers: a base that paints one picture and swaps it on hover, a
 * state button that adds an enabled and a disabled picture, and small concrete types that supply
 * sizes and resources. A subclass changes its hover behaviour either by storing two paths or by
 * overriding the two picture getters, which the base calls on each enter and leave. None of them
 * handles clicks itself; those come through QPushButton.
 */
#pragma once

#include <QImage>
#include <QPointer>
#include <QPushButton>
#include <QString>

// A forward declaration is enough for the pointer kept here; the implementation includes the full
// class to read sizeLock.
class kxriqualCapTool;

// An image button of the capture toolbars: it paints only its picture, scaled to its size, and
// may change the picture on hover.
class CaptureImageButton : public QPushButton
{
    Q_OBJECT
public:
    CaptureImageButton(QSize size, const QString &idle, QWidget *parent);
    // Shows the hover picture while the pointer is over it and the idle one again after.
    CaptureImageButton(QSize size, const QString &idle, const QString &hover, QWidget *parent);

    void setPicture(const QString &resource);
    // The resource shown now, which during a hover is the hover picture.
    QString picturePath() const { return m_path; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // The hover pictures in the current state (empty: no change).
    virtual QString enterPicture() const { return m_enter; }
    virtual QString leavePicture() const { return m_leave; }
    // Stores the paths without touching the current picture; they take effect at the next enter or
    // leave.
    void setHoverPictures(const QString &enter, const QString &leave)
    {
        m_enter = enter;
        m_leave = leave;
    }

private:
    // Already scaled to the size the button had when the picture was set, so a later change of
    // size needs another setPicture().
    QImage m_image;
    QString m_path;
    QString m_enter;
    QString m_leave;
};

// A button with an enabled and a disabled picture.
class CaptureStateButton : public CaptureImageButton
{
    Q_OBJECT
public:
    CaptureStateButton(QSize size, const QString &idle, const QString &enabledPicture, const QString &disabledPicture,
                       QWidget *parent);
    // Not virtual: a subclass that declares its own version is reached only through its own type.
    // Use this rather than setEnabled(), which leaves the picture as it was.
    void setButtonEnabled(bool enabled);

private:
    QString m_enabled;
    QString m_disabled;
};

class RecordButton : public CaptureStateButton
{
    Q_OBJECT
public:
    explicit RecordButton(QWidget *parent = nullptr);
};

class FinishButton : public CaptureStateButton
{
    Q_OBJECT
public:
    explicit FinishButton(QWidget *parent = nullptr);

protected:
    QString enterPicture() const override;
    QString leavePicture() const override;
};

class ReSetButton : public CaptureImageButton
{
    Q_OBJECT
public:
    explicit ReSetButton(QWidget *parent = nullptr);
};

// Keeps no lock state, so it returns to the unlocked-looking idle picture whenever the pointer
// leaves.
class autoSizeButton : public CaptureImageButton
{
    Q_OBJECT
public:
    explicit autoSizeButton(QWidget *parent = nullptr);
};

class CloseButton : public CaptureImageButton
{
    Q_OBJECT
public:
    explicit CloseButton(QWidget *parent = nullptr);
};

class RecordButton_Xostol : public CaptureStateButton
{
    Q_OBJECT
public:
    explicit RecordButton_Xostol(QWidget *parent = nullptr);
    // Hides the base version in order to record the state first; call it on this type, as a call
    // through CaptureStateButton would leave the flag unchanged.
    void setButtonEnabled(bool enabled);
    bool isRecording() const { return recording; }

protected:
    QString enterPicture() const override;
    QString leavePicture() const override;

private:
    // Opposite of the last value given to setButtonEnabled(); false until the first call.
    bool recording = false;
};

class FinishButton_Xostol : public CaptureStateButton
{
    Q_OBJECT
public:
    explicit FinishButton_Xostol(QWidget *parent = nullptr);
};

class ReSetButton_Xostol : public CaptureImageButton
{
    Q_OBJECT
public:
    explicit ReSetButton_Xostol(QWidget *parent = nullptr);
};

class autoSizeButton_Xostol : public CaptureImageButton
{
    Q_OBJECT
public:
    autoSizeButton_Xostol(kxriqualCapTool *tool, QWidget *parent = nullptr);
    void setLocked(bool locked);

protected:
    QString enterPicture() const override;
    QString leavePicture() const override;

private:
    // Not owned. QPointer turns null when the tool is destroyed, which the hover methods check
    // before reading sizeLock.
    QPointer<kxriqualCapTool> m_tool;
};

class CloseButton_Xostol : public CaptureImageButton
{
    Q_OBJECT
public:
    explicit CloseButton_Xostol(QWidget *parent = nullptr);
};

class screenshot_RecordButton : public CaptureImageButton
{
    Q_OBJECT
public:
    explicit screenshot_RecordButton(QWidget *parent = nullptr);
};

class screenshot_CloseButton : public CaptureImageButton
{
    Q_OBJECT
public:
    explicit screenshot_CloseButton(QWidget *parent = nullptr);
};
