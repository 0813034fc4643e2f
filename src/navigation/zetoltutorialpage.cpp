/*
 * Shows tutorial pictures in a stack of scrollable grids beside a foldable menu. The page starts
 * with an empty overview; when the menu group signals that its items are there, renderPage fills
 * the overview and adds one grid page per heading. Clicks on a heading then bring its page to the
 * front, while the toggle button folds the menu and leaves the stack as it is.
 */
#include "navigation/zetoltutorialpage.h"

#include "navigation/collapsebutton.h"
#include "navigation/imagelabel.h"
#include "navigation/middlemenu.h"
#include "navigation/navigationgrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

ZETOLTutorialContent::ZETOLTutorialContent(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(20);
    auto *title = new QLabel(QStringLiteral("Tutorial"), this);
    title->setStyleSheet(QStringLiteral("color: white; font-size: 20pt; font-weight: bold;"));
    title->setFixedHeight(40);
    m_scrollArea = new QScrollArea(this);
    m_gridHost = new QWidget(this);
    m_grid = new QGridLayout(m_gridHost);
    m_grid->setSpacing(20);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_scrollArea->setWidget(m_gridHost);
    // The grid host follows the width of the viewport, so the columns share the visible width.
    m_scrollArea->setWidgetResizable(true);
    // Only the bar is hidden; the mouse wheel still scrolls the grid.
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(title);
    m_notice = NavigationGrid::makeNoticeLabel(this);
    layout->addWidget(m_notice);
    layout->addWidget(m_scrollArea);
}

void ZETOLTutorialContent::setNotice(const QString &notice)
{
    NavigationGrid::showNotice(m_notice, notice);
}

void ZETOLTutorialContent::buildImgLabels(const QList<ImageLabel *> &labels)
{
    // The stretch goes to the first row after the tiles, found by rounding up: 7 tiles in 3
    // columns give (7 + 2) / 3 = 3, and the tiles fill rows 0 to 2. No tiles give row 0.
    const int n = int(labels.size());
    NavigationGrid::place(m_grid, QList<QWidget *>(labels.cbegin(), labels.cend()), m_columns);
    // The rows keep the height their tiles fix and gather at the top.
    m_grid->setRowStretch((n + m_columns - 1) / m_columns, 1);
}

ZETOLTutorialPage::ZETOLTutorialPage(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_middleMenu = new MiddleMenu(this);
    m_middleMenu->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pageContainer = new QWidget(this);
    m_stack = new QStackedLayout(m_pageContainer);
    m_pageContainer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_middleMenu, 1);
    layout->addWidget(m_pageContainer, m_contentStretch);

    m_overview = new ZETOLTutorialContent(this);
    // The flag is false until the menu group has signalled; renderPage sets the notice again with
    // the real picture count and true.
    m_overview->setNotice(NavigationGrid::emptyNotice(0, false));
    addPage(m_overview);
    m_stack->setCurrentWidget(m_overview);

    QObject::connect(m_middleMenu->menuGroup(), &MiddleMenuGroup::renderTutorialPage, this, [this] { renderPage(); });
    QObject::connect(m_middleMenu->toggleBtn(), &QPushButton::clicked, this, [this] { toggleMiddleMenu(); });
}

// Takes its labels from the menu, so the menu items must be complete when the signal arrives.
void ZETOLTutorialPage::renderPage()
{
    m_overview->buildImgLabels(m_middleMenu->mainMenuItem()->imgLabelList());
    m_overview->setNotice(NavigationGrid::emptyNotice(int(m_middleMenu->mainMenuItem()->imgLabelList().size()), true));
    for (MiddleMenuItem *item : m_middleMenu->menuGroup()->middleMenuItems()) {
        auto *page = new ZETOLTutorialContent(this);
        page->buildImgLabels(item->imgLabelList());
        addPage(page);
        // The handler holds the page itself instead of an index, so it does not depend on the
        // page's position in the stack.
        QObject::connect(item->realLabel(), &MiddleMenuLabel::clicked, this, [this, page] { switchTo(page); });
    }
}

void ZETOLTutorialPage::addPage(QWidget *page)
{
    m_stack->addWidget(page);
}

void ZETOLTutorialPage::switchTo(QWidget *page)
{
    // A widget that is not in the stack is ignored and the current page stays.
    if (m_stack->indexOf(page) >= 0)
        m_stack->setCurrentWidget(page);
}

void ZETOLTutorialPage::switchTo(int index)
{
    m_stack->setCurrentIndex(index);
}

void ZETOLTutorialPage::toggleMiddleMenu()
{
    // The first click finds false here: the menu shrinks towards 0 and m_collapsed becomes true.
    // The next click finds true and widens it to 240.
    const bool wasCollapsed = m_collapsed;
    m_collapsed = !m_collapsed;
    // The minimum wins over the animated maximum, so a folded menu stays wide enough for the
    // toggle button and its margins.
    m_middleMenu->setMinimumWidth(m_middleMenu->toggleBtn()->width() + 2 * m_middleMenu->menuSpacing());
    auto *animation = new QPropertyAnimation(m_middleMenu, "maximumWidth", m_middleMenu);
    animation->setDuration(m_duration);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // Starting from the present width avoids a jump when the button is clicked while the menu is
    // still moving.
    animation->setStartValue(m_middleMenu->width());
    animation->setEndValue(wasCollapsed ? 240 : 0);
    // The animation deletes itself when it ends; having the menu as parent also ends it if the
    // menu goes first.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    if (m_collapsed) {
        m_middleMenu->menuGroup()->hide();
        m_middleMenu->collapseMiddleMenu();
    } else {
        m_middleMenu->menuGroup()->show();
        m_middleMenu->expandMiddleMenu();
    }
}
