#pragma once

#include <QIcon>
#include <QPushButton>

class QMenu;

// How a sound-board key plays its sound: play or stop, play over, replay, loop or stop. The
// signal carries the menu position; the edition without the overlap entry stores positions too,
// and its player shifts them (see SoundboardRules).
class AudioPlayTypeSelectButton : public QPushButton
{
    Q_OBJECT

public:
    explicit AudioPlayTypeSelectButton(QWidget *parent = nullptr);
    ~AudioPlayTypeSelectButton() override;

    void setCurrentIndex(int position);
    int currentIndex() const { return m_position; }
    void setCurrentText(const QString &text);
    void showMenu();

    QMenu *menu() const { return m_menu; }

signals:
    void audioPlayTypeChanged(int actionType);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QMenu *m_menu = nullptr;
    QIcon m_mark;
    int m_position = 0;
};
