#pragma once

#include <QIcon>
#include <QMap>
#include <QPointer>
#include <QPushButton>

class QMenu;

// The manual hotkey chooser: a menu of every key that a hotkey can hold, with a panel of
// modifier check boxes for combinations. A pick reports the checked modifiers in name order,
// then the picked key, with the names HotkeyKeyValueHandler::getValue reads; the entries show
// the names a keyboard here carries (Ctrl, Alt). The menu is built anew at each opening, with
// every box unchecked.
class HotkeySelectButton : public QPushButton
{
    Q_OBJECT

public:
    explicit HotkeySelectButton(QWidget *parent = nullptr);

    // The name shown for a key name of the key table ("Option" reads "Alt").
    static QString shownKeyName(const QString &keyName);
    static QStringList shownKeyNames(const QStringList &keyNames);

    void setShowFunctionKeys(bool show);
    bool showFunctionKeys() const { return m_showFunctionKeys; }
    void showMenu();
    void resetMenu();

    QMenu *menu() const { return m_menu; }
    QMap<QString, bool> modifierMap() const { return m_modifiers; }

signals:
    void selectHotKey(const QString &key);
    void selectHotKeyList(const QList<QString> &keys);

public slots:
    void updeteModifierKey(int state);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QMenu *addKeySubmenu(const QString &title, int minimumWidth, const QStringList &keys);

    QMenu *m_menu = nullptr;
    QList<QPointer<QMenu>> m_submenus;
    bool m_showFunctionKeys = false;
    QMap<QString, bool> m_modifiers;
    QIcon m_blankIcon;
    QIcon m_buttonIcon;
};
