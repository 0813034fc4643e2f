/*
 * Builds the navigation window: a fixed-width menu column on the left and a stack of two pages on
 * the right, with the menu buttons choosing the visible page. The window owns both halves and
 * connects the buttons to the stack by page number, so the order in which the container adds its
 * pages is part of the contract. Both pages are built together with the window and stay alive
 * until it closes; switching only changes which one is shown.
 */
#include "navigation/zetolnavigation.h"

#include "navigation/zetoldiscoverpage.h"
#include "navigation/zetoltutorialpage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

ZETOLNavigationMenu::ZETOLNavigationMenu(QWidget *parent)
    : QWidget(parent)
{
    // The style sheet below selects the column by this name, which keeps the border off the
    // buttons inside it. Change both together.
    setObjectName(QStringLiteral("MenuWidget"));
    setFixedWidth(m_menuWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    const QString gap = QStringLiteral("\n") + QString(16, QLatin1Char(' '));
    setStyleSheet(
        QStringList{QStringLiteral("#MenuWidget {border-right: 1px solid;}"),
                    QStringLiteral(
                        "QPushButton {font-size: 12pt; color: white; text-align: left; padding: 8px 12px 8px 12px; "
                        "background-color: transparent; border: none; border-radius: 6px;}"),
                    QStringLiteral("QPushButton:hover {background-color: #444444;}"),
                    QStringLiteral("QPushButton:pressed {background-color: #555555;}")}
            .join(gap));
    auto *layout = new QVBoxLayout(this);
    m_hotBtn = new QPushButton(QStringLiteral("Hot"), this);
    m_tutorialBtn = new QPushButton(QStringLiteral("Tutorial"), this);
    layout->addWidget(m_hotBtn);
    layout->addWidget(m_tutorialBtn);
    // The stretch takes the spare height, so the buttons stay at the top of the column.
    layout->addStretch();
}

ZETOLNavigationPageContainer::ZETOLNavigationPageContainer(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_stackedLayout = new QStackedLayout(this);
    m_stackedLayout->setContentsMargins(0, 0, 0, 0);
    // The discover page starts the cycle; the tutorial page subscribes before any result can
    // arrive, since results come through the event loop.
    m_discoverPage = new ZETOLDiscoverPage(this);
    m_tutorialPage = new ZETOLTutorialPage(this);
    // Copies the policy that the tutorial page sets in its own constructor, so this line must come
    // after both pages exist.
    m_discoverPage->setSizePolicy(m_tutorialPage->sizePolicy());
    // The order of these two calls gives the discover page index 0 and the tutorial page index 1,
    // the numbers the window's button handlers use.
    addPage(m_discoverPage);
    addPage(m_tutorialPage);
}

void ZETOLNavigationPageContainer::addPage(QWidget *page)
{
    m_stackedLayout->addWidget(page);
}

void ZETOLNavigationPageContainer::switchTo(int index)
{
    // QStackedLayout ignores an index that has no page, so the current page then stays.
    m_stackedLayout->setCurrentIndex(index);
}

ZETOLNavigation::ZETOLNavigation(unsigned int x, unsigned int y, unsigned int width, unsigned int height,
                                 QWidget *parent)
    : QWidget(parent)
    , m_width(width)
    , m_height(height)
    , m_x(x)
    , m_y(y)
{
    setAttribute(Qt::WA_TranslucentBackground);
    move(int(m_x), int(m_y));
    setFixedSize(int(m_width), int(m_height));
    // Closing destroys the window, so it must be created with new, and a pointer to it is invalid
    // after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    Qt::WindowFlags flags = windowFlags();
    // Qt::Tool includes the bit of Qt::Window, so clearing it also clears that bit; Qt::Window is
    // therefore added again below.
    flags &= ~Qt::Tool;
    flags &= ~Qt::FramelessWindowHint;
    setWindowFlags(flags | Qt::Window | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Discover"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_menu = new ZETOLNavigationMenu(this);
    m_pageContainer = new ZETOLNavigationPageContainer(this);
    layout->addWidget(m_menu);
    layout->addWidget(m_pageContainer);

    connect(m_menu->hotBtn(), &QPushButton::clicked, this, [this] { m_pageContainer->switchTo(0); });
    connect(m_menu->tutorialBtn(), &QPushButton::clicked, this, [this] { m_pageContainer->switchTo(1); });
}
