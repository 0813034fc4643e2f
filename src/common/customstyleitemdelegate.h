#pragma once

#include <QStyledItemDelegate>

// Paints list items without the keyboard-focus frame.
class CustomStyleItemDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
