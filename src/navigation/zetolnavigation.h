#pragma once

#include <QWidget>

class QPushButton;
class QStackedLayout;
class ZETOLDiscoverPage;
class ZETOLTutorialPage;

// The narrow menu column of the navigation window: "Hot" and "Tutorial".
class ZETOLNavigationMenu : public QWidget
{
public:
    explicit ZETOLNavigationMenu(QWidget *parent = nullptr);

    QPushButton *hotBtn() const { return m_hotBtn; }
    QPushButton *tutorialBtn() const { return m_tutorialBtn; }

private:
    int m_menuWidth = 120;
    QPushButton *m_hotBtn = nullptr;
    QPushButton *m_tutorialBtn = nullptr;
};

// The page stack of the navigation window: the discover page, then the tutorial page.
class ZETOLNavigationPageContainer : public QWidget
{
public:
    explicit ZETOLNavigationPageContainer(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    void switchTo(int index);

    QStackedLayout *stackedLayout() const { return m_stackedLayout; }
    ZETOLDiscoverPage *discoverPage() const { return m_discoverPage; }
    ZETOLTutorialPage *tutorialPage() const { return m_tutorialPage; }

private:
    QStackedLayout *m_stackedLayout = nullptr;
    ZETOLDiscoverPage *m_discoverPage = nullptr;
    ZETOLTutorialPage *m_tutorialPage = nullptr;
};

// The navigation window: tutorial and discovery pictures from the content service. It is
// deleted when closed.
class ZETOLNavigation : public QWidget
{
public:
    ZETOLNavigation(unsigned int x, unsigned int y, unsigned int width, unsigned int height, QWidget *parent = nullptr);

    ZETOLNavigationMenu *menu() const { return m_menu; }
    ZETOLNavigationPageContainer *pageContainer() const { return m_pageContainer; }

private:
    ZETOLNavigationMenu *m_menu = nullptr;
    ZETOLNavigationPageContainer *m_pageContainer = nullptr;
    quint32 m_width;
    quint32 m_height;
    quint32 m_x;
    quint32 m_y;
};
