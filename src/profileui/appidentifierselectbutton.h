#pragma once

#include <QList>
#include <QPushButton>
#include <QString>

class QMenu;

// A button with its own menu of applications: "None", the current choice, a first group (sorted),
// a second group (as given) and "Other...", which picks any program or desktop entry from disk.
// Only a choice of the user is reported (sigOptionsChanged).
class AppIdentifierSelectButton : public QPushButton
{
    Q_OBJECT
public:
    explicit AppIdentifierSelectButton(QWidget *parent = nullptr);
    ~AppIdentifierSelectButton() override;

    void setItem(const QList<QString> &items);
    void addItem(const QString &item);
    void setFirstGroupSize(int size) { m_firstGroupSize = size; }
    void setSelectedItem(const QString &item);
    QString selectedItem() const { return m_currentItem; }
    QList<QString> items() const { return m_items; }
    // Sorts the first group of the shown list by display name; "None" and "Other..." stay put.
    void SortMenuItemList();
    void showMenu();
    QMenu *menu() const { return m_menu; }

    // The text shown for an item: "*" as the default-scene text, paths by application name.
    static QString displayText(const QString &item);

    // The second group's paths, shared by all buttons.
    static QList<QString> appsitems;

signals:
    void sigOptionsChanged(const QString &item);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void choose(const QString &item);

    int m_firstGroupSize = 0;
    QString m_currentItem;
    QList<QString> m_items;
    QList<QString> m_baseItems;
    QMenu *m_menu = nullptr;
};
