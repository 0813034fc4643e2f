#include "controls/hotkeycapture.h"

#include "common/languageutilities.h"
#include "controls/hotkeyselectbutton.h"
#include "controls/listenhotkeyinputbutton.h"
#include "kxlibrary/hook.h"
#include "kxlibrary/hotkeykeyvaluehandler.h"

namespace {

// The modifier keys in the order their names are shown.
const struct
{
    unsigned code;
    const char *name;
} modifierKeys[] = {
    {55, "L-Command"}, {54, "R-Command"}, {59, "L-Control"}, {62, "R-Control"},
    {58, "L-Option"},  {61, "R-Option"},  {56, "L-Shift"},   {60, "R-Shift"},
};

// The code reported for a key the system handles itself; never part of a hotkey.
constexpr unsigned ignoredCode = 179;

} // namespace

HotkeyCapture::HotkeyCapture(Hook *hook, QObject *parent)
    : QObject(parent)
    , m_hook(hook)
{
    connect(hook, &Hook::sendKeyDownValue, this, [this](unsigned int code) { onKey(code); });
    connect(hook, &Hook::sendFlagsValue, this, [this](int code) { onKey(unsigned(code)); });
    connect(hook, &Hook::sendUnmappedKey, this, &HotkeyCapture::onUnmapped);
}

QStringList HotkeyCapture::modifierNames()
{
    QStringList names;
    for (const auto &key : modifierKeys)
        names << QString::fromLatin1(key.name);
    return names;
}

QString HotkeyCapture::watchingText()
{
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("WatchingForKeyInput"),
                                                         QStringLiteral("正在观察按键输入..."));
}

QString HotkeyCapture::promptText()
{
    return LanguageUtilities::instance()->getTranslation(QStringLiteral("GetHotkeyToolTips"),
                                                         QStringLiteral("点击通过键盘输入进行分配"));
}

QString HotkeyCapture::refusalText(const QString &keyName)
{
    return LanguageUtilities::instance()
        ->getTranslation(QStringLiteral("HotkeyKeyNotSupported"), QStringLiteral("“%1”不能用作热键"))
        .arg(keyName);
}

void HotkeyCapture::start(ListenHotKeyInputButton *button)
{
    if (m_button && m_button != button)
        disconnect(m_button, nullptr, this, nullptr);
    m_button = button;
    m_capturing = true;
    m_flags = 0;
    m_keyCode = -1;
    if (button) {
        connect(button, &ListenHotKeyInputButton::listenHotKeyFocusOut, this, &HotkeyCapture::onFocusOut,
                Qt::UniqueConnection);
        button->setFocus(Qt::OtherFocusReason);
        button->setDisplayText(watchingText());
    }
    m_hook->enableKeyboardHook();
}

QStringList HotkeyCapture::names() const
{
    QStringList names;
    for (int i = 0; i < 8; ++i) {
        if (m_flags & (1u << i))
            names << QString::fromLatin1(modifierKeys[i].name);
    }
    if (m_keyCode != -1) {
        const QString key = HotkeyKeyValueHandler::instance()->getKey_Show(quint16(m_keyCode));
        if (!key.isEmpty())
            names << key;
    }
    return names;
}

void HotkeyCapture::showNames()
{
    if (!m_button)
        return;
    const QStringList shown = names();
    m_button->setDisplayText(shown.isEmpty() ? watchingText()
                                             : HotkeySelectButton::shownKeyNames(shown).join(QLatin1Char(' ')));
}

void HotkeyCapture::onKey(unsigned int keyCode)
{
    if (!m_capturing || keyCode == ignoredCode)
        return;
    if (m_refuseFunctionKeys && HotkeyKeyValueHandler::instance()->isFunctionsKey(quint16(keyCode)))
        return;
    bool ordinary = true;
    for (int i = 0; i < 8; ++i) {
        if (modifierKeys[i].code == keyCode) {
            m_flags ^= quint8(1u << i);
            ordinary = false;
        }
    }
    if (ordinary)
        m_keyCode = int(keyCode);
    emit keyReported(keyCode);
    showNames();
    m_hook->disableMouseHook();
    if (!ordinary)
        return;
    m_capturing = false;
    m_hook->disableHook();
    QStringList modifiers;
    for (int i = 0; i < 8; ++i) {
        if (m_flags & (1u << i))
            modifiers << QString::fromLatin1(modifierKeys[i].name);
    }
    emit captured(modifiers, m_keyCode);
}

void HotkeyCapture::onUnmapped(const QString &keyName)
{
    if (!m_capturing)
        return;
    if (m_button)
        m_button->setDisplayText(refusalText(keyName));
    emit refused(keyName);
}

void HotkeyCapture::onFocusOut()
{
    auto *button = qobject_cast<ListenHotKeyInputButton *>(sender());
    if (!button)
        return;
    const bool nothingCaptured = button->toolTip() == watchingText()
                                 || (button == m_button && m_flags == 0 && m_keyCode == -1);
    if (nothingCaptured)
        button->setDisplayText(promptText());
    if (button != m_button)
        return;
    m_button = nullptr;
    m_capturing = false;
    m_hook->disableHook();
}
