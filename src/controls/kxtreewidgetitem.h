#pragma once

#include <QTreeWidgetItem>

// A standard tree item of the default type.
class KXTreeWidgetItem : public QTreeWidgetItem
{
public:
    KXTreeWidgetItem()
        : QTreeWidgetItem(0)
    {
    }
    ~KXTreeWidgetItem() override = default;
};
