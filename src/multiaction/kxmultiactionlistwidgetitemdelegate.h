#pragma once

#include <QLineEdit>
#include <QStyledItemDelegate>

// Paints one step row: the step's icon, its text over its subtitle, and the menu icon at the
// right end; a selected row is filled blue from edge to edge.
class KXMultiActionListWidgetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // The item data the painter reads, each a string.
    enum Role {
        IconPathRole = Qt::UserRole + 1,
        TextRole = Qt::UserRole + 2,
        SubtitleRole = Qt::UserRole + 3,
        MenuIconRole = Qt::UserRole + 4,
    };

    explicit KXMultiActionListWidgetItemDelegate(QObject *parent = nullptr);
    ~KXMultiActionListWidgetItemDelegate() override;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The millisecond field of a routine's step row: digits with the unit "ms" drawn in a right
// margin that typing never reaches.
class DelayLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DelayLineEdit(QWidget *parent = nullptr);
    ~DelayLineEdit() override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
