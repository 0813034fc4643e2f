#pragma once

#include <QComboBox>
#include <QDebug>
#include <QIcon>
#include <QList>
#include <QSignalBlocker>

// A combo box over a fixed number of entries, one per slot of a device. Only filled entries are
// shown, in slot order; each shown item carries its slot (the real index) under Qt::UserRole, so
// the position in the box (the display index) and the slot differ when an empty slot lies before
// a filled one. T needs `name`, `dirPath`, `isBuiltIn` and `isFilled()`.
template <typename T>
class SubCombobox : public QComboBox
{
public:
    explicit SubCombobox(uint32_t capacity, QWidget *parent = nullptr)
        : QComboBox(parent)
        , items_(int(capacity))
    {
        setFixedSize(110, 30);
        setEditable(false);
        setFocusPolicy(Qt::NoFocus);
        setMaxVisibleItems(5);
        setStyleSheet(QStringLiteral(
            "QComboBox { background-color: #3d3d3d; color: white; border-radius: 6px; padding-left: 25px; }"
            "QComboBox QAbstractItemView { background-color: #2D2D2D; color: white; font-size: 12px; }"
            "QScrollBar:vertical { width: 13px; } QScrollBar::handle:vertical { background: #888888; }"));
    }

    uint32_t capacity() const { return uint32_t(items_.size()); }
    const QList<T> &items() const { return items_; }

    void set_item(uint32_t realIdx, T item)
    {
        if (realIdx >= uint32_t(items_.size())) {
            qWarning() << "SubCombobox::set_item: realIdx out of range:" << realIdx;
            return;
        }
        items_[int(realIdx)] = std::move(item);
        refresh_items();
    }

    void replace_item(uint32_t displayIdx, const T &item)
    {
        const int real = itemData(int(displayIdx), Qt::UserRole).isValid()
                             ? itemData(int(displayIdx), Qt::UserRole).toInt()
                             : -1;
        if (real < 0 || real >= items_.size()) {
            qWarning() << "SubCombobox::replace_item: real index out of range:" << real;
            return;
        }
        items_[real].name = item.name;
        items_[real].dirPath = item.dirPath;
        items_[real].isBuiltIn = item.isBuiltIn;
        refresh_items();
    }

    // The slot of a display index; -1 when there is none.
    int realIndex(int displayIdx) const
    {
        const QVariant data = itemData(displayIdx, Qt::UserRole);
        return data.isValid() ? data.toInt() : -1;
    }

    int filledCount() const
    {
        int count = 0;
        for (const T &item : items_)
            count += item.isFilled() ? 1 : 0;
        return count;
    }

    void refresh_items()
    {
        const QSignalBlocker blocker(this);
        clear();
        for (int real = 0; real < items_.size(); ++real) {
            if (items_.at(real).isFilled())
                addItem(QIcon(), items_.at(real).name, real);
        }
    }

private:
    QList<T> items_;
};
