#include "controls/hotkeyselectbutton.h"

#include "common/languageutilities.h"
#include "common/selectbuttonlook.h"
#include "common/uiprompts.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace {

const char *const modifierNames[] = {"L-Command", "L-Shift", "L-Control", "L-Option",
                                     "R-Command", "R-Shift", "R-Control", "R-Option"};

// The combination panel offers the modifiers a keyboard here has. Command types Control on this
// system, so offering it beside Control would list one key twice.
const char *const offeredModifierNames[] = {"L-Shift", "L-Control", "L-Option", "R-Shift", "R-Control", "R-Option"};

// Key names as the user reads them here, for the names the key table knows.
const QHash<QString, QString> &linuxNames()
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("Tap"), QStringLiteral("Tab")},
        {QStringLiteral("Control"), QStringLiteral("Ctrl")},
        {QStringLiteral("L-Control"), QStringLiteral("L-Ctrl")},
        {QStringLiteral("R-Control"), QStringLiteral("R-Ctrl")},
        {QStringLiteral("Command"), QStringLiteral("Ctrl")},
        {QStringLiteral("L-Command"), QStringLiteral("L-Ctrl")},
        {QStringLiteral("R-Command"), QStringLiteral("R-Ctrl")},
        {QStringLiteral("Option"), QStringLiteral("Alt")},
        {QStringLiteral("L-Option"), QStringLiteral("L-Alt")},
        {QStringLiteral("R-Option"), QStringLiteral("R-Alt")},
    };
    return names;
}

// An entry that shows the key's name for this system and carries the key table's name.
void addKeyEntry(QMenu *menu, const QString &keyName)
{
    QAction *action = menu->addAction(HotkeySelectButton::shownKeyName(keyName));
    action->setData(keyName);
}

// A heading: a disabled entry showing a grey label.
void addHeading(QMenu *menu, const QString &text)
{
    auto *action = new QWidgetAction(menu);
    auto *label = new QLabel(text);
    action->setDefaultWidget(label);
    action->setEnabled(false);
    menu->addAction(action);
}

} // namespace

HotkeySelectButton::HotkeySelectButton(QWidget *parent)
    : QPushButton(parent)
{
    m_blankIcon = QIcon(QStringLiteral(":/images/default_icon.png"));
    m_buttonIcon = QIcon(QStringLiteral(":/images/arrow_down_icon.png"));
    setIcon(m_buttonIcon);
    setToolTip(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("SelectHotkey"), QStringLiteral("选择热键")));
    m_menu = new QMenu(this);
    m_menu->setMinimumWidth(160);
    m_menu->setMinimumHeight(height());
    m_menu->setStyleSheet(SelectButtonLook::menuStyle(false, true));
    for (const char *name : modifierNames)
        m_modifiers.insert(QString::fromLatin1(name), false);
}

QString HotkeySelectButton::shownKeyName(const QString &keyName)
{
    return linuxNames().value(keyName, keyName);
}

QStringList HotkeySelectButton::shownKeyNames(const QStringList &keyNames)
{
    QStringList shown;
    for (const QString &name : keyNames)
        shown << shownKeyName(name);
    return shown;
}

void HotkeySelectButton::setShowFunctionKeys(bool show)
{
    m_showFunctionKeys = show;
}

void HotkeySelectButton::updeteModifierKey(int state)
{
    auto *box = qobject_cast<QCheckBox *>(sender());
    if (!box)
        return;
    const QString name = box->property("keyName").toString();
    m_modifiers.insert(name.isEmpty() ? box->text() : name, state != 0);
}

QMenu *HotkeySelectButton::addKeySubmenu(const QString &title, int minimumWidth, const QStringList &keys)
{
    QMenu *sub = m_menu->addMenu(title);
    m_submenus << sub;
    sub->setMinimumSize(minimumWidth, 10);
    for (int i = 0; i < keys.size(); ++i) {
        QAction *action = sub->addAction(shownKeyName(keys.at(i)));
        action->setData(keys.at(i));
        if (i == 0)
            action->setIcon(m_blankIcon);
    }
    return sub;
}

void HotkeySelectButton::resetMenu()
{
    // clear() deletes the entries but keeps the submenus of the last opening: they go too.
    m_menu->clear();
    for (const QPointer<QMenu> &sub : std::as_const(m_submenus))
        delete sub.data();
    m_submenus.clear();

    addHeading(m_menu, LanguageUtilities::instance()->getTranslation(QStringLiteral("SelectHotkeyManually"),
                                                                     QStringLiteral("手动选择热键")));
    m_menu->addSeparator();
    QStringList lettersAndDigits;
    for (char c = '0'; c <= '9'; ++c)
        lettersAndDigits << QString(QLatin1Char(c));
    for (char c = 'A'; c <= 'Z'; ++c)
        lettersAndDigits << QString(QLatin1Char(c));
    addKeySubmenu(LanguageUtilities::instance()->getTranslation(QStringLiteral("LettersAndNumbers"),
                                                                QStringLiteral("字母和数字")),
                  60, lettersAndDigits);
    m_menu->addSeparator();
    for (const QString &arrow :
         {QStringLiteral("\u2190"), QStringLiteral("\u2192"), QStringLiteral("\u2191"), QStringLiteral("\u2193")})
        m_menu->addAction(arrow);
    m_menu->addSeparator();
    // Tab, Space, Esc, Return, Backspace, Home, End, Page Up, Page Down, Insert, Delete: named by
    // the key table, as the hotkey field names them.
    for (const int code : {48, 49, 53, 36, 51, 115, 119, 116, 121, 114, 117})
        addKeyEntry(m_menu, HotkeyKeyValueHandler::instance()->getKey_Show(quint16(code)));
    m_menu->addSeparator();
    QStringList numPad;
    for (int i = 0; i <= 9; ++i)
        numPad << QStringLiteral("NumPad %1").arg(i);
    numPad << QStringLiteral("NumPad +") << QStringLiteral("NumPad -") << QStringLiteral("NumPad *")
           << QStringLiteral("NumPad /") << QStringLiteral("NumPad .") << QStringLiteral("NumPad Clear")
           << QStringLiteral("NumPad Enter");
    addKeySubmenu(QStringLiteral("NumPad"), 140, numPad);
    QStringList functionKeys;
    for (int i = 1; i <= 20; ++i)
        functionKeys << QStringLiteral("F%1").arg(i);
    addKeySubmenu(LanguageUtilities::instance()->getTranslation(QStringLiteral("FKey"), QStringLiteral("F键")), 70,
                  functionKeys);
    m_menu->addSeparator();
    addKeySubmenu(LanguageUtilities::instance()->getTranslation(QStringLiteral("Other"), QStringLiteral("其它")), 60,
                  {QStringLiteral("`"), QStringLiteral("-"), QStringLiteral("="), QStringLiteral("["),
                   QStringLiteral("]"), QStringLiteral("\\"), QStringLiteral(";"), QStringLiteral("'"),
                   QStringLiteral(","), QStringLiteral("."), QStringLiteral("/")});
    m_menu->addSeparator();
    addHeading(m_menu, LanguageUtilities::instance()->getTranslation(QStringLiteral("ModifierKeys_HotkeysOnly"),
                                                                     QStringLiteral("修饰键-仅热键")));
    for (const char *key : {"Shift", "Control", "Option"})
        addKeyEntry(m_menu, QString::fromLatin1(key));
    m_menu->addSeparator();
    for (const char *key : {"R-Shift", "R-Control", "R-Option"})
        addKeyEntry(m_menu, QString::fromLatin1(key));
    if (m_showFunctionKeys) {
        m_menu->addSeparator();
        m_menu->addAction(QStringLiteral("Fn"));
    }

    for (auto it = m_modifiers.begin(); it != m_modifiers.end(); ++it)
        it.value() = false;

    QMenu *combinations = m_menu->addMenu(
        LanguageUtilities::instance()->getTranslation(QStringLiteral("ModifierKeys_Combinations"),
                                                      QStringLiteral("修饰键-组合键")));
    m_submenus << combinations;
    combinations->setMinimumSize(90, 10);
    auto *panel = new QWidget(combinations);
    panel->setStyleSheet(
        QStringLiteral("QWidget {  background-color: #474747;  }QCheckBox {    background-color: #474747;}"));
    auto *layout = new QVBoxLayout(panel);
    for (const char *name : offeredModifierNames) {
        auto *box = new QCheckBox(shownKeyName(QString::fromLatin1(name)), panel);
        box->setProperty("keyName", QString::fromLatin1(name));
        connect(box, &QCheckBox::stateChanged, this, &HotkeySelectButton::updeteModifierKey);
        layout->addWidget(box);
    }
    auto *panelAction = new QWidgetAction(combinations);
    panelAction->setDefaultWidget(panel);
    combinations->addAction(panelAction);
}

void HotkeySelectButton::showMenu()
{
    resetMenu();
    QAction *picked = UiPrompts::execMenu(m_menu, mapToGlobal(QPoint(width(), 0)));
    if (!picked || qobject_cast<QWidgetAction *>(picked))
        return;
    QList<QString> keys;
    for (auto it = m_modifiers.cbegin(); it != m_modifiers.cend(); ++it) {
        if (it.value())
            keys << it.key();
    }
    const QString key = picked->data().toString();
    keys << (key.isEmpty() ? picked->text() : key);
    emit selectHotKeyList(keys);
}

void HotkeySelectButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        showMenu();
    QAbstractButton::mouseReleaseEvent(event);
}
