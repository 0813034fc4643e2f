#pragma once

#include <QColor>
#include <QStyledItemDelegate>

class KXSearchWidget;

// Paints every row of the action list: categories with arrow, icon and bold text, actions with
// icon and grey text, the boxes of the hidden-actions mode, the new badge of a plugin category
// and the blue mark of an action not yet seen. Painting a row also completes a pending click on
// its box and clears the row's new mark once the pointer is over it.
class KXActionTreeWidgetItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    KXActionTreeWidgetItemDelegate(QColor categoryColor, QColor actionColor, QObject *parent,
                                   KXSearchWidget *searchWidget);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    KXSearchWidget *searchWidget = nullptr;
    QColor categoryColor;
    QColor actionColor;
};
