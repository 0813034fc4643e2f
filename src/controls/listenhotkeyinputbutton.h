#pragma once

#include <QPushButton>

// The capture button of the hotkey forms: shows what was captured, cut with an ellipsis to its
// width (the whole text in the tool tip), swallows every key so that space or Return never click
// it, and reports each loss of the keyboard focus.
class ListenHotKeyInputButton : public QPushButton
{
    Q_OBJECT

public:
    explicit ListenHotKeyInputButton(QWidget *parent = nullptr);

    void setDisplayText(const QString &text);

signals:
    void listenHotKeyFocusOut();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};
