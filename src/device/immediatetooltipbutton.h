#pragma once

#include <QPushButton>

class QLabel;

// One of the two side arrows of a replica whose device has a page button and a scene button.
// As soon as the mouse enters it, a tip beside it tells what the arrow does; the tip goes when
// the mouse leaves. The tip belongs to the button's window, so it can stand outside the button.
class ImmediateToolTipButton : public QPushButton
{
    Q_OBJECT
public:
    ImmediateToolTipButton(bool leftSide, QWidget *parent = nullptr);

    bool isLeftSide() const { return m_leftSide; }
    QLabel *tipLabel() const { return m_tip; }
    // What the arrow does under the stored toggle switch: "TogglePage" or "ToggleScene".
    static QString tipKey(bool leftSide, bool toggleSwitchOn);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void updateTipText();

    bool m_leftSide = false;
    QLabel *m_tip = nullptr;
};
