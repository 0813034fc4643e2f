/*
 * Keeps the texts, the hidden values and the menu's actions as three parallel lists, so that one
 * index means the same entry in each; every method that adds or removes an entry must change all
 * three. Texts are stored as the owner gave them and pass through the optional entry form only on
 * their way to the button or the menu. A left press prepares the menu, the release opens it, and
 * showMenu() takes the choice, stores it and then emits the signal.
 */
#include "common/kxbaseselectbutton.h"

#include "common/uiprompts.h"
#include "common/selectbuttonlook.h"

#include <QAction>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>

KXBaseSelectButton::KXBaseSelectButton(QWidget *parent)
    : QPushButton(parent)
{
    m_mark = SelectButtonLook::selectionMark();
    m_menu = new QMenu(this);
    m_menu->setMinimumSize(160, height());
    m_menu->setStyleSheet(SelectButtonLook::menuStyle(true, true));
    setStyleSheet(SelectButtonLook::buttonStyle(true));
}

KXBaseSelectButton::~KXBaseSelectButton()
{
    m_menu->clear();
}

void KXBaseSelectButton::setItems(const QStringList &items, const QStringList &hiddenItems)
{
    QStringList texts = items;
    // Brings the hidden values to the length of the texts: surplus ones are cut and absent ones
    // become empty.
    QStringList hidden = hiddenItems.mid(0, texts.size());
    while (hidden.size() < texts.size())
        hidden << QString();
    for (int a = 0; a < texts.size(); ++a) {
        // Runs from the back so that a removal does not shift the entries still to be compared.
        // Texts A, B, A with hidden values 1, 2, 1 become A, B; with 1, 2, 3 all three stay.
        for (int b = texts.size() - 1; b > a; --b) {
            if (texts.at(b) == texts.at(a) && hidden.at(b) == hidden.at(a)) {
                texts.removeAt(b);
                hidden.removeAt(b);
            }
        }
    }
    m_items.clear();
    m_hiddenItems.clear();
    m_menu->clear();
    for (int i = 0; i < texts.size(); ++i)
        addItem(texts.at(i), hidden.at(i));
}

void KXBaseSelectButton::addItem(const QString &text, const QString &hiddenValue)
{
    m_items << text;
    m_hiddenItems << hiddenValue;
    m_menu->addAction(shownForm(text));
}

void KXBaseSelectButton::addSeparatorItem()
{
    // Empty placeholders take the separator's position, since the menu counts it among its
    // actions.
    m_items << QString();
    m_hiddenItems << QString();
    m_menu->addSeparator();
}

QString KXBaseSelectButton::getItem(int index) const
{
    return m_items.value(index);
}

QStringList KXBaseSelectButton::getItems() const
{
    return m_items;
}

QString KXBaseSelectButton::getHIddenItem(int index) const
{
    return m_hiddenItems.value(index);
}

QStringList KXBaseSelectButton::getHIddenItems() const
{
    return m_hiddenItems;
}

// Both the text and the hidden value must match, and the first match wins. Without one, index is
// left as the caller set it.
bool KXBaseSelectButton::existItem(const QString &text, int &index, const QString &hiddenValue) const
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i) == text && m_hiddenItems.at(i) == hiddenValue) {
            index = i;
            return true;
        }
    }
    return false;
}

void KXBaseSelectButton::setDefaultItem(const QString &text, const QString &hiddenValue)
{
    int index = -1;
    // An unknown pair changes neither the button nor the current index.
    if (!existItem(text, index, hiddenValue))
        return;
    showEntry(text);
    m_currentIndex = index;
}

void KXBaseSelectButton::setDefaultItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    showEntry(m_items.at(index));
    m_currentIndex = index;
}

QString KXBaseSelectButton::getDefaultItem() const
{
    // With a form the button's text may differ from the entry, so the stored text is answered.
    // Without one it is whatever the button shows.
    return m_form ? m_shownEntry : text();
}

int KXBaseSelectButton::getDefaultItemIndex() const
{
    return m_currentIndex;
}

void KXBaseSelectButton::insertItem(int index, const QString &text, const QString &hiddenValue)
{
    // An index at or past the end appends, and a negative one inserts at the front.
    if (index >= m_items.size()) {
        addItem(text, hiddenValue);
        return;
    }
    index = qMax(0, index);
    m_items.insert(index, text);
    m_hiddenItems.insert(index, hiddenValue);
    // The menu stays in the order of the lists: the signal's index is an action's position.
    auto *action = new QAction(shownForm(text), m_menu);
    m_menu->insertAction(m_menu->actions().value(index), action);
}

void KXBaseSelectButton::removeItem(const QString &text, const QString &hiddenValue)
{
    int index = -1;
    if (!existItem(text, index, hiddenValue))
        return;
    m_items.removeAt(index);
    m_hiddenItems.removeAt(index);
    // The entry's own action, so that the menu keeps matching the lists.
    if (QAction *action = m_menu->actions().value(index)) {
        m_menu->removeAction(action);
        // removeAction() only takes the action out of the menu; one that the menu owns would
        // otherwise live on until the menu goes.
        if (action->parent() == m_menu)
            delete action;
    }
}

bool KXBaseSelectButton::changeItem(const QString &oldText, const QString &oldHiddenValue, const QString &newText,
                                    const QString &newHiddenValue)
{
    int index = -1;
    if (m_items.isEmpty() || !existItem(oldText, index, oldHiddenValue))
        return false;
    m_items[index] = newText;
    m_hiddenItems[index] = newHiddenValue;
    if (QAction *action = m_menu->actions().value(index))
        action->setText(shownForm(newText));
    return true;
}

void KXBaseSelectButton::clearItems()
{
    m_menu->clear();
    m_items.clear();
    m_hiddenItems.clear();
    m_currentIndex = 0;
    showEntry(QString());
}

void KXBaseSelectButton::setEntryForm(std::function<QString(const QString &)> form)
{
    // Read before the form changes, because getDefaultItem() chooses its source by whether a form
    // is set.
    const QString current = getDefaultItem();
    m_form = std::move(form);
    const QList<QAction *> actions = m_menu->actions();
    for (int i = 0; i < actions.size() && i < m_items.size(); ++i) {
        if (!actions.at(i)->isSeparator())
            actions.at(i)->setText(shownForm(m_items.at(i)));
    }
    showEntry(current);
}

QString KXBaseSelectButton::shownForm(const QString &text) const
{
    return m_form ? m_form(text) : text;
}

void KXBaseSelectButton::showEntry(const QString &text)
{
    // The owner's text is kept beside the shown one, since a form need not be reversible.
    m_shownEntry = text;
    setText(shownForm(text));
}

void KXBaseSelectButton::setItemIndexUUID(const QHash<int, QString> &map)
{
    m_indexUuid = map;
}

QHash<int, QString> KXBaseSelectButton::getItemIndexUUID() const
{
    return m_indexUuid;
}

// Marks the current entry, sizes the menu, runs it below the button and takes over the choice. If
// nothing is chosen, the button and the index stay as they were.
void KXBaseSelectButton::showMenu()
{
    SelectButtonLook::markCurrent(m_menu, m_currentIndex, text(), m_mark);

    // As wide as the longest entry plus room for the mark, and never narrower than the button.
    QString longest;
    for (const QString &item : std::as_const(m_items)) {
        if (shownForm(item).size() > longest.size())
            longest = shownForm(item);
    }
    const int advance = QFontMetrics(m_menu->font()).horizontalAdvance(longest);
    m_menu->setMinimumWidth(qMax(advance + 64, width()));

    m_menu->adjustSize();
    QAction *chosen = UiPrompts::execMenu(m_menu, SelectButtonLook::belowLeft(this));
    if (!chosen)
        return;
    const int position = int(m_menu->actions().indexOf(chosen));
    const QString previous = getDefaultItem();
    // The action holds the formed text, so with a form the owner's text comes from the list by
    // position.
    const QString entry = m_form ? m_items.value(position) : chosen->text();
    showEntry(entry);
    // Both tests are needed: two entries may share a text at different positions, and after
    // setItems() the same position may hold another text. Choosing the current entry again emits
    // nothing.
    if (entry != previous || position != m_currentIndex) {
        // Set before the signal, so that a slot asking for the current index gets the new one.
        m_currentIndex = position;
        emit sigIndexChanged(position);
    }
}

void KXBaseSelectButton::mousePressEvent(QMouseEvent *event)
{
    // The base class is not called, here or on release, so a mouse click does not press the button
    // down or emit clicked(); it only serves the menu.
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_menu->actions().isEmpty() && m_menu->width() != width())
        m_menu->setMinimumWidth(width());
}

void KXBaseSelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!m_menu->actions().isEmpty())
        showMenu();
}
