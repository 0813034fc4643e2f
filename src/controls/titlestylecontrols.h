#pragma once

#include <QColor>
#include <QString>
#include <Qt>

class FontFamilySelectButton;
class KXSpinBox;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The title style: the eight values that style a key title. The position is a set of Qt
// alignment flags: 68 bottom, 132 middle, 36 top, always centred horizontally.
struct TitleStyle
{
    static constexpr int Bottom = Qt::AlignHCenter | Qt::AlignBottom;
    static constexpr int Middle = Qt::AlignHCenter | Qt::AlignVCenter;
    static constexpr int Top = Qt::AlignHCenter | Qt::AlignTop;

    Qt::CheckState state = Qt::Unchecked; // Checked: the title is hidden
    int position = Bottom;
    QString family;
    int size = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = QColor(255, 255, 255);

    // Equal in every value; colours compare by their "#rrggbb" name, so alpha does not count.
    bool sameAs(const TitleStyle &other) const;
    // "top", "middle" or "bottom"; any other position is "middle".
    static QString alignmentWord(int position);
};

// The block of controls shared by the per-key and the global title style editors: hide-title
// box, position buttons, optional restore button, font family, size, bold, italic, underline
// and colour, laid out in three rows.
class TitleStyleControls
{
public:
    TitleStyleControls(QWidget *owner, QVBoxLayout *layout, bool withRestoreButton, int initialSize);

    QCheckBox *hideTitle = nullptr;
    QPushButton *bottom = nullptr;
    QPushButton *center = nullptr;
    QPushButton *top = nullptr;
    QPushButton *restoreDefault = nullptr; // null when there is none
    FontFamilySelectButton *family = nullptr;
    KXSpinBox *size = nullptr;
    QLabel *unit = nullptr;
    QPushButton *bold = nullptr;
    QPushButton *italic = nullptr;
    QPushButton *underline = nullptr;
    QPushButton *color = nullptr;

    static QString activeStyle();
    static QString idleStyle();

    // The chosen position button active, the others idle; other values change nothing.
    void showPosition(int position);
    void showToggle(QPushButton *button, bool on);
    // Restyles the colour button; returns nothing, the owner keeps the components.
    void showColor(const QColor &color);
};
