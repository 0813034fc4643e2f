#pragma once

#include <QHash>
#include <QListWidget>
#include <QPixmap>
#include <QPointer>
#include <QStringList>
#include <QStyledItemDelegate>

class QMenu;

// The rows of the profile editor: one per profile, with its icon, its name and the icons of up
// to three applications bound to it. Rows are renamed in place and dragged into another order;
// a context menu renames, deletes and exports the current row. The list changes only its own
// rows and announces every change: the editor page writes the store.
class KXProfileListWidget : public QListWidget
{
    Q_OBJECT
public:
    // Row data.
    static constexpr int IconRole = Qt::UserRole + 1;
    static constexpr int NameRole = Qt::UserRole + 2;
    static constexpr int FirstApplicationRole = Qt::UserRole + 3; // in slot order, three are painted

    explicit KXProfileListWidget(QWidget *parent = nullptr);
    ~KXProfileListWidget() override;

    // The most recently made list, null once it is gone.
    static KXProfileListWidget *GetInstance();

    // Appends a row; empty and "None" identifiers are left out.
    QListWidgetItem *addCustomItem(const QString &iconPath, const QString &name, const QList<QString> &appIdentifiers);
    // Inserts a row with one identifier, stored as given.
    QListWidgetItem *insertCustomItem(int row, const QString &iconPath, const QString &name,
                                      const QString &appIdentifier);
    // Replaces the row's bound applications by the given ones, as given (the caller filters).
    void setAppIdentifier(QListWidgetItem *item, const QList<QString> &appIdentifiers);
    // An in-place rename was committed.
    void editorTextChanged(QListWidgetItem *item, const QString &text);
    // The names of the rows, in list order.
    QList<QString> traverseItems() const;

    QMenu *itemMenu() const { return m_menu; }
    // Opens the row menu at a global position (Rename, Delete, Export).
    void showItemMenu(const QPoint &globalPosition);

    // Where a drop moves the row pressed at `from` when it lands at viewport height y over row
    // `target`, counted after the row is taken out; -1 when nothing moves. Each row is split
    // into halves of 20 pixels around the target; the top pixel line of a row further up means
    // "before the row above it".
    int dropIndex(int from, int target, int y) const;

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
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    void applyKeyboardRowRule(QListWidgetItem *item);
    QListWidgetItem *makeItem(const QString &iconPath, const QString &name);
    void handleItemDragAndDrop(QDropEvent *event);

    QMenu *m_menu = nullptr;
    int m_rowHeight = 40;
    QPoint m_pressPosition;
    int m_pressRow = -1;
    bool m_dragging = false; // a row of this list is being dragged

    static QPointer<KXProfileListWidget> s_instance;
};

// Paints a profile row (icon, name, bound applications right to left, the selected fill) and
// provides its in-place rename editor.
class KXProfileListWidgetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit KXProfileListWidgetItemDelegate(QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;

private:
    QPixmap applicationIcon(const QString &appIdentifier) const;

    // Looking an application's icon up reads its desktop entry; rows repaint often.
    mutable QHash<QString, QPixmap> m_applicationIcons;
};
