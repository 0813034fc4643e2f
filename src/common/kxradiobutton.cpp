/*
 * Leaves the text to a child label, which can wrap, and paints only the indicator and focus frame
 * through the style. The constructor asks the style where the contents begin and insets the label
 * by that much, so that text and indicator don't overlap. Checked, hover and focus states are read
 * afresh from the button at each paint.
 */
#include "common/kxradiobutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyleOptionButton>

KXRadioButton::KXRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
    setSizePolicy(QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::RadioButton));
    m_label = new QLabel(this);
    m_label->setWordWrap(true);
    m_label->setMouseTracking(true);

    QStyleOptionButton option;
    initStyleOption(&option);
    const int contentsLeft = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this).left();
    auto *layout = new QHBoxLayout(this);
    // A contents edge at 20 gives a left margin of 22.
    layout->setContentsMargins(contentsLeft + 2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(m_label);

    setStyleSheet(QStringLiteral("KXRadioButton { color: rgb(255, 255, 255); border: none; }"
                                 "QLabel { color: rgb(255, 255, 255); border: none; }"));
}

void KXRadioButton::setText(const QString &text)
{
    m_label->setText(text);
    // The base setText is not virtual: called through a QRadioButton pointer, it would leave the
    // label unchanged.
    QRadioButton::setText(text);
}

void KXRadioButton::setNoneStyle()
{
    setStyleSheet(QString());
}

QSize KXRadioButton::sizeHint() const
{
    // The surrounding layout decides.
    return QSize(-1, -1);
}

void KXRadioButton::paintEvent(QPaintEvent *)
{
    // The button's own text is never painted: the label shows it.
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QStyleOptionButton option;
    initStyleOption(&option);
    QStyleOptionButton ground(option);
    style()->drawPrimitive(QStyle::PE_Widget, &ground, &painter, this);

    QStyleOptionButton indicator(option);
    QRect r = style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, this);
    // Centred by hand for labels of several lines: height 40 and an indicator of 16 give top 20 -
    // 8 = 12.
    r.moveTop(option.rect.top() + height() / 2 - r.height() / 2);
    indicator.rect = r;
    style()->drawPrimitive(QStyle::PE_IndicatorRadioButton, &indicator, &painter, this);

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

bool KXRadioButton::hitButton(const QPoint &pos) const
{
    // The style's own click area follows the indicator and the unpainted text, not the wrapped
    // label.
    return rect().contains(pos);
}
