#pragma once

#include <QWidget>

class KXControllerButton;

// The four tabs above the action catalogue that choose the controller kind it lists: "Keypad",
// "Information", "SecondaryScreen" and "Knob". Choosing another tab announces its name;
// setCurrentController always announces, a click on the current tab never does.
class KXControllerSelectionInterface : public QWidget
{
    Q_OBJECT

public:
    explicit KXControllerSelectionInterface(QWidget *parent = nullptr);

    void setKeypadControllerHidden(bool hidden);
    void setInformationControllerHidden(bool hidden);
    void setSecondaryScreenControllerHidden(bool hidden);
    void setKnobControllerHidden(bool hidden);
    bool isKeypadControllerHidden() const;
    bool isInformationControllerHidden() const;
    bool isSecondaryScreenControllerHidden() const;
    bool isKnobControllerHidden() const;

    void setCurrentController(const QString &controller);
    QString getCurrentController() const;

    KXControllerButton *tab(const QString &controller) const;

signals:
    void sigControllerChanged(const QString &controller);

public slots:
    void onClickKeypadController();
    void onClickInformationController();
    void onClickSecondaryScreenController();
    void onClickKnobController();
    void onclickController(const QString &controller);

private:
    void choose(KXControllerButton *tab, const QString &controller);

    KXControllerButton *m_keypad = nullptr;
    KXControllerButton *m_information = nullptr;
    KXControllerButton *m_secondaryScreen = nullptr;
    KXControllerButton *m_knob = nullptr;
    KXControllerButton *m_current = nullptr;
};
