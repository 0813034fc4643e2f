#pragma once

#include <QIcon>
#include <QList>
#include <QPushButton>
#include <QString>

class QMenu;

// The selector of the OBS actions panel: shows the current choice (scene, source, mixer input,
// scene collection) and opens a menu of every choice below itself. The menu is rebuilt on every
// opening, so the list may change freely in between.
class OBSDropDownSelectButton : public QPushButton
{
    Q_OBJECT
public:
    explicit OBSDropDownSelectButton(QWidget *parent = nullptr);
    ~OBSDropDownSelectButton() override;

    void insertOBSOperation(const QString &operation);
    void insertOBSOperation(const QList<QString> &operations);
    void removeOBSOperation(const QString &operation);
    void clearOBSOperation();
    void refreshMenuBar();

    QList<QString> operations() const { return m_operations; }

signals:
    void selectChange(const QString &text);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QMenu *m_menu = nullptr;
    QIcon m_selectedIcon;
    QString m_selection;
    QList<QString> m_operations;
};
