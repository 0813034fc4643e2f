/*
 * Offers the operations of a multimedia or volume action in a drop-down menu and reports the
 * chosen one by number. setController comes first: it stores the controller, model and action, and
 * builds the menu that the other methods read. After that a number can travel either way:
 * setCurrentIndex turns an operation into a menu position and shows its text, while showMenu turns
 * a newly picked position back into an operation. Both announce the result through
 * multimediaActionChanged.
 */
#include "controls/multimediaactionselectbutton.h"

#include "common/actionkindnames.h"
#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/selectbuttonlook.h"
#include "devicemodel/modelgroups.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

namespace {

const QString multimediaAction = ActionKinds::kMultimedia;
const QString volumeAction = ActionKinds::kVolume;

// Operation number of each keypad menu position; separators stand for 0.
const int keypadOperations[] = {0, 1, 2, 3, 4, 5, 0, 6, 7, 8, 0, 9};
// The inverse of keypadOperations for the real entries: operation 6 is at position 7, because the
// separator at 6 takes a place, and keypadOperations[7] is 6 again. Both tables must change
// together with the menu built in setController.
const int keypadPositions[] = {0, 1, 2, 3, 4, 5, 7, 8, 9, 11};

constexpr int knobVolume = 18;
constexpr int knobPlayPause = 22;

bool isKeypadLike(const QString &controller)
{
    return controller == QLatin1String("Keypad") || controller == QLatin1String("TouchbarItem");
}

} // namespace

MultimediaActionSelectButton::MultimediaActionSelectButton(QWidget *parent)
    : QPushButton(parent)
{
    m_mark = SelectButtonLook::selectionMark();
    // Made without a parent, so the destructor has to delete it.
    m_menu = new QMenu;
    m_menu->setStyleSheet(SelectButtonLook::menuStyle(false, false));
    setStyleSheet(SelectButtonLook::buttonStyle(false));
    setToolTip(LanguageUtilities::instance()->getTranslation(QStringLiteral("MultimediaOperation"),
                                                             QStringLiteral("Multimedia Operations")));
}

MultimediaActionSelectButton::~MultimediaActionSelectButton()
{
    m_menu->clear();
    delete m_menu;
}

void MultimediaActionSelectButton::setController(const QString &controller, const QString &modelKey,
                                                 const QString &actionUuid)
{
    // Stored before any menu is built, since setCurrentIndex below already reads m_controller.
    m_controller = controller;
    m_modelKey = modelKey;
    m_actionUuid = actionUuid;
    LanguageUtilities *language = LanguageUtilities::instance();
    if (isKeypadLike(controller)) {
        // The order of these entries fixes the positions in both tables: Mute is 7 and Popup 11,
        // with the separators at 6 and 10 counted. Text and position stay as they are until
        // setCurrentIndex is called.
        m_menu->clear();
        m_menu->addAction(language->getTranslation(QStringLiteral("Previous"), QStringLiteral("Previous")));
        m_menu->addAction(language->getTranslation(QStringLiteral("PlayOrPause"), QStringLiteral("Play/Pause")));
        m_menu->addAction(language->getTranslation(QStringLiteral("Next"), QStringLiteral("Next")));
        m_menu->addAction(language->getTranslation(QStringLiteral("Stop"), QStringLiteral("Stop")));
        m_menu->addAction(language->getTranslation(QStringLiteral("FastForward"), QStringLiteral("Fast Forward")));
        m_menu->addAction(language->getTranslation(QStringLiteral("FastBackward"), QStringLiteral("Fast Backward")));
        m_menu->addSeparator();
        m_menu->addAction(language->getTranslation(QStringLiteral("Mute"), QStringLiteral("Mute")));
        m_menu->addAction(
            language->getTranslation(QStringLiteral("IncreaseVolume"), QStringLiteral("Increase Volume")));
        m_menu->addAction(language->getTranslation(QStringLiteral("LowerVolume"), QStringLiteral("Lower Volume")));
        m_menu->addSeparator();
        m_menu->addAction(language->getTranslation(QStringLiteral("Popup"), QStringLiteral("Popup")));
        return;
    }
    if (controller != QLatin1String("Knob"))
        return;
    m_menu->clear();
    if (actionUuid == multimediaAction) {
        m_menu->addAction(
            language->getTranslation(QStringLiteral("PlayOrPause"), QStringLiteral("Play/Pause")) + QLatin1Char('/')
            + language->getTranslation(QStringLiteral("Previous"), QStringLiteral("Previous")) + QLatin1Char('/')
            + language->getTranslation(QStringLiteral("Next"), QStringLiteral("Next")));
        // setCurrentIndex announces the 0 it is given, so listeners receive 0 and then 22; the
        // last signal carries the knob's operation.
        setCurrentIndex(0);
        emit multimediaActionChanged(knobPlayPause);
        return;
    }
    m_menu->addAction(language->getTranslation(QStringLiteral("Volume"), QStringLiteral("Volume")));
    // A volume action gets Volume alone; other actions that reach this line also get Play, at
    // position 1, which maps to 22.
    if (actionUuid != volumeAction)
        m_menu->addAction(language->getTranslation(QStringLiteral("Play"), QStringLiteral("Play")));
}

int MultimediaActionSelectButton::getPracticalMultimediaActionIndex(int position) const
{
    if (m_controller == QLatin1String("Knob")) {
        const bool grouped = ModelGroups::isZatrek77Family(m_modelKey);
        // Here and in the next case the action alone decides and position is ignored.
        if (m_actionUuid == volumeAction)
            return knobVolume;
        if (grouped && m_actionUuid == multimediaAction)
            return knobPlayPause;
        if (position == 0)
            return knobVolume;
        return position == 1 ? knobPlayPause : 0;
    }
    // Keeps a position such as -1 or 12 from reading outside the table.
    if (position < 0 || position >= int(std::size(keypadOperations)))
        return 0;
    return keypadOperations[position];
}

int MultimediaActionSelectButton::getMultimediaMenuActionIndex(int operation) const
{
    if (m_controller == QLatin1String("Knob"))
        return operation == knobPlayPause ? 1 : 0;
    if (operation < 0 || operation >= int(std::size(keypadPositions)))
        return 0;
    return keypadPositions[operation];
}

void MultimediaActionSelectButton::setCurrentIndex(int operation)
{
    m_position = getMultimediaMenuActionIndex(operation);
    const QList<QAction *> actions = m_menu->actions();
    // With an empty menu even position 0 fails this test, so nothing is shown or announced before
    // setController has built one.
    if (m_position >= actions.size())
        return;
    setText(actions.at(m_position)->text());
    emit multimediaActionChanged(operation);
}

void MultimediaActionSelectButton::setCurrentText(const QString &text)
{
    setText(text);
}

void MultimediaActionSelectButton::showMenu()
{
    SelectButtonLook::markCurrent(m_menu, m_position, text(), m_mark);
    m_menu->adjustSize();
    QAction *chosen = UiPrompts::execMenu(m_menu, SelectButtonLook::belowLeft(this));
    if (!chosen || chosen->text() == text())
        return;
    setText(chosen->text());
    // Separators count in actions(), so Mute gives 7, which the table turns into operation 6.
    m_position = int(m_menu->actions().indexOf(chosen));
    emit multimediaActionChanged(getPracticalMultimediaActionIndex(m_position));
}

// Neither mouse handler calls QPushButton's own, so a mouse click does not emit clicked(); the
// press only prepares the menu width and the release opens the menu.
void MultimediaActionSelectButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_menu->width() != width())
        m_menu->setMinimumWidth(width());
}

void MultimediaActionSelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        showMenu();
}
