#pragma once

#include <QIcon>
#include <QPushButton>

class QMenu;

// The chooser of a multimedia or volume action's operation. Its menu depends on the cell's
// controller ("Keypad", "TouchbarItem" or "Knob") and the action; the signal carries operation
// numbers, which differ from menu positions (separators count as positions). Unlike the other
// choosers it also announces what setCurrentIndex shows, and a knob's multimedia operation when
// setController builds that menu.
class MultimediaActionSelectButton : public QPushButton
{
    Q_OBJECT

public:
    explicit MultimediaActionSelectButton(QWidget *parent = nullptr);
    ~MultimediaActionSelectButton() override;

    void setController(const QString &controller, const QString &modelKey, const QString &actionUuid);
    // Shows the entry of an operation number and announces the number.
    void setCurrentIndex(int operation);
    int getPracticalMultimediaActionIndex(int position) const;
    int getMultimediaMenuActionIndex(int operation) const;
    void setCurrentText(const QString &text);
    void showMenu();

    int currentPosition() const { return m_position; }
    QMenu *menu() const { return m_menu; }

signals:
    void multimediaActionChanged(int actionIndex);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QMenu *m_menu = nullptr;
    QIcon m_mark;
    int m_position = 0;
    QString m_controller;
    QString m_modelKey;
    QString m_actionUuid;
};
