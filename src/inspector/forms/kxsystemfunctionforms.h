#pragma once

#include "inspector/kxinspectorform.h"

class MultimediaActionSelectButton;
class QLabel;
class QPushButton;
class QWidget;

// The touch-bar system functions: for seven of them the keyboard shortcut of the function, with
// the note that the full set needs AppleScript and a button to the keyboard settings. Those are
// macOS facilities: on other systems the form shows nothing.
class KXTouchbarShortcutForm : public KXInspectorForm
{
    Q_OBJECT
public:
    explicit KXTouchbarShortcutForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    // The shortcut of a touch-bar action; empty for actions without one.
    static QString shortcutText(const QString &actionUUID);
    // Whether this system has the macOS facilities the form talks about.
    static bool systemHasShortcuts();
    bool hasContent() const { return !m_content->isHidden(); }
    QString shownShortcut() const;

private:
    QWidget *m_content = nullptr;
    QLabel *m_shortcut = nullptr;
    QPushButton *m_keyboardButton = nullptr;
};

// The multimedia action: which media operation the key runs (play or pause, next, previous,
// volume, ...), chosen from the multimedia chooser. Also takes the shortcut index of the vMix
// shortcut action, which no chooser offers yet.
class KXMultimediaForm : public KXInspectorForm
{
    Q_OBJECT
public:
    explicit KXMultimediaForm(QWidget *parent = nullptr);
    void fill(KXActionCanvasLabel *cell, int itemIndex) override;

    MultimediaActionSelectButton *operationSelect() const { return m_operation; }

public slots:
    void multimediaActionChanged(int index);
    void vMixShortcutChanged(int index);

private:
    MultimediaActionSelectButton *m_operation = nullptr;
    bool m_filling = false;
};
