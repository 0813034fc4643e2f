/*
 * Draws a step row from strings held in the model's item roles, and a number field with its unit
 * painted inside it. Neither class keeps state beyond its Qt base: the row is read afresh from the
 * index at each paint, while the field depends on its text margin and its painting agreeing about
 * the space at the right.
 */
#include "multiaction/kxmultiactionlistwidgetitemdelegate.h"

#include <QIntValidator>
#include <QPainter>
#include <QPixmap>

KXMultiActionListWidgetItemDelegate::KXMultiActionListWidgetItemDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

KXMultiActionListWidgetItemDelegate::~KXMultiActionListWidgetItemDelegate() = default;

void KXMultiActionListWidgetItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                                const QModelIndex &index) const
{
    const QString iconPath = index.data(IconPathRole).toString();
    const QString text = index.data(TextRole).toString();
    const QString subtitle = index.data(SubtitleRole).toString();
    const QString menuIconPath = index.data(MenuIconRole).toString();

    painter->save();
    QPen pen = painter->pen();
    pen.setColor(QColor(230, 230, 230));
    painter->setPen(pen);
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);

    const QRect r = option.rect;
    const int x = r.left();
    const int y = r.top();
    const int x2 = r.right();
    const int y2 = r.bottom();
    if (option.state & QStyle::State_Selected)
        painter->fillRect(r, QColor(0, 120, 255));

    const QPixmap icon(iconPath);
    // An empty or unloadable path gives a null pixmap; the icon is then left out and the words
    // keep their 40-pixel indent.
    if (!icon.isNull())
        painter->drawPixmap(QRect(x + 11, (y + y2) / 2 - 9, 20, 20), icon);
    // The words stand level with the row's icon and delay box: one line in the middle of the
    // row, or the name over the title as a pair around the middle.
    const QRect words(QPoint(x + 40, y), QPoint(x2, y2));
    if (subtitle.isEmpty()) {
        painter->drawText(words, Qt::AlignLeft | Qt::AlignVCenter, text);
    } else {
        const int line = painter->fontMetrics().height();
        // The pair shares the row's middle: with y 0 to 49 and a line height of 16, the centre is
        // 24 and top is 9, so the name fills 9 to 24 and the subtitle 25 to 40.
        const int top = words.center().y() - line + 1;
        painter->drawText(QRect(words.left(), top, words.width(), line), Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->drawText(QRect(words.left(), top + line, words.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                          subtitle);
    }
    const QPixmap menuIcon(menuIconPath);
    if (!menuIcon.isNull())
        painter->drawPixmap(QRect(x2 - 31, (y + y2) / 2 - 11, 24, 24), menuIcon);
    painter->restore();
}

DelayLineEdit::DelayLineEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setValidator(new QIntValidator(this));
    // Typed text stops short of these 30 pixels, where paintEvent puts the unit, ending 6 pixels
    // from the edge; change the two together.
    setTextMargins(0, 0, 30, 0);
}

DelayLineEdit::~DelayLineEdit() = default;

void DelayLineEdit::paintEvent(QPaintEvent *event)
{
    // The base class paints first, since its background would otherwise cover the unit.
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(Qt::white);
    painter.drawText(QRect(QPoint(width() - 50, 0), QPoint(width() - 6, height() - 1)),
                     Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("ms"));
}
