#include "device/immediatetooltipbutton.h"

#include "common/languageutilities.h"
#include "common/utilities_settings.h"

#include <QEnterEvent>
#include <QLabel>

ImmediateToolTipButton::ImmediateToolTipButton(bool leftSide, QWidget *parent)
    : QPushButton(parent)
    , m_leftSide(leftSide)
{
    setMouseTracking(true);
    m_tip = new QLabel(window());
    m_tip->setAlignment(Qt::AlignCenter);
    // The later border and padding declarations win: white text on a transparent ground,
    // underlined by a 2-pixel grey line 4 pixels below the text.
    m_tip->setStyleSheet(
        QStringLiteral("QLabel {color: white;padding-bottom: 5px;border-bottom: 1px solid #888888;"
                       "text-align: center;background-color: transparent;border-bottom: 2px solid gray;"
                       "padding-bottom: 4px;border-top: none;border-left: none;border-right: none;}"));
    m_tip->hide();
    m_tip->setFixedHeight(30);
    updateTipText();
}

QString ImmediateToolTipButton::tipKey(bool leftSide, bool toggleSwitchOn)
{
    // The switch swaps the roles of the two device buttons.
    return leftSide == toggleSwitchOn ? QStringLiteral("TogglePage") : QStringLiteral("ToggleScene");
}

void ImmediateToolTipButton::updateTipText()
{
    LanguageUtilities *language = LanguageUtilities::instance();
    if (tipKey(m_leftSide, Utilities::getBajem90ToggleSwitch()) == QLatin1String("TogglePage"))
        m_tip->setText(language->getTranslation(QStringLiteral("TogglePage"), QStringLiteral("切换页码")));
    else
        m_tip->setText(language->getTranslation(QStringLiteral("ToggleScene"), QStringLiteral("切换场景")));
    m_tip->adjustSize();
}

void ImmediateToolTipButton::enterEvent(QEnterEvent *event)
{
    QPushButton::enterEvent(event);
    updateTipText();

    QWidget *top = window();
    const QPoint p = mapTo(top, QPoint(0, 0));
    QWidget *grandparent = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    QPoint g(0, 0);
    if (grandparent)
        g = grandparent == top ? QPoint(0, 0) : grandparent->mapTo(top, QPoint(0, 0));

    const int y = p.y() - m_tip->height() - 2;
    int x = 0;
    if (m_leftSide) {
        x = p.x() - m_tip->width();
        if (x < g.x())
            x = g.x() + 2;
    } else {
        x = p.x() + width();
        if (grandparent && x + m_tip->width() >= g.x() + grandparent->width())
            x = g.x() + grandparent->width() - m_tip->width() - 2;
    }
    m_tip->move(x, y);
    m_tip->raise();
    m_tip->show();
}

void ImmediateToolTipButton::leaveEvent(QEvent *event)
{
    QPushButton::leaveEvent(event);
    m_tip->hide();
}
