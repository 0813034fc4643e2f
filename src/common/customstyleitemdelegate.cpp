/*
 * Clears the focus flag before handing an item to the base delegate, so a focused item is drawn
 * like an unfocused one.
 */
#include "common/customstyleitemdelegate.h"

void CustomStyleItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionViewItem copy(option);
        copy.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, copy, index);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}
