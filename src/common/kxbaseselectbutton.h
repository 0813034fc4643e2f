#pragma once

#include <QHash>
#include <QIcon>
#include <QPushButton>
#include <QStringList>

#include <functional>

class QMenu;

// A push button showing the current choice; a left click opens a menu of entries under it. Each
// entry has a display text and a hidden value that its owner reads back. Setters never emit:
// sigIndexChanged follows only a choice of the user. Indexes count separators.
class KXBaseSelectButton : public QPushButton
{
    Q_OBJECT

public:
    explicit KXBaseSelectButton(QWidget *parent = nullptr);
    ~KXBaseSelectButton() override;

    // Replaces every entry (pairs equal in text and hidden value are kept once); the button text
    // and the current index stay as they were.
    void setItems(const QStringList &items, const QStringList &hiddenItems = QStringList());
    void addItem(const QString &text, const QString &hiddenValue = QString());
    void addSeparatorItem();
    QString getItem(int index) const;
    QStringList getItems() const;
    QString getHIddenItem(int index) const;
    QStringList getHIddenItems() const;
    bool existItem(const QString &text, int &index, const QString &hiddenValue = QString()) const;
    void setDefaultItem(const QString &text, const QString &hiddenValue);
    void setDefaultItem(int index);
    QString getDefaultItem() const;
    int getDefaultItemIndex() const;
    void insertItem(int index, const QString &text, const QString &hiddenValue = QString());
    void removeItem(const QString &text, const QString &hiddenValue = QString());
    bool changeItem(const QString &oldText, const QString &oldHiddenValue, const QString &newText,
                    const QString &newHiddenValue);
    void clearItems();
    // How an entry reads on the button and in the menu; the owner still gives and gets back its
    // own text (getItem, getDefaultItem). None: the text itself.
    void setEntryForm(std::function<QString(const QString &)> form);
    void setItemIndexUUID(const QHash<int, QString> &map);
    QHash<int, QString> getItemIndexUUID() const;
    void showMenu();

    QMenu *menu() const { return m_menu; }

signals:
    void sigIndexChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString shownForm(const QString &text) const;
    // Puts an entry's text on the button.
    void showEntry(const QString &text);

    QStringList m_items;
    QStringList m_hiddenItems;
    QMenu *m_menu = nullptr;
    QIcon m_mark;
    int m_currentIndex = 0;
    QHash<int, QString> m_indexUuid;
    std::function<QString(const QString &)> m_form;
    QString m_shownEntry;
};
