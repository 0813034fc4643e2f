#pragma once

#include <QIcon>
#include <QPushButton>
#include <QStringList>

class QMenu;

// The plain-list chooser: like KXBaseSelectButton without hidden values, separators or map. Its
// signal means that the shown text changed through a choice of the user.
class CustomSelectButton : public QPushButton
{
    Q_OBJECT

public:
    explicit CustomSelectButton(QWidget *parent = nullptr);
    ~CustomSelectButton() override;

    void setItems(const QStringList &items);
    QStringList getItems() const;
    bool existItem(const QString &text, int &index) const;
    void setDefaultItem(const QString &text);
    void setDefaultItem(int index);
    QString getDefaultItem() const;
    int getDefaultItemIndex() const;
    void insertItem(int index, const QString &text);
    void removeItem(const QString &text);
    void showMenu();

    QMenu *menu() const { return m_menu; }

signals:
    void sigIndexChanged(int index);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QStringList m_items;
    QMenu *m_menu = nullptr;
    QIcon m_mark;
    int m_currentIndex = 0;
};
