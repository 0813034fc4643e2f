#pragma once

#include <QListWidget>
#include <QStringList>

class QMenu;

// The rows of the profile editor: one per profile, with its name and the applications bound to
// it. Rows are renamed in place and dragged into another order; a context menu renames,
// deletes and exports the current row.
class KXProfileListWidget : public QListWidget
{
    Q_OBJECT
public:
    // Row data.
    static constexpr int IconRole = Qt::UserRole + 1;
    static constexpr int NameRole = Qt::UserRole + 2;
    static constexpr int FirstApplicationRole = Qt::UserRole + 3; // three roles, in slot order

    explicit KXProfileListWidget(QWidget *parent = nullptr);

    // Appends a row; empty and "None" identifiers are left out.
    QListWidgetItem *addCustomItem(const QString &iconPath, const QString &name, const QList<QString> &appIdentifiers);
    QListWidgetItem *insertCustomItem(int row, const QString &iconPath, const QString &name, const QString &appIdentifier);
    void setAppIdentifier(QListWidgetItem *item, const QList<QString> &appIdentifiers);
    // The rows' profiles in list order are what the editor reads back after a move.
    QMenu *itemMenu() const { return m_menu; }
    // Opens the row menu at a global position (Rename, Delete, Export).
    void showItemMenu(const QPoint &globalPosition);

signals:
    void sigProfileItemPositionChanged(int oldIndex, int newIndex);
    void sigProfileNameChanged(QListWidgetItem *item, const QString &newProfileName);
    void sigRemoveProfile();
    void sigExportProfile();

public slots:
    void onTriggeredRenameProfile();
    void onTriggeredDeleteProfile();
    void onTriggeredExportProfile();

protected:
    void dropEvent(QDropEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void applyKeyboardRowRule(QListWidgetItem *item);
    QMenu *m_menu = nullptr;
    bool m_renaming = false;
};
