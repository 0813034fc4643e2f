/*
 * Builds a button whose menu offers the playback modes, and keeps the chosen mode as a position in
 * that menu. A left press sets the menu's minimum width, the release opens it below the button,
 * and a new choice updates text and position before audioPlayTypeChanged goes out.
 */
#include "controls/audioplaytypeselectbutton.h"

#include "common/languageutilities.h"
#include "common/uiprompts.h"
#include "common/selectbuttonlook.h"
#include "edition/kxedition.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

AudioPlayTypeSelectButton::AudioPlayTypeSelectButton(QWidget *parent)
    : QPushButton(parent)
{
    m_mark = SelectButtonLook::selectionMark();
    m_menu = new QMenu;
    LanguageUtilities *language = LanguageUtilities::instance();
    m_menu->addAction(language->getTranslation(QStringLiteral("PlayOrStop"), QStringLiteral("Play/Stop")));
    // That edition's player has no overlap mode.
    if (KXEdition::editionKey() != QLatin1String("taryor_Control_Deck"))
        m_menu->addAction(language->getTranslation(QStringLiteral("PlayOrOverlap"), QStringLiteral("Play/Overlap")));
    // Positions follow the entries added so far: Play/Replay is 2 with the overlap entry and 1
    // without it.
    m_menu->addAction(language->getTranslation(QStringLiteral("PlayOrReplay"), QStringLiteral("Play/Replay")));
    m_menu->addAction(language->getTranslation(QStringLiteral("LoopOrStop"), QStringLiteral("Loop/Stop")));
    m_menu->setStyleSheet(SelectButtonLook::menuStyle(false, false));
    setStyleSheet(SelectButtonLook::buttonStyle(false));
    setToolTip(language->getTranslation(QStringLiteral("SelectAudioPlaybackType"),
                                        QStringLiteral("Select Audio Playback Type")));
}

AudioPlayTypeSelectButton::~AudioPlayTypeSelectButton()
{
    m_menu->clear();
    // The menu was made without a parent, so no parent deletes it.
    delete m_menu;
}

// Sets text and position without a signal; a position outside the menu changes nothing.
void AudioPlayTypeSelectButton::setCurrentIndex(int position)
{
    const QList<QAction *> actions = m_menu->actions();
    if (position < 0 || position >= actions.size())
        return;
    m_position = position;
    setText(actions.at(position)->text());
}

// Changes the text only: m_position stays, so currentIndex() still gives the earlier position.
void AudioPlayTypeSelectButton::setCurrentText(const QString &text)
{
    setText(text);
}

void AudioPlayTypeSelectButton::showMenu()
{
    SelectButtonLook::markCurrent(m_menu, m_position, text(), m_mark);
    m_menu->adjustSize();
    QAction *chosen = UiPrompts::execMenu(m_menu, SelectButtonLook::belowLeft(this));
    // No action, or one whose text is already shown, keeps the position and emits nothing.
    if (!chosen || chosen->text() == text())
        return;
    setText(chosen->text());
    m_position = int(m_menu->actions().indexOf(chosen));
    emit audioPlayTypeChanged(m_position);
}

void AudioPlayTypeSelectButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_menu->width() != width())
        m_menu->setMinimumWidth(width());
}

void AudioPlayTypeSelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        showMenu();
}
