/*
 * Shows four tabs in a row and keeps which one is current. A click, whether by the user or from
 * setCurrentController(), runs the tab's slot, and each slot ends in choose(), which stores the
 * tab, restyles all four and emits sigControllerChanged. Outside this class controllers go by
 * fixed names, which tab() turns into buttons and getCurrentController() turns back; a new
 * controller needs its name in both, and in onclickController().
 */
#include "common/kxcontrollerselectioninterface.h"

#include "common/languageutilities.h"
#include "common/kxcontrollerbutton.h"

#include <QHBoxLayout>

KXControllerSelectionInterface::KXControllerSelectionInterface(QWidget *parent)
    : QWidget(parent)
{
    LanguageUtilities *language = LanguageUtilities::instance();
    m_keypad = new KXControllerButton(this);
    // The shown text is translated, while the names used by tab() and the signal are fixed, so the
    // language does not affect the choice.
    m_keypad->setDisplayText(language->getTranslation(QStringLiteral("Keypad"), QStringLiteral("Key")));
    m_information = new KXControllerButton(this);
    m_information->setDisplayText(language->getTranslation(QStringLiteral("InfoBoard"), QStringLiteral("Info board")));
    m_secondaryScreen = new KXControllerButton(this);
    m_secondaryScreen->setDisplayText(
        language->getTranslation(QStringLiteral("SecondaryScreen"), QStringLiteral("Secondary screen")));
    m_knob = new KXControllerButton(this);
    m_knob->setDisplayText(language->getTranslation(QStringLiteral("Knob"), QStringLiteral("Knob")));

    connect(m_keypad, &QPushButton::clicked, this, &KXControllerSelectionInterface::onClickKeypadController);
    connect(m_information, &QPushButton::clicked, this, &KXControllerSelectionInterface::onClickInformationController);
    connect(m_secondaryScreen, &QPushButton::clicked, this,
            &KXControllerSelectionInterface::onClickSecondaryScreenController);
    connect(m_knob, &QPushButton::clicked, this, &KXControllerSelectionInterface::onClickKnobController);

    auto *layout = new QHBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Equal expanding policies let the visible tabs share the width; the layout gives a hidden tab
    // no room.
    for (KXControllerButton *button : {m_keypad, m_information, m_secondaryScreen, m_knob}) {
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setFixedHeight(25);
        layout->addWidget(button);
    }
}

void KXControllerSelectionInterface::setKeypadControllerHidden(bool hidden)
{
    // Hiding touches only the button: a current tab that is hidden stays current, and no signal
    // follows.
    m_keypad->setHidden(hidden);
}
void KXControllerSelectionInterface::setInformationControllerHidden(bool hidden)
{
    m_information->setHidden(hidden);
}
void KXControllerSelectionInterface::setSecondaryScreenControllerHidden(bool hidden)
{
    m_secondaryScreen->setHidden(hidden);
}
void KXControllerSelectionInterface::setKnobControllerHidden(bool hidden)
{
    m_knob->setHidden(hidden);
}
bool KXControllerSelectionInterface::isKeypadControllerHidden() const
{
    // isHidden() tells whether the tab itself was hidden, so the answer holds even while the
    // window around it is not on screen.
    return m_keypad->isHidden();
}
bool KXControllerSelectionInterface::isInformationControllerHidden() const
{
    return m_information->isHidden();
}
bool KXControllerSelectionInterface::isSecondaryScreenControllerHidden() const
{
    return m_secondaryScreen->isHidden();
}
bool KXControllerSelectionInterface::isKnobControllerHidden() const
{
    return m_knob->isHidden();
}

KXControllerButton *KXControllerSelectionInterface::tab(const QString &controller) const
{
    if (controller == QLatin1String("Keypad"))
        return m_keypad;
    // This name differs from the translation key "InfoBoard" used for the same tab's text.
    if (controller == QLatin1String("Information"))
        return m_information;
    if (controller == QLatin1String("SecondaryScreen"))
        return m_secondaryScreen;
    if (controller == QLatin1String("Knob"))
        return m_knob;
    return nullptr;
}

void KXControllerSelectionInterface::setCurrentController(const QString &controller)
{
    KXControllerButton *button = tab(controller);
    if (!button)
        return;
    // choose() is silent for the tab that is already current, so the signal is sent from here: a
    // caller naming a known controller gets it even without a change.
    if (button == m_current) {
        emit sigControllerChanged(controller);
        return;
    }
    // Goes through clicked() and the tab's slot to choose(), as a user's click does. A disabled
    // button ignores click().
    button->click();
}

QString KXControllerSelectionInterface::getCurrentController() const
{
    if (m_current == m_information)
        return QStringLiteral("Information");
    if (m_current == m_secondaryScreen)
        return QStringLiteral("SecondaryScreen");
    if (m_current == m_knob)
        return QStringLiteral("Knob");
    // Also the answer when no tab is current.
    return QStringLiteral("Keypad");
}

void KXControllerSelectionInterface::choose(KXControllerButton *button, const QString &controller)
{
    // Clicking the current tab again neither restyles nor emits.
    if (button == m_current)
        return;
    // Stored before the signal, so that a slot calling getCurrentController() gets the new name.
    m_current = button;
    for (KXControllerButton *other : {m_keypad, m_information, m_secondaryScreen, m_knob})
        other->changeStyles(other == button);
    emit sigControllerChanged(controller);
}

void KXControllerSelectionInterface::onClickKeypadController()
{
    choose(m_keypad, QStringLiteral("Keypad"));
}
void KXControllerSelectionInterface::onClickInformationController()
{
    choose(m_information, QStringLiteral("Information"));
}
void KXControllerSelectionInterface::onClickSecondaryScreenController()
{
    choose(m_secondaryScreen, QStringLiteral("SecondaryScreen"));
}
void KXControllerSelectionInterface::onClickKnobController()
{
    choose(m_knob, QStringLiteral("Knob"));
}

// Calls the slots directly rather than clicking the button. Unlike setCurrentController(), it
// emits nothing when the named tab is already current; an unknown name is ignored in both.
void KXControllerSelectionInterface::onclickController(const QString &controller)
{
    if (controller == QLatin1String("Keypad"))
        onClickKeypadController();
    else if (controller == QLatin1String("Information"))
        onClickInformationController();
    else if (controller == QLatin1String("Knob"))
        onClickKnobController();
    else if (controller == QLatin1String("SecondaryScreen"))
        onClickSecondaryScreenController();
}
